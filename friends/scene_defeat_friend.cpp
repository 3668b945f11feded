/*
 * Lays out and runs the overlay shown when the player passes a friend, and turns its rank drawing
 * into a picture to share. create() reads the parameters, builds the two circles and the text
 * lines, lets arrange() fit them together and starts the entrances; a circle stays hidden until
 * its player's picture arrives. show() and hide() install and remove the back handler. share()
 * lends the one rank drawing to an off-screen card, and takeBackDrawing() returns it once the
 * picture is ready or the share ends.
 */
#include "friends/scene_defeat_friend.hpp"

#include <algorithm>

#include "account/parse_mod_base.hpp"
#include "economy/aches.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "friends/player.hpp"
#include "friends/player_image_handler.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "services/analytics.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/share/comm_utils_share.hpp"

using platform::Json;
using platform::Ref;
using platform::files::Dir;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

constexpr const char* kArt = "res/ui2/popup/rankUp/";
constexpr std::string_view kDarkYellow = colors::ultraDarkYellow;
constexpr double kFrameScale = 0.859;
constexpr const char* kDiscMask = "res/ui2/levels/token_mask2.png";  // a disc
constexpr double kDiscMaskSize = 100;
constexpr double kMoonDisc = 120;  // the moon's disc picture, before its 1.2 scale
// The rank drawing: where it stands at most and how large, where its circles settle, and the
// frame's top it keeps below (the title ribbon's band and the close mark).
constexpr double kDrawingY = -30, kDrawingScale = 0.85, kMyCircleY = -120, kLoserCircleY = -40, kDrawingRoof = 62;
constexpr double kLineGap = 6;  // between the glyphs of two lines, and over the share icons

std::string art(const char* file) { return std::string(kArt) + file; }

// One maker for the whole program, held in a function-local static so that it exists from its
// first use, whatever the start-up order. It may be empty, so makeCard() tests it before calling.
scene_defeatFriend::MoonMaker& moonMaker() {
  static scene_defeatFriend::MoonMaker m;
  return m;
}
PV_TEST_RESET([] { moonMaker() = nullptr; })

std::string textOf(const Json& record, const char* key) {
  // A record that is no object, a missing key and a value that is no string all give the empty
  // string, which create() takes as "not given".
  if (!record.is_object()) return {};
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}
int numberOf(const Json& params, const char* key) {
  const auto it = params.find(key);
  // A missing or non-numeric value counts as 0, and a fraction is cut off: 3.9 gives 3.
  return it != params.end() && it->is_number() ? int(it->get<double>()) : 0;
}

Ref<platform::Text> text(const Ref<platform::Group>& parent, const std::string& s, const char* font, double size,
                         std::string_view color, double y) {
  auto t = popup::centredText(parent, s, font, size, color);
  t->y = y;
  return t;
}

// A line that pops in after `delay` with the overshooting curve.
void popIn(const Ref<platform::DisplayObject>& o, platform::Ms delay) {
  // The small scale and zero alpha are set at once, so the line is out of sight during the delay.
  // The tween ends at scale 1, so a line that was shrunk to fit needs a tween of its own, as the
  // passed line in create() has.
  o->xScale = o->yScale = 0.1;
  o->alpha = 0;
  platform::tweenTo(o, {prop::xScale(1), prop::yScale(1), prop::alpha(1)}, 700).delay(delay).ease(comm::utils::overShoot);
}

// The overlay's back handler, recognised by its type so the overlay clears only its own.
struct BackHandler {
  platform::SceneRef<scene_defeatFriend> scene;
  bool operator()() const {
    // The scene may have gone while the handler is still installed; then nothing is closed, but
    // the answer is still true.
    if (auto* s = scene.get()) s->close(200);
    return true;
  }
};

}  // namespace

void scene_defeatFriend::setMoonMaker(MoonMaker maker) { moonMaker() = std::move(maker); }

void scene_defeatFriend::registerScene(platform::SceneManager& scenes) {
  // A second call changes nothing, so start-up code may run it again.
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<scene_defeatFriend>(); });
}

