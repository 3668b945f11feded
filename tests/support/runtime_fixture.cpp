#include "support/runtime_fixture.hpp"
