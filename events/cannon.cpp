/*
 * Swings a cannon picture around its resting x, once by itself after creation and again on each
 * tap. Both go through fire(), which needs a cannon owned by a shared pointer, as create() makes
 * it.
 */
#include "events/cannon.hpp"

#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"
#include "ui/dialogs/toast.hpp"

platform::Ref<Cannon> Cannon::create(const Options& options) {
  auto c = std::make_shared<Cannon>();
  c->name = "cannon";
  if (options.parent) options.parent->insert(c);
  c->x = c->restX_ = options.x;
  c->y = options.y;
  platform::display::newImage(c, "res/map2/cannon.png", platform::files::Dir::Resource);
  // A raw pointer, because the cannon owns this listener: a shared one would keep the cannon alive
  // through itself.
  c->addTapListener([c = c.get()](const platform::TapEvent&) {
    c->fire(true, 0);
    return true;
  });
  c->fire(false, 3000);
  return c;
}

void Cannon::fire(bool withSound, platform::Ms delay) {
  comm::utils::oscillate(shared_from_this(), 0.55, 20, 350, delay);
  // The swing ends part way through a wave: the cannon settles back where it stands, just
  // after the swing's last step.
  platform::after(*this, delay + 351, [this] { x = restX_; });
  // The delay holds back only the swing; sound and toast start at once.
  if (!withSound) return;
  Sounds::play(Sounds::ramadanCannon);
  if (alreadyTapped) return;
  alreadyTapped = true;
  ToastOptions o;
  o.duration = 1500;
  o.yOffset = 500;
  o.alpha = 0.8;
  Toast::show("لم يحن موعد الأفطار بعد!  :-)", o);
}