void scene_defeatFriend::create(const Json& params) {
  const Json me = params.value("me", Json::object()), loser = params.value("loser", Json::object());
  myId_ = textOf(me, "id");
  loserId_ = textOf(loser, "id");
  myName_ = textOf(me, "name");
  loserName_ = textOf(loser, "name");
  // A name given in the parameters wins; the player record is asked only when the name is empty
  // and there is an id to ask with.
  if (myName_.empty() && !myId_.empty()) myName_ = social::Player::get(myId_)->getName();
  if (loserName_.empty() && !loserId_.empty()) loserName_ = social::Player::get(loserId_)->getName();
  levelNum_ = numberOf(params, "levelNum");
  myRank_ = numberOf(params, "myRank");
  loserRank_ = numberOf(params, "loserRank");
  isRamadan_ = params.value("isRamadan", false) == true;

  const auto& ca = rt().stage().content();
  // Narrow screens shrink the dialog's width, title and frame but not its height. A content width
  // of 640 gives 0.25 + 0.75 * 640 / 800 = 0.85, so the dialog is 625 * 0.85 = 531.25 wide; from
  // 720 on the factor is 1.
  s_ = ca.width < 720 ? 0.25 + 0.75 * ca.width / 800 : 1;

  dialog = platform::display::newGroup(view());
  dialog->name = "defeatDialog";
  dialog->x = ca.centerX();
  dialog->y = ca.centerY();
  // The callbacks below hold this reference instead of a plain pointer and test it on each call,
  // since a tap may be delivered after the scene has gone.
  platform::SceneRef<scene_defeatFriend> self(this);
  frame = comm::utils::buildDialogBg(
      dialog, kWidth * s_, kHeight, true,
      [self](const Ref<comm::utils::DialogFrame>&) {
        if (auto* s = self.get()) s->close();
        return true;
      },
      "yellow", "red", s_);
  if (auto title = platform::display::newImage(dialog, art("rankup_text_arabic.png"), Dir::Resource)) {
    title->name = "defeatTitle";
    title->xScale = title->yScale = s_;
    title->y = -kHeight / 2 - 10;
  }

  // The two players on their ellipse: the player higher up on the right, the friend lower on
  // the left.
  drawGroup = platform::display::newGroup(dialog);
  drawGroup->name = "rankDrawing";
  drawGroup->y = kDrawingY;
  drawGroup->xScale = drawGroup->yScale = kDrawingScale;
  if (auto e = platform::display::newImage(drawGroup, art("rankup_bg_elipse.png"), Dir::Resource)) e->y = -30;
  // Both circles must exist before arrange() runs, because it measures the rank texts that
  // circle() stores in myRankText and loserRankText.
  loserCircle = circle(false, loserId_, -120, kLoserCircleY);
  myCircle = circle(true, myId_, 95, kMyCircleY);

  auto congrats = text(dialog, kCongrats, app_consts::tileFont, 62, kDarkYellow, 100);
  auto passed = text(dialog, kPassed + loserName_, app_consts::tileFont, 62, kDarkYellow, 158);
  passed->name = "defeatPassed";
  if (passed->width() > kWidth * s_ - 60) passed->xScale = passed->yScale = (kWidth * s_ - 60) / passed->width();
  // Kept because the entrance below overwrites the scale and has to end at this value, not at 1.
  const double passedScale = passed->xScale;
  auto shareOn = text(dialog, kShareOn, app_consts::tileFont, 38, kDarkYellow, 208);
  shareIcons = comm::utils::getShareIcons(dialog, 0.39 * kHeight, kWidth * s_, 2000,
                                          [self](const Ref<platform::Group>&, const std::string& network) {
                                            if (auto* s = self.get()) s->share(network);
                                          });
  // Must come before the entrances: arrange() multiplies the glyph bounds by the present scale,
  // and the entrances set that scale to a tenth.
  arrange(congrats, passed, shareOn);
  popIn(congrats, 800);
  passed->xScale = passed->yScale = 0.1 * passedScale;
  passed->alpha = 0;
  platform::tweenTo(passed, {prop::xScale(passedScale), prop::yScale(passedScale), prop::alpha(1)}, 700)
      .delay(1200)
      .ease(comm::utils::overShoot);
  shareOn->alpha = 0;
  platform::tweenTo(shareOn, {prop::alpha(0.9)}, 300).delay(2000);

  // Told once per opening: the friend, by a push; analytics.
  if (!loserId_.empty()) {
    // The backend takes the sender and its name from the session.
    ParseModBase::callCloud(kPushFunction, Json{{"recId", loserId_}, {"atLevel", std::to_string(levelNum_)}},
                            [](const Json& reply) {
                              // The reply is only logged; a push that fails changes nothing in the
                              // overlay.
                              platform::console::print(std::string("scene_defeatFriend: push ") + (reply.contains("error") ? "not sent" : "sent"));
                            });
  }
  comm::firebase_analytics::reportEvent("popup_defeat", Json{{"level", std::to_string(levelNum_)}});
}

