#include "events/scene_postcard.hpp"

#include <algorithm>

#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "economy/aches.hpp"
#include "economy/coins_manager.hpp"
#include "events/event_calendar.hpp"
#include "events/monthly_cards.hpp"
#include "events/monthly_map.hpp"
#include "events/ramadan_map.hpp"
#include "events/worldcup_map.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "friends/friends_manager.hpp"
#include "map/cards.hpp"
#include "map/flag.hpp"
#include "map/level_button.hpp"
#include "map/award_card_receiver.hpp"
#include "map/sea_part.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/emitter.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/random.hpp"
#include "puzzle/model/record_fields.hpp"
#include "ui/dialogs/popup.hpp"
#include "services/share_utils.hpp"
#include "ui/share/comm_utils_share.hpp"

using platform::Json;
using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

constexpr const char* kArt = "res/ui2/popup/islandComp/";
constexpr const char* kMask = "res/map2/rectMask.png";
constexpr double kMaskSize = 125;
constexpr double kStripW = 430, kStripSideW = 48;

std::string art(const char* file) { return std::string(kArt) + file; }

int member(std::string_view name, int fallback) {
  return int(puzzleRecord::wholeNumber(app_configuration::get(name)).value_or(fallback));
}

// The overlay's back handler, recognised by its type so the overlay clears only its own.
struct BackHandler {
  platform::SceneRef<scene_postcard> scene;
  bool operator()() const {
    // The hide clears this handler while it runs: nothing of it is read after the close.
    auto* s = scene.get();
    if (!s || !s->allVisible) return true;  // swallowed while the card opens
    s->close();
    return true;
  }
};

}  // namespace

void scene_postcard::registerScene(platform::SceneManager& scenes) {
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<scene_postcard>(); });
}

bool scene_postcard::claimShareReward(const std::optional<std::string>& eventCard, int awardFor) {
  if (!eventCard) {
    const auto paid = puzzleRecord::wholeNumber(app_settings::get(app_settings::gotAwardedForReachingLevel)).value_or(0);
    if (paid >= awardFor) return false;
    app_settings::set(app_settings::gotAwardedForReachingLevel, awardFor);
    return true;
  }
  Json levels = app_settings::get(app_settings::gotAwardedForEventCards);
  if (!levels.is_object()) levels = Json::object();
  const auto paid = puzzleRecord::wholeNumber(levels.value(*eventCard, Json())).value_or(0);
  if (paid >= awardFor) return false;
  levels[*eventCard] = awardFor;
  app_settings::set(app_settings::gotAwardedForEventCards, levels);
  return true;
}

namespace {

// Credits one pending share reward and takes it off the list; nothing when it is not pending.
void payShareReward(const std::string& id) {
  Json pending = app_settings::get(app_settings::shareRewardsPending);
  if (!pending.is_array()) return;
  const auto it = std::find(pending.begin(), pending.end(), Json(id));
  if (it == pending.end()) return;
  // The ledger keeps a credit that reached the coins before the list was rewritten from
  // being paid twice.
  coinsManager::credit(id, Json{{"coins", scene_postcard::kShareCoins}}, "share");
  pending.erase(it);
  app_settings::set(app_settings::shareRewardsPending, pending);
  coinsManager::forgetCredit(id);
}

}  // namespace

void scene_postcard::payPendingShareRewards() {
  const Json pending = app_settings::get(app_settings::shareRewardsPending);
  if (pending.is_null()) return;
  if (!pending.is_array()) {
    platform::console::print("scene_postcard: the pending share rewards are not a list; dropped");
    app_settings::set(app_settings::shareRewardsPending, nullptr);
    return;
  }
  for (const auto& id : pending)
    if (id.is_string()) payShareReward(id.get<std::string>());
}

std::optional<platform::Point> scene_postcard::flagOffset(const std::string& island) {
  static const std::pair<const char*, platform::Point> table[] = {
      {"algeria", {0, 100}}, {"sa", {0, 110}},     {"pole", {180, 350}},   {"factory", {75, 45}},
      {"africa", {0, 80}},   {"germany", {320, 180}}, {"australia", {0, 10}}, {"rainbow", {30, 250}},
      {"norway", {150, 0}},  {"spain", {-280, 30}},  {"war", {-420, 250}},   {"mountain", {0, 150}}};
  for (const auto& [key, offset] : table)
    if (island == key) return offset;
  return std::nullopt;
}

