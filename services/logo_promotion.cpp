/*
 * Keeps at most one tag and one news strip in a static State and moves them with tweens. The long
 * show creates the tag or slides the existing one back; when a promotion is pending it also adds
 * the badge and tries the strip. A tap on a badged tag runs openPromotion, which branches on
 * promoType, and then removes the tag; without a badge the tap follows logoLink. Tween ends and
 * timers hold weak pointers and check them before acting, because the tag or strip may be gone by
 * then.
 */
#include "services/logo_promotion.hpp"

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/image_util.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/files.hpp"
#include "platform/services/http.hpp"
#include "platform/render/image_provider.hpp"
#include "services/ad_banner.hpp"
#include "services/outside_links.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/widgets/badge.hpp"

namespace logoPromotion {

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

constexpr double kTagSize = 164;
constexpr double kOutside = 18;  // of the tag's image beyond the left screen edge
constexpr double kSwipeUp = 50;

// A null mark means that nothing was pending when the tag was created. onTap decides by mark and
// not by a new isPending call, and version holds promoUpdates as read at creation, so a
// configuration that changes meanwhile does not alter what gets recorded as shown.
struct Tag {
  Ref<platform::Group> group;
  Ref<platform::Image> image;
  Ref<badge> mark;
  double version = 0;
  std::function<void()> onTapped;
};

struct State {
  std::shared_ptr<Tag> tag;
  // Cleared as soon as the strip starts to leave, so this is null while the old strip is still
  // sliding out.
  Ref<platform::Group> header;
  // The cross-promotion panel a "banner" promotion opened from the tag.
  std::weak_ptr<AdBanner::Panel> panel;
};
State& state() {
  static State s;
  return s;
}
PV_TEST_RESET([] { state() = State{}; })

platform::Runtime& rt() { return platform::Runtime::current(); }

double number(std::string_view member) { return app_configuration::number(member); }
// A value that is not a string reads as empty, which matches none of the promoType names.
std::string text(std::string_view member) {
  const Json v = app_configuration::get(member);
  return v.is_string() ? v.get<std::string>() : std::string();
}
// Without a stored number the result is 0, so for a new player a promoUpdates of 1 already counts
// as unseen.
double setting(std::string_view key) {
  const Json v = app_settings::get(key);
  return v.is_number() ? v.get<double>() : 0;
}

// The whole text must be a number: "2.5" gives 2.5, while "2.5b" and "" give 0. std::stod throws
// when it finds no number or one out of range, hence the catch.
double releaseNumberOf(const std::string& s) {
  try {
    std::size_t used = 0;
    const double v = std::stod(s, &used);
    return used == s.size() ? v : 0;
  } catch (...) {
    return 0;
  }
}

void open(const std::string& address) { Browser::openURL(address); }

constexpr double kPanelHeight = 450;
constexpr const char* kPictureFile = "promo";

// The framed cross-promotion panel near the top of the screen.
Ref<AdBanner::Panel> showPanel(platform::Ms showAfter, std::optional<platform::Ms> hideAfter) {
  const auto& ca = rt().stage().content();
  AdBanner::ShowOptions o;
  o.x = ca.width / 2;
  o.y = 0.15 * ca.height;
  o.height = kPanelHeight;
  o.addOverlay = true;
  o.showAfter = showAfter;
  o.hideAfter = hideAfter;
  return AdBanner::show(rt().stage().topLayer(), o);
}

// Sends the remembered panel away after `delay`, unless another panel has replaced it.
void sendPanelAway(platform::Ms delay) {
  auto panel = state().panel.lock();
  // Forgotten before the check, so a second call finds nothing to hide. The comparison with
  // current() keeps a panel that other code has shown since from being hidden.
  state().panel.reset();
  if (panel && AdBanner::current() == panel) AdBanner::hide(delay);
}

// The picture promotion: the back key's handler while it shows, told apart by its group.
struct PictureBack {
  // Weak, so the handler stored in the scenes object does not keep the picture alive.
  std::weak_ptr<platform::Group> group;
  bool operator()() const;
};

// Reached from the tap, the dialog's own callback and the back key, so it must bear repeated calls
// for the same group.
void dismissPicture(const Ref<platform::Group>& group) {
  auto& scenes = rt().scenes();
  // target returns a pointer only when the stored handler is a PictureBack, so a handler of
  // another kind stays. With a null group the comparison matches a handler whose group has been
  // destroyed, which is how the back key clears a stale one.
  if (auto* h = scenes.overlayOnBack.target<PictureBack>(); h && h->group.lock() == group) scenes.overlayOnBack = nullptr;
  if (!group || group->isRemoved() || group->userData.value("closing", false)) return;
  // The mark lets only the first call start the transition.
  group->userData["closing"] = true;
  // The entrance tweens may still be running and would pull scale and alpha back to 1 during the
  // dismissal.
  rt().tweens().cancelTarget(group.get());
  comm::utils::addDismissTransition(group, {.remove = true});
}

// Returns true when a picture was there to dismiss, false when its group is gone or removed.
bool PictureBack::operator()() const {
  auto g = group.lock();
  if (!g || g->isRemoved()) {
    dismissPicture(nullptr);
    return false;
  }
  dismissPicture(g);
  return true;
}

// The downloaded picture in a frame over a dark layer; a tap on it opens promoLink.
void presentPicture() {
  const auto& ca = rt().stage().content();
  auto fitted = imageUtil::fitIn(kPictureFile, 720, 1.1 * ca.width, 0, 0, platform::files::Dir::Temporary);
  if (!fitted.image) {
    platform::console::print("logoPromotion: the promotion's picture does not load; its link opens");
    open(text(app_configuration::promoLink));
    return;
  }
  auto group = platform::display::newGroup(rt().stage().topLayer());
  group->name = "promoPicture";
  group->userData = {{"closing", false}};
  group->x = ca.centerX();
  group->y = ca.centerY();
  // The callbacks below are stored inside the group's own tree; a strong reference in them would
  // form a cycle and keep the group alive.
  std::weak_ptr<platform::Group> weak = group;
  auto overlay = comm::utils::createBgOverlay(group, 0.6, 0, 500);
  overlay->x = overlay->y = 0;
  // Height as drawn: the frame is sized from it, so a picture 500 high on screen gets a frame of
  // 605.
  const double pictureH = fitted.image->height() * fitted.scale;
  comm::utils::buildDialogBg(group, 0.9 * ca.width, 1.21 * pictureH, true, [weak](const auto&) {
    dismissPicture(weak.lock());
    return true;
  });
  auto picture = fitted.image;
  group->insert(picture);
  picture->x = picture->y = 0;
  picture->name = "promoImage";
  picture->addTapListener([weak](const platform::TapEvent&) {
    open(text(app_configuration::promoLink));
    dismissPicture(weak.lock());
    return true;
  });
  rt().scenes().overlayOnBack = PictureBack{weak};
  // Starts at double size and invisible. After 200 ms it fades in within 200 ms, while the shrink
  // to normal size goes on until 1000 ms.
  group->xScale = group->yScale = 2;
  group->alpha = 0;
  platform::tweenTo(group, {prop::xScale(1), prop::yScale(1)}, 800).ease(easing::inCirc).delay(200);
  platform::tweenTo(group, {prop::alpha(1)}, 200).delay(200);
}

// Downloads promoContent into the temporary folder and shows it; promoLink opens instead
// when it does not arrive.
void showPicture() {
  platform::http::Options o;
  // presentPicture reads the file by the same name and folder, so the two must change together.
  o.response = platform::http::FileRef{kPictureFile, platform::files::Dir::Temporary};
  o.maxBodyBytes = platform::render::kMaxPeerPictureBytes;
  platform::http::request(
      text(app_configuration::promoContent), "GET",
      [](const platform::http::Event& e) {
        // A finished request is not enough: a status outside 200 to 299, or a reply without a
        // file, also falls back to the link.
        if (e.isError || e.status < 200 || e.status >= 300 || !e.responseFile) {
          platform::console::print("logoPromotion: the promotion's picture did not arrive; its link opens");
          open(text(app_configuration::promoLink));
          return;
        }
        presentPicture();
      },
      std::move(o));
}

// Reads the scale of the image and not of the group, so the width stays the same while the group
// is squeezed by a tween. Without an image the nominal 164 serves.
double tagWidth(const Tag& t) { return t.image ? t.image->width() * t.image->xScale : kTagSize; }

void removeTag() {
  auto t = state().tag;
  if (!t) return;
  // The local reference keeps the tag alive for the two steps below after State has let go of it.
  state().tag = nullptr;
  rt().tweens().cancelTarget(t->group.get());
  t->group->removeSelf();
}

void removeHeader(platform::Ms delay) {
  auto h = state().header;
  if (!h) return;
  // Forgotten before the delay runs, so another call during the slide does nothing and a new strip
  // can be stored meanwhile.
  state().header = nullptr;
  platform::Runtime::current().tweens().cancelTarget(h.get());
  std::weak_ptr<platform::Group> weak = h;
  platform::tweenTo(h, {prop::y(-300)}, 1000).delay(delay).then([weak] {
    if (auto g = weak.lock()) g->removeSelf();
  });
}

void showHeader() {
  // Only a value equal to false turns the strip off.
  if (app_configuration::get(app_configuration::promoShowHeader) == false) return;
  const double version = number(app_configuration::promoUpdates);
  // With promoUpdates 4 and headersShown 3 the strip shows and 4 is stored; the next call then
  // stops here. The store comes before the type is looked at, so a "banner" promotion uses up its
  // one showing too.
  if (version <= setting(app_settings::headersShown)) return;
  app_settings::set(app_settings::headersShown, version);
  const std::string type = text(app_configuration::promoType);
  // This panel is not remembered in State, so hide and removeNow leave it to its own 7000 ms
  // limit.
  if (type == "banner") {
    // The panel comes instead of the strip, and goes by itself.
    showPanel(1000, 7000);
    return;
  }
  const auto& ca = rt().stage().content();
  auto h = platform::display::newGroup(rt().stage().topLayer());
  h->name = "newsHeader";
  h->x = ca.width / 2;
  auto card = platform::display::newImage(h, kHeaderImage, platform::files::Dir::Resource);
  if (card) card->y = 10;
  platform::display::TextOptions t;
  t.parent = h;
  t.text = type == "newVersion" ? "يوجد تحديث للعبة مع ميزات جديدة, حمله الآن!"
           : type == "text"     ? text(app_configuration::promoContent)
                                : "هناك خبر من كوينفيك, إضغط على أيقونة كوينفيك";
  t.font = app_consts::tileFont;
  t.fontSize = 35;
  t.width = 0.95 * ca.width;
  t.align = platform::TextAlign::Center;
  auto label = platform::display::newText(t);
  label->setFillColor(0.1, 0.1, 0.1);
  // Half of the safe area is added: an inset of 40 puts the text at 100. The card is then centred
  // on the same height.
  label->y = 80 + 0.5 * comm_device::safeAreaTop();
  if (card) card->y = label->y;
  // The same height removeHeader slides to, so the strip enters from where it later leaves.
  h->y = -300;
  state().header = h;
  platform::tweenTo(h, {prop::y(0)}, 500).delay(1000);
  std::weak_ptr<platform::Group> weak = h;
  // The comparison with State skips a strip that is already on its way out.
  rt().after(platform::Owner(h), 6500, [weak] {
    if (auto g = weak.lock(); g && state().header == g) removeHeader(0);
  });
  // The type is copied, so the tap follows the promotion the strip announced. hide takes the tag
  // away along with the strip, but promosShown is written only in onTap.
  h->addTapListener([type](const platform::TapEvent&) {
    open(text(type == "newVersion" ? app_configuration::appPageLinkKey : app_configuration::promoLink));
    hide();
    return true;
  });
  // A swipe up lifts it at once.
  h->addTouchListener([](const platform::TouchEvent& e) {
    // The value of y grows downwards, so a positive difference is a move up: from 200 to 140 is 60
    // and lifts the strip, exactly 50 does not.
    if ((e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) &&
        e.yStart - e.y > kSwipeUp)
      removeHeader(0);
    return true;
  });
}

// A type that matches no branch opens nothing.
void openPromotion() {
  const std::string type = text(app_configuration::promoType);
  if (type == "link") {
    open(text(app_configuration::promoLink));
  } else if (type == "text") {
    const std::string content = text(app_configuration::promoContent);
    PopupOptions o;
    o.width = 618;
    o.height = 436;
    o.title = "أخبار كوينفيك";
    o.text = content;
    o.textFontSize = 40;
    // A text ending in an ASCII "?" is put as a question with yes and no; other texts get a single
    // button. In both cases the positive button opens promoLink.
    if (!content.empty() && content.back() == '?') {
      o.positiveText = "نعم";
      o.negativeText = "لا";
    } else {
      o.positiveText = "حسنـــاً";
    }
    o.onPositive = [] { open(text(app_configuration::promoLink)); };
    popup::show(o);
  } else if (type == "newVersion") {
    PopupOptions o;
    o.width = 700;
    o.height = 400;
    o.title = "نسخة جديدة";
    o.text = "تحديث جديد بإنتظارك حمله لتحصل على آخر الاضافات والتجديدات";
    o.textFontSize = 40;
    o.closeable = false;
    o.positiveText = "حسنـــاً";
    o.negativeText = "لا";
    o.onPositive = [] { open(text(app_configuration::appPageLinkKey)); };
    popup::show(o);
  } else if (type == "image") {
    showPicture();
  } else if (type == "banner") {
    // Has no time limit, so it is remembered here for hide and removeNow to send away.
    state().panel = showPanel(0, std::nullopt);
  }
}

void onTap(const std::shared_ptr<Tag>& t) {
  if (t->mark) {
    // Without a synced clock the promotion is neither opened nor recorded as shown, and onTapped
    // does not run. The popup's button sends the tag away.
    if (!NetworkClock::isSynced()) {
      PopupOptions o;
      o.width = 700;
      o.height = 400;
      o.title = "تعذّر الإتصال";
      o.text = "تحقق من اتصالك بالانترنت ثم حاول مرة أخرى";
      o.textFontSize = 40;
      o.closeable = false;
      o.positiveText = "حسنـــاً";
      o.onPositive = [] { hide(); };
      popup::show(o);
      return;
    }
    openPromotion();
    // "newVersion" is not recorded because isPending judges it by release numbers: it stays
    // pending until the game itself is updated.
    if (text(app_configuration::promoType) != "newVersion") app_settings::set(app_settings::promosShown, t->version);
    t->mark->removeSelf();
    t->mark = nullptr;
    // The tag goes at once; a panel the promotion has just opened stays.
    removeTag();
  } else {
    const std::string link = text(app_configuration::logoLink);
    // "follow" is a keyword and not an address: the link then comes from comm_follow, and nothing
    // opens when it has none.
    if (link == "follow") {
      if (auto l = comm_follow::getMyNetworkLink()) open(*l);
    } else {
      open(link);
    }
  }
  // The tag is still valid after removeTag, since the tap listener holds a strong reference during
  // the call.
  if (t->onTapped) t->onTapped();
}

}  // namespace