// The lines stand one above the other over the share icons, by their glyphs, and the rank
// drawing fits between the frame's top (its ribbon and close mark) and the first line, made
// smaller where the font's lines need the room. Texts and circles at their final scales.
void scene_defeatFriend::arrange(const Ref<platform::Text>& congrats, const Ref<platform::Text>& passed,
                                 const Ref<platform::Text>& shareOn) {
  // Ink bounds are in the text's own units, so they are multiplied by its scale before its y is
  // added.
  auto top = [](const Ref<platform::Text>& t) { return t->y + t->yScale * t->inkBounds().yMin; };
  auto standOn = [](const Ref<platform::Text>& t, double bottom) {
    // Moves the text by the distance between its lowest glyph and the wanted line. With y 208,
    // scale 1, yMax 15 and bottom 250 the shift is 250 - 223 = 27, so y becomes 235 and the glyphs
    // end at 250.
    t->y += bottom - (t->y + t->yScale * t->inkBounds().yMax);
  };
  double floor = shareIcons->y + shareIcons->localBounds().yMin;
  // The lines are placed from the bottom up, since each one stands on the new top of the line
  // below it; another order would measure tops that are still to move.
  standOn(shareOn, floor - kLineGap);
  standOn(passed, top(shareOn) - kLineGap);
  standOn(congrats, top(passed) - kLineGap);

  // The drawing's glyphs at scale 1: the player's rank over its circle, the friend's under it.
  const double high = kMyCircleY + myRankText->y + myRankText->inkBounds().yMin;
  // The settling constants are used instead of the circles' own y, because the circles still stand
  // at the start of their entrance, 50 units off.
  const double low = kLoserCircleY + loserRankText->y + loserRankText->inkBounds().yMax;
  // The roof is -362.5 + 62 = -300.5; the ground is one gap above the first line's glyphs, so it
  // moves with the font.
  const double roof = -kHeight / 2 + kDrawingRoof, ground = top(congrats) - kLineGap;
  // Never larger than 0.85. If the drawing is 400 high at scale 1 and the room is 300, the scale
  // becomes 0.75.
  const double scale = std::min(kDrawingScale, (ground - roof) / (low - high));
  drawGroup->xScale = drawGroup->yScale = scale;
  // Keeps the drawing at -30 where it can and otherwise moves it just enough. With high -300, low
  // 100 and ground 40 the scale stays 0.85, the limits are -45.5 and -45, and y becomes -45. The
  // limits depend on the scale, so that is settled first.
  drawGroup->y = std::clamp(kDrawingY, roof - scale * high, ground - scale * low);
}

