/*
 * Shows up to three promoted games as tiles that fly in over a screen, bare or inside a framed
 * dialog, and opens the page of a tapped one. The games are read once, from the configuration or
 * the built-in list, into a shared state that also holds the current panel. Showing a panel first
 * removes the current one, then shuffles the shared list and builds the tiles. Hiding sends the
 * tiles out one after another, and the end of the last flight removes the panel. A framed panel
 * can also be closed by its button or the back key, which share one closing path.
 */
#include "services/ad_banner.hpp"

#include <algorithm>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/comm_underscore.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/services/http.hpp"
#include "platform/services/random.hpp"
#include "platform/render/image_provider.hpp"
#include "services/outside_links.hpp"
#include "ui/dialogs/popup.hpp"

namespace AdBanner {

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;
namespace files = platform::files;

namespace {

constexpr int kMaxTiles = 3;
// Each tile starts this much after the one before. With showAfter 0 three tiles start at 0, 200
// and 400 ms; the third lands at 1900 and its title is full size at 2200.
constexpr platform::Ms kTileStepMs = 200;
constexpr platform::Ms kFlyInMs = 1500;
constexpr platform::Ms kTitleInMs = 300;
constexpr platform::Ms kFlyOutMs = 1000;
// The frame starts at 1100 ms and takes 900, so it stands complete at 2000 ms. These times do not
// shift with showAfter.
constexpr platform::Ms kFrameInDelayMs = 1100;
constexpr platform::Ms kFrameInMs = 900;
constexpr platform::Ms kFrameOutMs = 600;
constexpr platform::Ms kOverlayDelayMs = 2500;

// One instance serves the whole program. The panel is held by a counted reference, so it must be
// emptied whenever a panel goes, or the dead panel would still count as the current one.
struct State {
  bool loaded = false;
  std::vector<Game> games;
  Ref<Panel> panel;
  int backHandlers = 0;  // tells the panel's back-key handlers apart
};
State& state() {
  static State s;
  return s;
}
PV_TEST_RESET([] { state() = State{}; })

platform::Runtime& rt() { return platform::Runtime::current(); }

// A missing value or one that is not a string becomes an empty string, which getLink takes as "not
// configured" for the base address.
std::string deployment(const char* name) {
  const Json v = config_deployment::value(name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// One entry of the list; a malformed one is left out with a console line.
std::optional<Game> entryOf(const Json& e) {
  if (!e.is_array() || e.size() < 3 || !e[0].is_string() || !e[1].is_string() || !e[2].is_string()) {
    platform::console::print("AdBanner: an entry of the list is not [icon, title, key]; left out");
    return std::nullopt;
  }
  Game g;
  g.icon = e[0].get<std::string>();
  g.title = e[1].get<std::string>();
  g.key = e[2].get<std::string>();
  // The fourth element is optional, and a value other than "new" simply leaves the mark off.
  g.isNew = e.size() > 3 && e[3] == "new";
  return g;
}

// The returned reference is the shared list itself, so shuffling it changes the order for later
// readers too.
std::vector<Game>& games() {
  auto& s = state();
  if (s.loaded) return s.games;
  // Set before the list is read, so a malformed configuration is reported once and leaves the list
  // empty instead of being read again at each call.
  s.loaded = true;
  Json list = app_configuration::get(app_configuration::adBannerList);
  // Both the text "xxx" and a missing value mean that no list was configured, and the built-in one
  // for this platform steps in.
  if (list == "xxx" || list.is_null()) list = builtInList(comm_device::isiOS());
  if (!list.is_array()) {
    platform::console::print("AdBanner: adBannerList is not a list; no games to show");
    return s.games;
  }
  for (const Json& e : list)
    if (auto g = entryOf(e)) s.games.push_back(std::move(*g));
  return s.games;
}

void shuffleGames() {
  auto& list = games();
  comm_underscore::shuffle(list);
}

// Accepts 1 to 96 ASCII letters, digits, dashes, underscores and dots, without a leading dot. Path
// separators and ".." are thus refused: "word_1" passes, "a/b" does not.
bool isSafeFileName(const std::string& name) {
  if (name.empty() || name.size() > 96 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
  });
}

// Fills the rectangle with the picture of the temporary folder; false when it does not load.
bool fillWith(const Ref<platform::Shape>& rect, const std::string& file) {
  auto* provider = rt().stage().imageProvider();
  // Without an image provider the picture counts as not loaded. The rectangle is left untouched
  // until an image is there, so its plain colour stays on failure.
  auto image = provider ? provider->load(file, files::Dir::Temporary) : nullptr;
  if (!image) return false;
  auto fill = std::make_shared<platform::FillPattern>();
  fill->file = file;
  fill->image = std::move(image);
  fill->repeat = false;
  rect->fillPattern = std::move(fill);
  return true;
}

// A tile: the icon with its title under it on one line (made smaller when it is wider than
// the icon + 20), the group's origin at the tile's top. Inside the light frame the title is
// dark, elsewhere (over the sea of a map) white.
Ref<platform::Group> makeTile(const Ref<platform::Group>& parent, const Game& g, double size, bool framed) {
  auto tile = platform::display::newGroup(parent);
  tile->name = "promoGame:" + g.key;
  // Show sets the mark to true on one tile, and hide reads it to know whose flight ends the panel.
  tile->userData = {{"isLast", false}};
  auto icon = g.getIcon(tile, size);
  // The icon is missing when its picture does not load; the tile is still made, with its title and
  // tap. The shift puts the icon's top edge at the tile's origin.
  if (icon) icon->y = size / 2;
  auto title = popup::centredText(tile, g.title, app_consts::bold, 42, framed ? colors::darkBlue : colors::white);
  title->name = "promoTitle";
  // At size 200 a title 300 wide is scaled by 220 / 300, about 0.73, while one 150 wide keeps 1.
  // The inner max avoids dividing by zero for a title without width.
  const double fit = std::min(1.0, (size + 20) / std::max(1.0, title->width()));
  // At size 200 a title 50 high with fit 1 is centred at 100 + 110 + 25 = 235. Its top is at 210,
  // 10 below the icon.
  title->y = size / 2 + 0.55 * size + 0.5 * title->height() * fit;
  title->xScale = title->yScale = fit;
  // Reports the touch as handled, so that it does not go on to what lies under the tile.
  tile->addTouchListener([](const platform::TouchEvent&) { return true; });
  // The game is captured by value, because the shared list may be shuffled while the tile is still
  // standing.
  tile->addTapListener([g](const platform::TapEvent&) {
    g.open();
    return true;
  });
  return tile;
}

// The cast relies on makeTile giving this name to a text; callers have to cope with an empty
// result.
Ref<platform::Text> titleOf(const Ref<platform::Group>& tile) {
  for (const auto& c : tile->children())
    if (c->name == "promoTitle") return std::static_pointer_cast<platform::Text>(c);
  return nullptr;
}

// The back-key handler of a framed panel, told apart from the others by its id.
struct PanelBack {
  int id = 0;
  std::weak_ptr<Panel> panel;
  bool operator()() const;
};

void eraseBackHandler(int id) {
  // Functions cannot be compared, so the handler is recognised by its stored type and its id. For
  // handlers of other types target returns null, and they stay in the list.
  std::erase_if(rt().scenes().popupBack, [id](const std::function<bool()>& f) {
    const auto* h = f.target<PanelBack>();
    return h && h->id == id;
  });
}

// Bare panels never get a backId, so for them this does nothing.
void dropBackHandler(const Panel& panel) {
  if (panel.userData.contains("backId")) eraseBackHandler(panel.userData.at("backId").get<int>());
}

// The close button and the back key of the framed dialog: the overlay goes at once, the
// panel stops being the current one and pops out.
void closeFramed(const Ref<Panel>& panel) {
  // The closing mark makes a second press of the button or the back key do nothing while the panel
  // is still popping out.
  if (!panel || panel->isRemoved() || panel->userData.value("closing", false)) return;
  panel->userData["closing"] = true;
  dropBackHandler(*panel);
  if (panel->overlay) panel->overlay->removeSelf();
  // Given up before the pop-out ends, so a panel shown in the meantime does not cut this one off.
  // The comparison protects a newer panel that is already current.
  if (state().panel == panel) state().panel = nullptr;
  // Must come before the dismiss transition is added, or it could cancel that one as well.
  rt().tweens().cancelTarget(panel.get());
  comm::utils::addDismissTransition(panel, {.remove = true});
}

bool PanelBack::operator()() const {
  auto p = panel.lock();
  if (p && !p->isRemoved()) {
    closeFramed(p);
    return true;
  }
  // Its panel went with its screen: the key goes on down the chain.
  eraseBackHandler(id);
  return false;
}

// Removes without animation. Hide's last tween may call this late, so the state is emptied only if
// it still refers to this very panel.
void removePanel(const Ref<Panel>& panel) {
  if (state().panel == panel) state().panel = nullptr;
  dropBackHandler(*panel);
  panel->removeSelf();
}

}  // namespace

Ref<platform::DisplayObject> Game::getIcon(const Ref<platform::Group>& parent, double size) const {
  return getGameIcon(parent, icon, key, size);
}

// The qualified name is needed: a plain getLink would find this member, which takes no key.
std::optional<std::string> Game::getLink() const { return AdBanner::getLink(key); }

// False when no link can be built; otherwise the result is that of opening the page.
bool Game::open() const {
  const auto link = getLink();
  if (!link || link->empty()) return false;
  return Browser::openURL(*link);
}

// Gives the same shape as the configured list, [icon, title, key] with an optional "new", so
// entryOf reads both alike. The follow entry has the same key on both platforms, since getLink
// handles it before it looks at the store.
Json builtInList(bool ios) {
  // Five of the maker's other games and its own follow entry, with the store identifier of
  // each platform.
  struct Entry {
    const char* icon;
    const char* title;
    const char* ios;
    const char* android;
    bool isNew;
  };
  static const Entry kEntries[] = {
      {"res/ui2/promo/sand_letters.png", "حروف الرمال", "1604417201", "sandletters", true},
      {"res/ui2/promo/word_bridge.png", "جسر الكلمات", "1604417202", "wordbridge", false},
      {"res/ui2/promo/word_fisher.png", "صياد الكلمات", "1604417203", "wordfisher", false},
      {"res/ui2/promo/number_stars.png", "نجوم الحساب", "1604417204", "numberstars", false},
      {"res/ui2/promo/riddle_palace.png", "قصر الألغاز", "1604417205", "riddlepalace", false},
      {"res/ui2/promo/follow_us.png", "تابعنا", kFollowKey, kFollowKey, false},
  };
  Json list = Json::array();
  for (const auto& e : kEntries) {
    Json entry = {e.icon, e.title, ios ? e.ios : e.android};
    if (e.isNew) entry.push_back("new");
    list.push_back(std::move(entry));
  }
  return list;
}

// The same key gives the same name in each run, so an icon fetched earlier is found again.
std::string iconFileName(const std::string& key) {
  if (isSafeFileName(key)) return key;
  // A key that is no plain file name (a web address) is kept under a digest of itself.
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
  char buf[32];
  // The name is 6 characters and 16 hexadecimal digits, 22 in all, and passes the file name check
  // itself.
  std::snprintf(buf, sizeof buf, "promo_%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// The order of the tests matters: a key that is already a web address is returned as it is, the
// follow key leads to the network page, and what remains is taken as a store identifier.
std::optional<std::string> getLink(const std::string& key) {
  if (key.find("http") != std::string::npos) return key;
  if (key == kFollowKey) return comm_follow::getMyNetworkLink();
  if (comm_device::isiOS()) {
    const std::string base = deployment("storeCampaignUrl"), token = deployment("storeProviderToken");
    if (base.empty()) {
      platform::console::print("AdBanner: no store address configured");
      return std::nullopt;
    }
    const Json app = app_consts::get(app_consts::appName);
    const std::string name = app.is_string() ? app.get<std::string>() : std::string();
    // The app name is encoded because it may hold spaces or Arabic letters. With key 5, token T
    // and name N the tail is "5?pt=T&ct=Nbanner&mt=8".
    return base + key + "?pt=" + token + "&ct=" + platform::http::urlEncode(name) + "banner&mt=8";
  }
  const std::string base = deployment("storeDetailsUrl"), prefix = deployment("storePackagePrefix");
  if (base.empty()) {
    platform::console::print("AdBanner: no store address configured");
    return std::nullopt;
  }
  // The package name is put together from prefix and key: "a.b." and "wordbridge" give
  // "?id=a.b.wordbridge".
  return base + "?id=" + prefix + key;
}

Ref<platform::DisplayObject> getGameIcon(const Ref<platform::Group>& parent, const std::string& icon,
                                         const std::string& key, double size) {
  // An icon without "http" is a picture of the app itself and is returned at once; the result is
  // null if it does not load.
  if (icon.find("http") == std::string::npos) {
    auto img = platform::display::newImage(parent, icon, files::Dir::Resource, size, size);
    if (!img) platform::console::print("AdBanner: no icon picture " + icon);
    return img;
  }
  auto rect = platform::display::newRect(parent, 0, 0, size, size);
  rect->name = "webIcon";
  // This colour shows until the download has arrived, and stays if it fails.
  if (auto c = colors::toRGB(colors::darkBlue)) rect->setFillColor(c->r, c->g, c->b);
  const std::string file = iconFileName(key);
  if (files::exists(file, files::Dir::Temporary)) {
    if (fillWith(rect, file)) return rect;
    platform::console::print("AdBanner: the kept icon " + file + " does not load; fetched again");
    // The unreadable file is removed, or it would be taken for a kept icon again next time.
    files::remove(file, files::Dir::Temporary);
  }
  platform::http::Options o;
  o.response = platform::http::FileRef{file, files::Dir::Temporary};
  o.maxBodyBytes = platform::render::kMaxPeerPictureBytes;
  // The callback holds the rectangle weakly, so a pending download does not keep a removed tile
  // alive.
  std::weak_ptr<platform::Shape> weak = rect;
  platform::http::request(
      platform::Owner(rect), icon, "GET",
      [weak, file](const platform::http::Event& e) {
        // The status is checked because an error page, such as a 404, also comes with a body that
        // could end up in the icon's file.
        const bool good = !e.isError && e.status >= 200 && e.status < 300;
        auto r = weak.lock();
        if (good && r && fillWith(r, file)) return;
        // A failed answer is not kept, so that the next showing asks again.
        if (files::exists(file, files::Dir::Temporary)) files::remove(file, files::Dir::Temporary);
        platform::console::print("AdBanner: icon download failed (status " + std::to_string(e.status) + ")");
      },
      std::move(o));
  return rect;
}

std::optional<Game> pickGame() {
  const auto& list = games();
  if (list.empty()) return std::nullopt;
  // Both bounds belong to the range, hence size - 1; the check for an empty list above keeps the
  // range from being 0 to -1.
  const auto i = platform::random().uniformInt(0, std::int64_t(list.size()) - 1);
  return list[std::size_t(i)];
}

// Returns a copy, so later shuffles do not touch the caller's list. With keepOrder the order is
// that of the last shuffle, or of the configuration if there was none.
std::vector<Game> getGameList(bool keepOrder) {
  if (!keepOrder) shuffleGames();
  return games();
}

// The first game with this title decides. An empty result means either an unknown title or a game
// for which no link could be built.
std::optional<std::string> getLinkByName(const std::string& title) {
  for (const auto& g : games())
    if (g.title == title) return g.getLink();
  return std::nullopt;
}

Ref<Panel> current() { return state().panel; }

Ref<Panel> show(const Ref<platform::Group>& parent, ShowOptions o) {
  // Comes before the check for games, so the old panel goes even when there is nothing new to
  // show.
  remove();
  if (games().empty()) {
    platform::console::print("AdBanner: no games to show");
    return nullptr;
  }
  const auto& ca = rt().stage().content();
  auto panel = std::make_shared<Panel>();
  panel->name = "promoPanel";
  panel->userData = {{"closing", false}, {"leaving", false}};
  platform::display::place(panel, parent ? parent : rt().stage().topLayer());
  panel->x = o.x;
  panel->y = o.y;
  panel->from = o.from == "top" ? "top" : "bottom";
  std::weak_ptr<Panel> weak = panel;

  // In the framed dialog the tiles stand under its title, sized so that three fit inside it.
  double size = o.height, tilesY = 0;
  if (o.addOverlay) {
    // The panel stands at o.x, o.y, while the overlay has to cover the screen, so the screen
    // centre is turned into panel coordinates.
    const auto local = panel->contentToLocal(ca.centerX(), ca.centerY());
    panel->overlay = comm::utils::createBgOverlay(panel, 0.4, kOverlayDelayMs);
    panel->overlay->x = local.x;
    panel->overlay->y = local.y;
    // The frame belongs to the panel, so a strong reference in its close handler would keep the
    // two alive in a circle.
    auto frame = comm::utils::buildDialogBg(panel, 0.93 * ca.width, o.height, true, [weak](const auto&) {
      closeFramed(weak.lock());
      return true;
    });
    frame->y = o.height / 2;
    panel->back = frame;
    auto title = popup::centredText(frame, kTitle, app_consts::tileFont, 80, colors::darkBlue);
    title->name = "promoFrameTitle";
    title->y = -0.38 * o.height;
    const double gap = 0.054 * ca.width;
    // The smaller of two limits, by height and by width. With a content width of 1000 the width
    // allows (930 - 108 - 60) / 3 - 20 = 234; a height of 400 allows 168 and decides, a height of
    // 700 allows 294 and the width decides.
    size = std::min(0.42 * o.height, (0.93 * ca.width - 2 * gap - 60) / 3 - 20);
    tilesY = 0.27 * o.height;
    // Pops in from a flat sliver.
    frame->alpha = 0;
    frame->xScale = 0.2;
    frame->yScale = 0.1;
    platform::tweenTo(frame, {prop::alpha(1), prop::xScale(1), prop::yScale(1)}, kFrameInMs)
        .ease(easing::inBack)
        .delay(kFrameInDelayMs);
    // The back key closes it like the close button.
    panel->userData["backId"] = ++state().backHandlers;
    rt().scenes().popupBack.push_back(PanelBack{state().backHandlers, weak});
  }

  shuffleGames();
  const auto& list = games();
  // At least 1, as an empty list has returned above; the front and back calls below depend on
  // that.
  const int n = std::min<int>(kMaxTiles, int(list.size()));
  for (int i = 0; i < n; ++i) panel->icons.push_back(makeTile(panel, list[std::size_t(i)], size, o.addOverlay));
  // The last tile is the last to leave, so when its flight out ends the others have already gone.
  panel->icons.back()->userData["isLast"] = true;

  const double w = panel->icons.front()->width();
  const double step = w + 0.054 * ca.width;
  // Tiles start 300 beyond the edge they come from.
  const double startY = panel->from == "top" ? -300 : ca.height + 300;
  for (int i = 0; i < n; ++i) {
    auto& tile = panel->icons[std::size_t(i)];
    // Fewer than three tiles stand centred on the panel's origin.
    tile->x = (i - (n - 1) / 2.0) * step;
    tile->y = startY;
    auto title = titleOf(tile);
    // The fitted scale is kept before the title is shrunk, so that it grows back to this and not
    // to 1, which would make a long title too wide.
    const double fit = title ? title->xScale : 1;
    if (title) {
      title->alpha = 0;
      title->xScale = title->yScale = 0.1 * fit;
    }
    std::weak_ptr<platform::Text> weakTitle = title;
    platform::tweenTo(tile, {prop::y(tilesY)}, kFlyInMs)
        .ease(comm::utils::overShoot)
        .delay(o.showAfter + i * kTileStepMs)
        .then([weakTitle, fit] {
          if (auto t = weakTitle.lock())
            (void)platform::tweenTo(t, {prop::alpha(1), prop::xScale(fit), prop::yScale(fit)}, kTitleInMs);
        });
  }

  // Must precede the hide below, which works on the current panel.
  state().panel = panel;
  if (o.hideAfter) hide(*o.hideAfter);
  return panel;
}

void hide(platform::Ms delay) {
  auto panel = state().panel;
  // It stays the current panel until it has gone, so that a new one still replaces it.
  if (!panel || panel->userData.value("leaving", false)) return;
  panel->userData["leaving"] = true;
  const auto& ca = rt().stage().content();
  const double target = panel->from == "top" ? -400 : ca.height + 400;
  std::weak_ptr<Panel> weak = panel;
  for (std::size_t i = 0; i < panel->icons.size(); ++i) {
    auto& tile = panel->icons[i];
    // With delay 0 the tiles leave at 0, 200 and 400 ms. Titles start to fade 300 ms earlier, but
    // not before 0, so here the first fades as its tile leaves and the third at 100 ms.
    const platform::Ms at = delay + platform::Ms(i) * kTileStepMs;
    if (auto title = titleOf(tile))
      platform::tweenTo(title, {prop::alpha(0), prop::xScale(0.1 * title->xScale), prop::yScale(0.1 * title->yScale)},
                        kTitleInMs)
          .delay(std::max<platform::Ms>(0, at - 300));
    const bool last = tile->userData.value("isLast", false);
    // Each tile gets this callback but just the marked one acts. The weak reference covers a panel
    // that was removed during the flight.
    platform::tweenTo(tile, {prop::y(target)}, kFlyOutMs).ease(easing::inBack).delay(at).then([weak, last] {
      if (!last) return;
      if (auto p = weak.lock()) removePanel(p);
    });
  }
  // Bare panels have no frame. The frame waits 1000 ms longer than the first tile, so the tiles
  // are leaving before it goes.
  if (panel->back) comm::utils::addDismissTransition(panel->back, {.time = kFrameOutMs, .delay = delay + 1000});
}

// Takes the current panel away at once, without the flight out; without a current panel it does
// nothing.
void remove() {
  if (auto panel = state().panel) removePanel(panel);
}

}  // namespace AdBanner
