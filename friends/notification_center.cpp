#include "friends/notification_center.hpp"

#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"

namespace {
std::shared_ptr<NotificationCenter>& currentSlot() {
  static std::shared_ptr<NotificationCenter> c;
  return c;
}
}  // namespace

std::shared_ptr<NotificationCenter> NotificationCenter::current() { return currentSlot(); }

std::shared_ptr<NotificationCenter> NotificationCenter::create(const Options& options) {
  if (options.type != FriendRequest || !options.player || !platform::Runtime::currentOrNull()) return nullptr;
  if (auto old = currentSlot()) old->close();
  std::shared_ptr<NotificationCenter> banner(new NotificationCenter(options));
  currentSlot() = banner;
  banner->show();
  return banner;
}

void NotificationCenter::show() {
  auto& rt = platform::Runtime::current();
  const auto& ca = rt.stage().content();
  view_ = platform::display::newGroup(rt.stage().topLayer());
  const double w = ca.width * (ca.width > 800 ? 0.75 : 0.94);
  const double h = 390;
  view_->x = ca.centerX();
  view_->y = comm_device::safeAreaTop() + 195;
  auto frame = platform::display::newRoundedRect(view_, 0, 0, w, h, 30);
  if (auto c = colors::toRGB(colors::simiWhite)) frame->setFillColor(c->r, c->g, c->b);
  platform::display::TextOptions title;
  title.parent = view_;
  title.text = "طلب صداقة من";
  title.y = -90;
  title.fontSize = 55;
  title.align = platform::TextAlign::Center;
  auto t = platform::display::newText(title);
  if (auto c = colors::toRGB(colors::darkBlue)) t->setFillColor(c->r, c->g, c->b);
  platform::display::TextOptions name = title;
  name.text = options_.player->getName();
  name.y = 0;
  name.fontSize = 57;
  auto n = platform::display::newText(name);
  if (auto c = colors::toRGB(colors::darkBlue)) n->setFillColor(c->r, c->g, c->b);
  shown_ = true;
  closeTimer_ = rt.after(*this, kAutoCloseMs, [this] { close(); });
}

void NotificationCenter::close() {
  closeTimer_.cancel();
  if (!shown_) return;
  shown_ = false;
  if (view_) view_->removeSelf();
  view_.reset();
  if (currentSlot().get() == this) currentSlot().reset();
}
PV_TEST_RESET([] {
  if (auto banner = NotificationCenter::current()) banner->close();
})