void scene_postcard::create(const Json& params) {
  const auto& ca = rt().stage().content();
  isMonthly = params.is_object() && params.value("monthly", false) == true;
  isRamadan = isMonthly && params.value("isRamadan", false) == true;
  isWorldcup = isMonthly && params.value("isWorldcup", false) == true;
  std::optional<std::string> itemFile;
  Dir itemDir = Dir::Resource;
  if (isMonthly) {
    monthlyCards::setMonthType(monthlyCards::calcMonthType(isRamadan, isWorldcup));
    card = monthlyCards::cardToAward();
    if (card) {
      islandVisName = isRamadan    ? ramadan_map::getMapName()
                      : isWorldcup ? worldcup_map::getMapName()
                                   : monthly_map::getMapName();
      itemFile = monthlyCards::getItem(*card);
      itemDir = monthlyCards::getResFolder();
      const auto index = eventCalendar().monthIndex();
      eventCardKey = card->island + "#" + (index ? std::to_string(*index) : std::string());
    }
  } else if (const game_map::IslandCard* waiting = cards::cardToAward()) {
    card = *waiting;
    islandVisName = cards::IslandName(*card);
    itemFile = cards::getItem(*card);
    itemDir = cards::getResFolder();
  }
  if (!card) platform::console::print("scene_postcard: no card is waiting to be shown");

  s_ = ca.width / 800 < 0.9 ? 0.25 + 0.75 * ca.width / 800 : 1;
  const double cardW = kCardW * s_, cardH = kCardH;
  platform::SceneRef<scene_postcard> self(this);

  comm::utils::createBgOverlay(view(), 0.35, 500, 1000, [self](const platform::TapEvent&) {
    if (auto* s = self.get(); s && s->allVisible) s->close();
  })->name = "postcardBackdrop";

  container = platform::display::newGroup(view());
  container->name = "postcard";
  container->x = ca.centerX();
  container->y = ca.centerY();
  frame = comm::utils::buildDialogBg(
      container, cardW, cardH, true,
      [self](const Ref<comm::utils::DialogFrame>&) {
        if (auto* s = self.get()) s->close();
        return true;
      },
      "blue", "redblue");
  if (frame->closeIcon) {
    frame->closeIcon->alpha = 0;
    platform::tweenTo(frame->closeIcon, {prop::alpha(1)}, 300).delay(1500);
  }
  const double top = -cardH / 2;
  if (auto title = platform::display::newImage(container, art("complete_text_arabic3.png"), Dir::Resource)) {
    title->name = "postcardTitle";
    // On the header's band, where the dialogs put their title pictures.
    const double headH = frame->head ? frame->head->height() * frame->head->yScale : 0;
    title->y = frame->head ? frame->y - 0.5 * frame->height() - 0.5 * title->height() + 0.18 * headH : top;
  }
  auto name = popup::centredText(container, islandVisName, app_consts::rounded2, 72, colors::textDrakBlue);
  name->name = "islandName";
  comm::utils::fixTextSize(name, 72, cardW - 142, 300);
  name->y = top + 108;

  buildIsland(cardW, top + 160);
  buildItemRow(cardH / 2 - 200);
  shareIcons = comm::utils::getShareIcons(container, cardH / 2 - 85, 0.8 * cardW, 2000,
                                          [self](const Ref<platform::Group>&, const std::string& network) {
                                            if (auto* s = self.get()) s->share(network);
                                          });

  // The item, once its row is in.
  if (itemFile) {
    if (auto picture = platform::display::newImage(itemRow, *itemFile, itemDir)) {
      picture->name = "postcardItem";
      picture->x = -(kStripW / 2 + kStripSideW) / 2;
      picture->xScale = picture->yScale = 1.8;
      picture->alpha = 0;
      platform::tweenTo(picture, {prop::xScale(0.9), prop::yScale(0.9), prop::alpha(1)}, 1000).delay(1350);
      item = picture;
    } else {
      platform::console::print("scene_postcard: no item picture " + *itemFile);
    }
  }
  after(kAllVisibleMs, [this] {
    allVisible = true;
    if (item) comm::utils::smoothBeating(item, 0, 0.08, 600, true);
  });
}