bool isPending() {
  if (text(app_configuration::promoType) == "newVersion") {
    // An unknown release counts as 0, so a positive promoContent is then pending. For release 11 a
    // promoContent of "12" is pending, while "11" or unreadable text is not.
    const double release = comm_device::getMyReleaseNumber().value_or(0);
    return releaseNumberOf(text(app_configuration::promoContent)) > release;
  }
  // Reaching the limit exactly is enough, while promosShown must be strictly lower: 3 shown
  // against 4 announced is pending, 4 against 4 is not.
  return setting(app_settings::maxSolvedLevelKey) >= number(app_configuration::promoLevelLimit) &&
         setting(app_settings::promosShown) < number(app_configuration::promoUpdates);
}

void show() {
  auto t = state().tag;
  if (!t) return;
  // Also stops a hide still in progress, whose end would remove the tag.
  rt().tweens().cancelTarget(t->group.get());
  (void)platform::tweenTo(t->group, {prop::x(0.5 * tagWidth(*t) - 5)}, 500);
  platform::tweenTo(t->group, {prop::xScale(1)}, 500).ease(easing::outSine);
}

void show(double y, platform::Ms delay, bool onlyIfPending, std::function<void()> onTapped) {
  if (auto t = state().tag) {
    rt().tweens().cancelTarget(t->group.get());
    (void)platform::tweenTo(t->group, {prop::x(0.5 * tagWidth(*t) - 5)}, 500);
    platform::tweenTo(t->group, {prop::xScale(1)}, 500).ease(easing::outSine).delay(delay);
    return;
  }
  const bool pending = isPending();
  if (onlyIfPending && !pending) return;
  auto t = std::make_shared<Tag>();
  t->onTapped = std::move(onTapped);
  t->version = number(app_configuration::promoUpdates);
  // 164 normally, 147.6 on a tall screen.
  const double size = kTagSize * (comm_device::isTall() ? 0.9 : 1);
  t->group = platform::display::newGroup(rt().stage().topLayer());
  t->group->name = "newsTag";
  t->image = platform::display::newImage(t->group, kTagImage, platform::files::Dir::Resource, size, size);
  // For a size of 164 the group rests at x = 64, which puts the left edge of the image at -18.
  t->group->x = size / 2 - kOutside;
  t->group->y = y;
  std::weak_ptr<Tag> weak = t;
  t->group->addTouchListener([](const platform::TouchEvent&) { return true; });
  // The tag owns the group and the group owns this listener, so a strong capture would keep the
  // tag alive for good.
  t->group->addTapListener([weak](const platform::TapEvent&) {
    if (auto tag = weak.lock()) onTap(tag);
    return true;
  });
  state().tag = t;
  platform::Ms entrance = delay;
  if (pending) {
    t->mark = badge::create(t->group, 0.5 * size, -0.45 * size, 45, 0, delay + 100);
    if (t->mark) t->mark->setNumber(1);
    showHeader();
    // With a badge the tag comes in at half the delay, ahead of the badge: for a delay of 400 it
    // starts at 200 and the badge is given 500.
    entrance = delay / 2;
    // Kept invisible until the entrance tween starts and onStart turns it on.
    t->group->isVisible = false;
  }
  const double restX = t->group->x;
  // Wholly outside the left edge: x is -87 for a size of 164.
  t->group->x = -0.5 * size - 5;
  t->group->xScale = 0.2;
  std::weak_ptr<platform::Group> g = t->group;
  platform::tweenTo(t->group, {prop::x(restX)}, 300).ease(easing::inSine).delay(entrance).onStart([g] {
    if (auto grp = g.lock()) grp->isVisible = true;
  });
  platform::tweenTo(t->group, {prop::xScale(1)}, 300).ease(easing::inSine).delay(entrance);
}

