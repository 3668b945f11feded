#include "screens/register_all.hpp"

#include "board/screen_registry.hpp"

namespace screens {

void registerAll() {
  // Each screen adds its line here: boardScreens::registerKind(Puzzle::Type::..., &Screen::create);
}

}  // namespace screens