// The island in its frame under the name: a sea layer, then the map part of the card's island
// (a world band, or the event map's part with its event's level buttons) drawn in postcard
// mode, fitted into 104 % of the card's width by 59 % of its height and clipped to the card's
// width; its level buttons pop in one after another.
void scene_postcard::buildIsland(double cardW, double top) {
  const auto& ca = rt().stage().content();
  const double k = ca.width / 800;
  const double boxW = 1.04 * cardW, boxH = 0.59 * kCardH;
  island = platform::display::newGroup(container);
  island->name = "postcardIsland";
  island->y = top + boxH / 2;
  // The clip starts at the island's top, so that nothing of it (a flock flying up) crosses the
  // name above; its 50 units more reach under the item row.
  if (island->setMask(kMask, Dir::Resource) && island->mask) {
    island->mask->scaleX = cardW / kMaskSize;
    island->mask->scaleY = (boxH + 50) / kMaskSize;
    island->mask->y = 25;
  }
  SeaPart::Options sea;
  sea.parent = island;
  sea.width = cardW;
  sea.height = boxH + 50;
  sea.alpha = 0.85;
  SeaPart::create(sea);
  if (!card) return;

  // The card's island part: the world map's band, or the event map's part, which draws its
  // event's level buttons from that event's calendar.
  map_part* part = nullptr;
  double partW = 0, partH = 0;
  ramadan_map_part* eventPart = nullptr;
  worldcup_map_part* worldcupPart = nullptr;  // draws with the World Cup calendar of its own
  if (!isMonthly) {
    part = game_map::getPart(card->island);
    if (const auto size = cards::getIslandSize(*card)) {
      partW = size->partW;
      partH = size->partH;
    }
  } else if (const auto size = monthlyCards::getIslandSize(*card)) {
    // The event's own model: the Ramadan map, the World Cup map or the monthly island.
    part = eventPart = size->part;
    if (isWorldcup) worldcupPart = dynamic_cast<worldcup_map_part*>(size->part);
    partW = size->partW;
    partH = size->partH;
  }
  if (!part || partW <= 0 || partH <= 0) {
    platform::console::print("scene_postcard: no map part of the island " + card->island);
    return;
  }
  auto scaled = platform::display::newGroup(island);
  const double h = partH;  // the parts' sizes are content units
  const double fit = std::min(boxW / partW, boxH / h);
  scaled->xScale = scaled->yScale = fit;
  scaled->x = -ca.width / 2 * fit;
  scaled->y = -h / 2 * fit;
  const Ref<PartDrawing> drawing =
      worldcupPart ? worldcupPart->renderInGroup(scaled, false, PartDrawing::Mode::Postcard)
      : eventPart  ? eventPart->renderInGroup(scaled, false, isRamadan, eventCalendar(), PartDrawing::Mode::Postcard)
                   : part->renderInGroup(scaled, false, PartDrawing::Mode::Postcard);
  if (!drawing) return;
  keepButtonsUnderTheName(*drawing, boxH);
  int i = 0;
  for (const auto& button : drawing->levels) {
    ++i;
    const double sx = button->xScale, sy = button->yScale;
    button->xScale = 0.1 * sx;
    button->yScale = 0.1 * sy;
    button->alpha = 0;
    platform::tweenTo(button, {prop::xScale(sx), prop::yScale(sy), prop::alpha(1)}, 250).delay(150 * i + 300);
  }
  if (drawing->flag) {
    drawing->flag->xScale = drawing->flag->yScale = 1.1 / fit;
    if (const auto off = flagOffset(card->island)) {
      drawing->flag->x += off->x * k;
      drawing->flag->y += off->y * k;
    }
    keepFlagInside(*drawing->flag, fit, cardW, boxH);
  }
}