// Builds one player's circle, hidden and at the start of its entrance, then asks for the player's
// picture; the answer fills the picture group and starts the entrance. The player's and the
// friend's circle differ only by the winner flag, which picks art, sizes, rank side, colour and
// direction of movement.
Ref<platform::Group> scene_defeatFriend::circle(bool winner, const std::string& id, double x, double y) {
  auto g = platform::display::newGroup(drawGroup);
  g->name = winner ? "myCircle" : "loserCircle";
  g->isVisible = false;
  const double fw = (winner ? 283 : 207) * kFrameScale, fh = (winner ? 291 : 214) * kFrameScale;
  const double aw = (winner ? 479 : 345) * kFrameScale;
  Ref<platform::Image> glow;
  if (winner) {
    // Made before the arrow and the circle so that it lies behind them. It may be null, so the
    // entrance tests it again.
    glow = platform::display::newImage(g, art("rankup_glow.png"), Dir::Resource);
    if (glow) {
      glow->name = "rankGlow";
      glow->alpha = 0;
    }
  }
  auto arrow = platform::display::newImage(g, art(winner ? "rankup_frame_arrow2.png" : "rankdown_frame_arrow2.png"),
                                           Dir::Resource, aw, fh);
  // An empty group that keeps the picture's place between the arrow and the circle's frame; a
  // picture that comes later goes in here and not on top of the frame.
  auto picture = platform::display::newGroup(g);
  picture->name = "picture";
  platform::display::newImage(g, art(winner ? "rankup_frame_circle.png" : "rankdown_frame_circle.png"), Dir::Resource,
                              fw, fh);
  // The picture's radius, 3 units inside the frame's edge: for the player 283 * 0.859 / 2 - 3,
  // about 118.5.
  const double r = fw / 2 - 3;
  // The player's rank stands 35 units above the circle and the friend's 35 below it; arrange()
  // counts on this when it takes one as the drawing's top and the other as its bottom.
  auto rank = text(g, "#" + std::to_string(winner ? myRank_ : loserRank_), app_consts::bold, winner ? 82 : 80,
                   winner ? colors::green : colors::red, winner ? -fh / 2 - 35 : fh / 2 + 35);
  rank->isVisible = false;
  (winner ? myRankText : loserRankText) = rank;

  // Where it settles, and where its entrance starts.
  const double startY = winner ? y + 50 : y - 50, startScale = winner ? 0.8 : 1.2;
  // The player's circle starts 50 units low and small, then rises and grows (from -70 to -120);
  // the friend's starts 50 units high and large, then sinks and shrinks (from -90 to -40).
  g->x = x;
  g->y = startY;
  g->xScale = g->yScale = startScale;
  const double arrowRotation = winner ? 1 : 2;
  if (arrow) {
    arrow->rotation = -50;
    arrow->alpha = 0;
  }

  // Held weakly so that callbacks do not keep the group alive; each one locks it first and stops
  // when it has gone.
  platform::WeakRef<platform::Group> weak = g;
  // Shared by all calls of the picture callback, which may run more than once for one circle.
  auto entrance = std::make_shared<bool>(false);
  auto player = social::Player::get(id);
  PlayerImageHandler::getImagePath(
      *player, winner, platform::Owner(*g).bind([this, weak, picture, r, y, arrow, arrowRotation, rank, glow, entrance,
                                                 winner](const PlayerImageHandler::Picture& p, bool) {
        auto g = weak.lock();
        if (!g) return;
        while (picture->numChildren() > 0) picture->remove(1);
        // The mask picture is 100 units wide, so it is scaled by 2 * r / 100, about 2.37 for the
        // player, to cover the picture exactly. When no image can be made the picture group stays
        // empty, and the entrance still plays.
        if (auto img = platform::display::newImage(picture, p.filename, p.baseDirectory, 2 * r, 2 * r);
            img && img->setMask(kDiscMask, Dir::Resource))
          img->mask->scaleX = img->mask->scaleY = 2 * r / kDiscMaskSize;
        // A later picture only replaces the earlier one; without this stop the circle would jump
        // back and enter again.
        if (*entrance) return;
        *entrance = true;
        after(1, [weak, y, arrow, arrowRotation, rank, glow, winner] {
          auto g = weak.lock();
          if (!g) return;
          // Counted from here, the arrow turns in from 300 to 1100 ms, the circle travels from 500
          // to 1000, the rank grows from 800 to 1200 and the player's glow appears from 1000 to
          // 1500.
          g->isVisible = true;
          rank->isVisible = true;
          rank->xScale = rank->yScale = 0.3;
          platform::tweenTo(g, {prop::y(y), prop::xScale(1), prop::yScale(1)}, 500).delay(500);
          if (arrow)
            platform::tweenTo(arrow, {prop::rotation(arrowRotation), prop::alpha(1)}, 800).delay(300).ease(easing::inOutSine);
          platform::tweenTo(rank, {prop::xScale(1), prop::yScale(1)}, 400).delay(800).ease(easing::inOutBack);
          if (winner && glow) {
            glow->xScale = glow->yScale = 0.2;
            platform::tweenTo(glow, {prop::xScale(1), prop::yScale(1), prop::alpha(1)}, 500).delay(1000);
            // The turn is relative and a full circle, so each round ends at the angle where it
            // began and the next joins without a jump.
            platform::tweenTo(glow, {prop::rotation(360)}, 5000).delay(1000).relative().repeat(-1).ease(easing::linear);
          }
        });
      }));
  return g;
}

