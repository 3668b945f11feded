#include "foundation/time/cooldown.hpp"

namespace comm {

std::shared_ptr<Cooldown> Cooldown::create(platform::Ms resetTime) {
  return std::shared_ptr<Cooldown>(new Cooldown(resetTime));
}

Cooldown::~Cooldown() { resetTimer_.cancel(); }

void Cooldown::start() {
  finish();
  handling_ = true;
  auto* rt = platform::Runtime::currentOrNull();
  if (!rt) return;
  std::weak_ptr<Cooldown> weak = weak_from_this();
  resetTimer_ = rt->after(resetTime_, [weak] {
    if (auto self = weak.lock()) self->finish();
  });
}

void Cooldown::finish() {
  handling_ = false;
  resetTimer_.cancel();
  resetTimer_ = {};
}

}  // namespace comm