// A level spot at the very top of a part (the Ramadan island's award at level 31) would put its
// button across the island's top, under the name: it comes down inside the island's frame.
void scene_postcard::keepButtonsUnderTheName(PartDrawing& drawing, double boxH) {
  if (!island) return;
  const double top = island->localToContent(0, -boxH / 2).y;
  for (const auto& button : drawing.levels) {
    const double over = top - button->contentBounds().yMin;
    const auto* parent = button->parent();
    const double scale = parent ? std::abs(parent->localToContent(0, 1).y - parent->localToContent(0, 0).y) : 1;
    if (over > 0 && scale > 0) button->y += over / scale;
  }
}

// A flag at its island's edge would stand past the card's side on a narrow screen, or over the
// name where its island's top is cut: it moves in until pole and cloth lie inside the island's
// frame.
void scene_postcard::keepFlagInside(Flag& flag, double fit, double cardW, double boxH) {
  if (!island || fit <= 0) return;
  const platform::Bounds b = flag.upBounds();
  constexpr double kMargin = 12;
  const auto topLeft = island->localToContent(-cardW / 2 + kMargin, -boxH / 2);
  const auto bottomRight = island->localToContent(cardW / 2 - kMargin, boxH / 2);
  double dx = 0, dy = 0;
  if (b.xMax > bottomRight.x) dx = bottomRight.x - b.xMax;
  if (b.xMin + dx < topLeft.x) dx = topLeft.x - b.xMin;
  if (b.yMin < topLeft.y) dy = topLeft.y - b.yMin;
  flag.x += dx / fit;
  flag.y += dy / fit;
}

const EventCalendar& scene_postcard::eventCalendar() const {
  return isRamadan ? eventCalendars::ramadan() : isWorldcup ? eventCalendars::worldcup() : eventCalendars::monthly();
}

// The dark strip with "وحصلت على" on its right half; the item takes its left half.
void scene_postcard::buildItemRow(double y) {
  itemRow = platform::display::newGroup(container);
  itemRow->name = "itemRow";
  itemRow->y = y;
  auto strip = platform::display::newGroup(itemRow);
  strip->name = "itemStrip";
  platform::display::newImage(strip, art("darkblue_rect_center.png"), Dir::Resource, kStripW, 96);
  if (auto left = platform::display::newImage(strip, art("darkblue_rect_side.png"), Dir::Resource, kStripSideW, 96))
    left->x = -(kStripW + kStripSideW) / 2;
  if (auto right = platform::display::newImage(strip, art("darkblue_rect_side.png"), Dir::Resource, kStripSideW, 96)) {
    right->x = (kStripW + kStripSideW) / 2;
    right->rotation = 180;
  }
  strip->alpha = 0;
  strip->xScale = strip->yScale = 0.9;
  platform::tweenTo(strip, {prop::xScale(1), prop::yScale(1), prop::alpha(0.6)}, 500).delay(500);
  auto got = popup::centredText(itemRow, kGotText, app_consts::rounded2, 46, colors::white);
  got->name = "gotText";
  const double half = kStripW / 2 + kStripSideW - 20;  // the right half, short of the rounded end
  if (got->width() > half - 10) got->xScale = got->yScale = (half - 10) / got->width();
  got->x = 10 + half / 2;
  got->alpha = 0;
  platform::tweenTo(got, {prop::alpha(1)}, 1000).delay(800);
}

void scene_postcard::show(platform::ScenePhase phase, const Json&) {
  if (phase == platform::ScenePhase::Will) {
    rt().scenes().overlayOnBack = BackHandler{platform::SceneRef<scene_postcard>(this)};
    return;
  }
  if (!card) return;
  if (!isMonthly) {
    Aches::islandCompleted(card->island);
    cards::cardAwarded();
  } else {
    monthlyCards::cardAwarded();
  }
  Sounds::play(Sounds::showCard);
  notifyFriends();
  startFireworks();
}