// The sound and the back handler come as the overlay is about to appear; the achievement waits for
// the later phase.
void scene_defeatFriend::show(platform::ScenePhase phase, const Json&) {
  if (phase == platform::ScenePhase::Will) {
    Sounds::play(Sounds::showCard);
    rt().scenes().overlayOnBack = BackHandler{platform::SceneRef<scene_defeatFriend>(this)};
    return;
  }
  Aches::unlock("pass_friend");
}

void scene_defeatFriend::hide(platform::ScenePhase phase) {
  auto& scenes = rt().scenes();
  if (phase == platform::ScenePhase::Will) {
    // target() gives null when the installed handler is of another type, and the scene is compared
    // too, so a handler that another overlay has put there in the meantime stays.
    if (auto* h = scenes.overlayOnBack.target<BackHandler>(); h && h->scene == this) scenes.overlayOnBack = nullptr;
    // The state exists only when share() was called during this opening.
    if (shareState_) ShareUtils::cleanShareContent(*shareState_);
    return;
  }
  // The cast gives null when there is no parent scene or it does not listen, and then nobody is
  // told.
  if (auto* listener = dynamic_cast<DefeatHideListener*>(parentScene())) listener->onDefeatHide();
}

void scene_defeatFriend::close(platform::Ms fade) {
  auto& scenes = rt().scenes();
  // Acts only while this scene is the current overlay, so a late or repeated call cannot hide
  // another one.
  if (scenes.overlay() == this) scenes.hideOverlay(platform::SceneEffect::Fade, fade);
}