// With remove off the tag only slides out and stays in State, where show can bring it back.
void hide(platform::Ms delay, bool remove, bool keepPanel) {
  // The panel leaves after a fixed 500 ms, whatever the delay given for the tag.
  if (!keepPanel) sendPanelAway(500);
  removeHeader(delay);
  auto t = state().tag;
  if (!t) return;
  rt().tweens().cancelTarget(t->group.get());
  std::weak_ptr<Tag> weak = t;
  platform::tweenTo(t->group, {prop::x(-0.5 * tagWidth(*t))}, 500).delay(delay).then([weak, remove] {
    auto tag = weak.lock();
    if (!tag || !remove) return;
    // Compared first, so a tag stored in the meantime is not forgotten by mistake.
    if (state().tag == tag) state().tag = nullptr;
    tag->group->removeSelf();
  });
  platform::tweenTo(t->group, {prop::xScale(0.3)}, 300).ease(easing::outSine).delay(delay);
}

void hideIfNoPromo(std::optional<platform::Ms> delay) {
  auto t = state().tag;
  if (!t) return;
  // A badged tag stays where it is when no delay is given.
  if (!t->mark) {
    hide(0);
  } else if (delay) {
    hide(*delay);
  }
}

// Does not touch the news strip.
void removeNow() {
  sendPanelAway(0);
  removeTag();
}

// Tells whether a tag exists, which includes one that hide slid out without removing.
bool isVisible() { return state().tag != nullptr; }

Ref<platform::Group> tag() { return state().tag ? state().tag->group : nullptr; }
Ref<platform::Group> header() { return state().header; }

}  // namespace logoPromotion