void scene_postcard::notifyFriends() {
  if (!CurrentUserData::isValid()) return;
  if (platform::random().uniformInt(1, 100) > member(app_configuration::progNotifyIslandProb, 100)) return;
  // The backend takes the sender and its name from the session.
  const Json fields{{"atLevel", std::to_string(card->awardFor)}, {"island", islandVisName}};
  social::FriendsManager::getInstance(CurrentUserData::getId()).hasFriends([fields](bool has) {
    if (!has) return;
    ParseModBase::callCloud(kPushFunction, fields,
                            [](const Json& reply) {
                              platform::console::print(std::string("scene_postcard: push ") + (reply.contains("error") ? "not sent" : "sent"));
                            });
  });
}

void scene_postcard::startFireworks() {
  const int sounding = member(app_configuration::fireSoundTimes, 12);
  fireworks_ = after(
      kFireworksEvery,
      [this, sounding] {
        const auto& ca = rt().stage().content();
        auto& random = platform::random();
        if (auto fw = platform::display::newEmitter(view(), "fireworks.json", Dir::Resource)) {
          fw->name = "fireworks";
          fw->x = double(random.uniformInt(200, std::max<std::int64_t>(200, std::int64_t(ca.width) - 200)));
          fw->y = double(random.uniformInt(300, 1000));
        }
        if (++fireworksShown <= sounding) Sounds::play(Sounds::fSounds);
      },
      0);
}

void scene_postcard::hide(platform::ScenePhase phase) {
  if (phase != platform::ScenePhase::Will) return;
  cleanShare();
  fireworks_.cancel();
  auto& scenes = rt().scenes();
  if (auto* h = scenes.overlayOnBack.target<BackHandler>(); h && h->scene == this) scenes.overlayOnBack = nullptr;
  platform::Scene* parent = parentScene();
  auto handed = item;
  item = nullptr;
  if (handed) {
    rt().tweens().cancelTarget(handed.get());
    if (parent) {
      comm::utils::changeObjGroup(handed, parent->view());
    } else {
      handed->removeSelf();
      handed = nullptr;
    }
  }
  if (auto* receiver = dynamic_cast<AwardCardReceiver*>(parent)) {
    receiver->awardCardClosed(card ? card->island : std::string(), handed);
  } else if (handed) {
    handed->removeSelf();
  }
}

void scene_postcard::destroy() { cleanShare(); }

void scene_postcard::close() {
  cleanShare();
  auto& scenes = rt().scenes();
  if (scenes.overlay() == this) scenes.hideOverlay(platform::SceneEffect::Fade, 250);
}

void scene_postcard::cleanShare() {
  if (shareState_) ShareUtils::cleanShareContent(*shareState_);
}

void scene_postcard::share(const std::string& network) {
  if (!card) return;
  if (!shareState_) shareState_ = std::make_shared<ShareUtils::ShareState>();
  const int awardFor = card->awardFor;
  ShareUtils::Options o;
  o.parent = shareState_;
  o.container = container;
  o.network = network;
  o.shareType = ShareUtils::SHARE_TYPES::ISLAND_COMPLETE;
  o.data = Json{{"atLevel", awardFor},
                {"islandName", islandVisName},
                {"island", card->island},
                {"myId", CurrentUserData::isValid() ? CurrentUserData::getId() : std::string("guest")}};
  if (shareIcons) o.data["iconsY"] = shareIcons->y;
  if (!card->dynamicLink.empty()) o.dynamicLink = card->dynamicLink;
  // In the picture the game's logo stands where the share icons were.
  if (shareIcons) o.toHide = {shareIcons};
  // Paid once per award level, even when the overlay has closed meanwhile: the level and the
  // pending credit are stored at once, the coins come 12 s later.
  o.onShared = [awardFor, key = eventCardKey](const Json& result) {
    if (!(result.is_object() && result.value("completed", false) == true)) return;
    if (!claimShareReward(key, awardFor)) return;
    const std::string id = "share_" + key.value_or("world") + "_" + std::to_string(awardFor);
    Json pending = app_settings::get(app_settings::shareRewardsPending);
    if (!pending.is_array()) pending = Json::array();
    pending.push_back(id);
    app_settings::set(app_settings::shareRewardsPending, pending);
    rt().after(kShareRewardMs, [id] { payShareReward(id); });
  };
  o.owner = platform::Owner(*this);
  ShareUtils::shareContent(std::move(o));
}