// The shared picture's card: the rank drawing on its square background with the two lines
// under it, out of sight; the share-card flow captures it.
Ref<platform::Group> scene_defeatFriend::makeCard() {
  ++cardsMade;
  const auto& ca = rt().stage().content();
  auto card = platform::display::newGroup(view());
  card->name = "defeatCard";
  card->x = -ca.width;
  card->y = -ca.height;
  platform::display::newImage(card, art("share_rankup_bg2.png"), Dir::Resource, kCardSize, kCardSize);
  // The place arrange() chose must be stored before the drawing moves; takeBackDrawing() restores
  // it. The scale is left alone and needs no storing.
  drawX_ = drawGroup->x;
  drawY_ = drawGroup->y;
  // The drawing itself moves, not a copy, so the dialog is without it until takeBackDrawing()
  // runs.
  card->insert(drawGroup);
  drawGroup->x = 0;
  drawGroup->y = 10;
  // At s_ = 1 the lines stand at 340 - 150 - 20 = 170 and 340 - 75 - 20 = 245.
  const double lift = 20 * s_;
  text(card, kCongrats, app_consts::tileFont, 62, kDarkYellow, kCardSize / 2 - 150 - lift);
  // The space is wrapped in a std::string because two character pointers cannot be joined with +.
  const std::string line = isRamadan_ ? kRamadanPassed + loserName_ + kRamadanSuffix : std::string(" ") + kPassed + loserName_;
  auto l = text(card, line, app_consts::tileFont, isRamadan_ ? 56 : 62, kDarkYellow, kCardSize / 2 - 75 - lift);
  // A line wider than 640 is shrunk to fit the card: 800 wide gives the scale 0.8.
  if (l->width() > kCardSize - 40) l->xScale = l->yScale = (kCardSize - 40) / l->width();
  // From the Ramadan map: the day's moon on a dark disc in the top right corner.
  if (isRamadan_ && moonMaker()) {
    // The maker may return nothing, and then the card gets no corner at all, not even the dark
    // disc.
    if (auto moon = moonMaker()()) {
      auto corner = platform::display::newGroup(card);
      corner->name = "cardMoon";
      if (auto disc = platform::display::newImage(corner, "res/ui2/ramadan/map_ui/moon_bg.png", Dir::Resource)) {
        disc->setFillColor(0, 0, 0);
        disc->alpha = 0.3;
        disc->xScale = disc->yScale = 1.2;
      }
      corner->insert(moon);
      // Multiplied, not set, so that a scale the maker gave the moon is kept.
      moon->xScale *= 1.2;
      moon->yScale *= 1.2;
      moon->alpha = 0.9;
      // Half of the 120-unit disc at scale 1.2 is 72, so the corner's middle lies at 340 - 72 - 14
      // = 254 across and -254 up, with 14 units free at both edges.
      const double r = 0.6 * kMoonDisc;
      corner->x = kCardSize / 2 - r - 14;
      corner->y = -kCardSize / 2 + r + 14;
    }
  }
  return card;
}

// The drawing goes back into the dialog at its place; the card goes.
void scene_defeatFriend::takeBackDrawing(const Ref<platform::Group>& card) {
  // Does nothing without a card, or when the drawing is no longer in it. Both the image and the
  // completion callback call this, so the second call for a card ends here.
  if (!card || drawGroup->parent() != card.get()) return;
  // The drawing leaves before the card is removed, or it would go with it.
  dialog->insert(drawGroup);
  drawGroup->x = drawX_;
  drawGroup->y = drawY_;
  card->removeSelf();
}

void scene_defeatFriend::share(const std::string& network) {
  // Made at the first share and kept for the whole opening, so later shares find the picture's
  // path in it.
  if (!shareState_) shareState_ = std::make_shared<ShareUtils::ShareState>();
  if (shareState_->handler && shareState_->handler->busy()) return;  // the card is still being shared
  Ref<platform::Group> card;
  // A new card is drawn only while no usable picture exists; otherwise card stays null and the
  // callbacks have nothing to take back.
  if (!ShareUtils::passesSizeTest(shareState_->shareImagePath)) card = makeCard();
  ShareUtils::Options o;
  o.parent = shareState_;
  o.container = card;
  o.network = network;
  o.shareType = ShareUtils::SHARE_TYPES::DEFEAT_FRIEND;
  o.data = Json{{"winnerName", myName_}, {"loserName", loserName_}, {"levelNum", levelNum_}, {"myRank", myRank_},
                {"loserRank", loserRank_}, {"myId", myId_}, {"loserId", loserId_}, {"isRamadan", isRamadan_}};
  o.onImageReady = [this, card](const std::string& path) {
    shareImagePath = path;
    takeBackDrawing(card);
  };
  // A card whose picture could not be made still gives its drawing back.
  o.onComplete = [this, card](const std::optional<std::string>&) { takeBackDrawing(card); };
  // The callbacks above use a plain this, so the request is given the scene as its owner.
  o.owner = platform::Owner(*this);
  ShareUtils::shareContent(std::move(o));
}
