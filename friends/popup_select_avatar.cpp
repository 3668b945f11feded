/*
 * Builds a dialog with two tabs of avatar pictures and stores the picked one as the player's
 * image. build() makes both lists and the preselection once; updateAvatarGrid() then rebuilds the
 * cells of the current tab, at opening and at each tab change. Positions count from 1, so position
 * p is entry p - 1 in both the tab's list and cells_, and chosen_ keeps one position per tab. A
 * tap on a cell records the position and enables saving; save() stores the current tab's choice,
 * reports it and closes.
 */
#include "friends/popup_select_avatar.hpp"

#include <algorithm>

#include "account/current_user.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "friends/player.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/scroll_view.hpp"
#include "platform/display/stage.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/dialogs/toast.hpp"
#include "ui/widgets/tabs_toggle_switch.hpp"

using platform::Json;
using platform::Ref;
namespace display = platform::display;
namespace prop = platform::prop;

namespace {

constexpr auto kRes = platform::files::Dir::Resource;
constexpr double kCell = 122, kPitch = 148;
constexpr int kPerRow = 4;
constexpr double kSaveWidth = 300;

}  // namespace

// The player's own photo, if there is one, comes first and has no avatar name, which pushes the
// numbered avatars to position 2 and up. Any gender but "male" gives the female list.
std::vector<popup_select_avatar::Entry> popup_select_avatar::listOf(
    const std::string& gender, const std::optional<PlayerImageHandler::Picture>& photo) {
  std::vector<Entry> out;
  if (photo) out.push_back({std::nullopt, *photo});
  const bool male = gender == "male";
  const Json numbers = app_configuration::get(male ? app_configuration::maleAvatars : app_configuration::femaleAvatars);
  // A bad configuration value leaves the tab with the photo alone, or empty.
  if (!numbers.is_array()) {
    platform::console::print(std::string("popup_select_avatar: ") + (male ? "maleAvatars" : "femaleAvatars") +
                             " is not a list; no avatars on that tab");
    return out;
  }
  for (const auto& n : numbers) {
    // Whole numbers pass even when written as 7.0; 7.5 and strings are skipped. On the male tab 7
    // becomes "a7.png", on the female tab "b7.png".
    if (!n.is_number_integer() && !(n.is_number() && n.get<double>() == static_cast<long long>(n.get<double>()))) continue;
    const std::string name = std::string(male ? "a" : "b") + std::to_string(static_cast<long long>(n.get<double>())) + ".png";
    out.push_back({name, {"res2/avatars/" + name, kRes}});
  }
  return out;
}

// build() calls shared_from_this(), so it can run only once a shared_ptr owns the object, and it
// reads options_, which must be set before it.
Ref<popup_select_avatar> popup_select_avatar::create(Options options) {
  auto self = std::make_shared<popup_select_avatar>();
  self->name = "avatarChooser";
  self->options_ = std::move(options);
  self->closeable = self->options_.closeable;
  self->build();
  return self;
}

std::optional<int> popup_select_avatar::choiceOf(const std::string& gender) const {
  auto it = chosen_.find(gender);
  return it == chosen_.end() ? std::nullopt : it->second;
}

void popup_select_avatar::build() {
  const auto photo = PlayerImageHandler::localPhoto();
  lists_["male"] = listOf("male", photo);
  lists_["female"] = listOf("female", photo);
  tab_ = "male";
  if (const auto img = CurrentUserData::getImage(); img && !img->empty()) {
    // The first letter is the prefix listOf() gives: 'a' opens the male tab, anything else the
    // female one. With a photo, a3 and a7 listed, "a7.png" is found at i = 2 and chosen as
    // position 3. A name no longer in the list leaves nothing chosen.
    tab_ = (*img)[0] == 'a' ? "male" : "female";
    const auto& list = lists_[tab_];
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].avatar == *img) chosen_[tab_] = static_cast<int>(i) + 1;
  } else if (photo) {
    // With no stored image the photo counts as the current choice, and it is position 1 on both
    // tabs.
    chosen_["male"] = 1;
    chosen_["female"] = 1;
  }

  const auto& area = platform::Runtime::current().stage().content();
  frameW_ = std::min(657.0, 0.98 * area.width);
  frameH_ = 0.68 * area.height;
  auto me = std::static_pointer_cast<popup_select_avatar>(shared_from_this());
  comm::utils::DialogCloseAction onClose;
  if (options_.closeable)
    onClose = [this](const Ref<comm::utils::DialogFrame>&) {
      close();
      return true;
    };
  comm::utils::buildDialogBg(me, frameW_, frameH_, options_.closeable, onClose, "common", "blue", 0.92);
  if (auto title = display::newImage(me, "res2/avatars/choose_avatar.png", kRes)) {
    title->name = "chooseAvatarTitle";
    title->y = -frameH_ / 2 - 6;
  }

  TabsToggleSwitchOptions t;
  t.width = 280;
  t.height = 80;
  t.initialState = tab_ == "male" ? 1 : 2;
  t.onToggle = [this](bool first) { showTab(first ? "male" : "female"); };
  tabs_ = TabsToggleSwitch::create(t);
  if (tabs_) {
    display::place(tabs_, me);
    tabs_->y = -frameH_ / 2 + 90;
  }
  // Must be set before updateAvatarGrid(), which derives the height of the scroll area from it.
  gridTop_ = -frameH_ / 2 + 150;
  gridHolder_ = display::newGroup(me);

  display::TextOptions label;
  label.text = "حفظ";
  label.font = app_consts::bold;
  label.fontSize = 56;
  label.align = platform::TextAlign::Center;
  saveText_ = display::newText(label);
  PopupButtonOptions b;
  b.parent = me;
  b.width = kSaveWidth;
  b.color = "green";
  b.iconGroup = saveText_;
  b.onTap = [this](const platform::TapEvent&) {
    save();
    return true;
  };
  saveButton_ = PopupButton::create(b);
  if (saveButton_) {
    saveButton_->name = "save";
    saveButton_->y = frameH_ / 2 + 20 + saveButton_->getHeight() / 2;
  }
  setSaveEnabled(false);
  updateAvatarGrid();

  comm::utils::ShowPopupOptions show;
  show.y = 0.45 * area.height;
  // The callback is copied into the lambda, so running it does not touch this object.
  show.onTotallyClosed = [cb = options_.onTotallyClosed] {
    if (cb) cb();
  };
  comm::utils::showPopup(me, std::move(show));
}

void popup_select_avatar::showTab(const std::string& gender) {
  if (gender == tab_) return;
  tab_ = gender;
  updateAvatarGrid();
}

void popup_select_avatar::updateAvatarGrid() {
  // The old handles go together with the old display objects, so that setSelected() cannot reach a
  // cell of the previous tab.
  if (glow_) glow_->removeSelf();
  glow_.reset();
  cells_.clear();
  while (!gridHolder_->children().empty()) gridHolder_->children().back()->removeSelf();

  platform::ScrollViewOptions o;
  o.width = frameW_ - 60;
  // Reaches from gridTop_ to 30 above the frame's bottom edge: for a frame 800 high, gridTop_ is
  // -250 and the height 620, ending at 370.
  o.height = frameH_ / 2 - 30 - gridTop_;
  o.left = -o.width / 2;
  o.top = gridTop_;
  o.hideBackground = true;
  o.hideScrollBar = true;
  o.horizontalScrollDisabled = true;
  auto scroll = display::newScrollView(gridHolder_, o);
  scroll_ = scroll;
  cellsGroup_ = scroll->content();
  auto shadow = display::newRect(gridHolder_, 0, o.top + o.height - 3, o.width, 6);
  shadow->setFillColor(0, 0, 0, 0.12);

  glow_ = display::newImage(cellsGroup_, "res/ui2/popup/level_completed/levelcomplete_glow.png", kRes, 2 * kCell,
                            2 * kCell);
  if (glow_) {
    glow_->setFillColor(1, 0.9, 0.2);
    glow_->alpha = 0;
    platform::tweenTo(glow_, {prop::rotation(360)}, 11000).relative().repeat(-1);
  }

  const auto& list = lists_[tab_];
  const double rowWidth = (kPerRow - 1) * kPitch;
  // Centres the four columns. In a scroll area 597 wide the row spans 444 between outer centres,
  // so x0 is 76.5; position 6 (i = 5) lands in the second column of the second row, at x 224.5, y
  // 222.
  const double x0 = (o.width - rowWidth) / 2;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Cell c;
    c.group = display::newGroup(cellsGroup_);
    const int position = static_cast<int>(i) + 1;
    c.group->name = "avatar:" + std::to_string(position);
    c.group->x = x0 + static_cast<double>(i % kPerRow) * kPitch;
    c.group->y = kPitch / 2 + static_cast<double>(i / kPerRow) * kPitch;
    c.avatar = display::newImage(c.group, list[i].picture.filename, list[i].picture.baseDirectory, 0.85 * kCell,
                                 0.85 * kCell);
    if (c.avatar) c.avatar->setMask("res2/friends/friend_avatar_mask.png", kRes);
    c.white = display::newImage(c.group, "res2/avatars/frame_white_choose_avatar.png", kRes, kCell, kCell);
    c.gold = display::newImage(c.group, "res2/avatars/frame_gold_choose_avatar.png", kRes, kCell, kCell);
    if (c.gold) c.gold->isVisible = false;
    // A cell without pictures can still be chosen.
    auto area = display::newRect(c.group, 0, 0, kCell, kCell);
    area->alpha = 0;
    area->isHitTestable = true;
    c.group->addTapListener([this, position](const platform::TapEvent&) {
      selectAvatar(position);
      return true;
    });
    cells_.push_back(c);
  }
  if (glow_) glow_->toBack();
  // Shows the choice remembered for this tab. selectAvatar() would not do here, as it returns
  // early when the position is already the chosen one.
  if (auto mine = choiceOf(tab_); mine && *mine <= static_cast<int>(cells_.size())) setSelected(*mine, true);
  // Quick tab changes leave one pending timer, and it reads tab_ when it fires, so the button
  // follows the tab then in view.
  saveTimer_.cancel();
  saveTimer_ = platform::after(*this, 10, [this] { setSaveEnabled(choiceOf(tab_).has_value()); });
}

// Changes only the look of a cell; chosen_ and the save state are the caller's job. Positions
// outside the grid are ignored, and pictures that are missing are skipped one by one.
void popup_select_avatar::setSelected(int position, bool on) {
  if (position < 1 || position > static_cast<int>(cells_.size())) return;
  const Cell& c = cells_[position - 1];
  if (c.white) c.white->isVisible = !on;
  if (c.gold) c.gold->isVisible = on;
  if (c.avatar) platform::tweenTo(c.avatar, {prop::xScale(on ? 1.1 : 1), prop::yScale(on ? 1.1 : 1)}, 200);
  platform::tweenTo(c.group, {prop::xScale(on ? 1.08 : 1), prop::yScale(on ? 1.08 : 1)}, 200);
  if (!glow_) return;
  if (on) {
    glow_->x = c.group->x;
    glow_->y = c.group->y;
    glow_->alpha = 0.6;
    glow_->xScale = glow_->yScale = 0.5;
    platform::tweenTo(glow_, {prop::xScale(1), prop::yScale(1)}, 300).ease(comm::utils::inOutCubicOvershoot2);
  } else {
    platform::tweenTo(glow_, {prop::xScale(0.2), prop::yScale(0.2)}, 200);
  }
}

void popup_select_avatar::selectAvatar(int position) {
  // A second tap on the chosen cell does nothing, not even a sound.
  if (choiceOf(tab_) == position) return;
  if (position < 1 || position > static_cast<int>(cells_.size())) return;
  Sounds::play(Sounds::tap);
  // The old cell is switched off before the new one is switched on, because both calls animate the
  // one shared glow and the later call has to be the one that moves and grows it.
  if (auto previous = choiceOf(tab_)) setSelected(*previous, false);
  chosen_[tab_] = position;
  setSelected(position, true);
  setSaveEnabled(true);
}

// The button still takes taps while disabled; only the flag and the text colour change, and save()
// answers such a tap with a toast.
void popup_select_avatar::setSaveEnabled(bool on) {
  saveEnabled_ = on;
  if (saveText_) {
    if (on) saveText_->setFillColor(1, 1, 1);
    else saveText_->setFillColor(0.09, 0.33, 0.12);
  }
}

void popup_select_avatar::save() {
  if (!saveEnabled_) {
    Toast::show("رجاء إختر شخصية");
    return;
  }
  const auto mine = choiceOf(tab_);
  const auto& list = lists_[tab_];
  // Just after a tab change the flag may still be that of the previous tab, so the choice is
  // checked again here. closing_ stops a second tap from saving twice during the closing.
  if (!mine || *mine > static_cast<int>(list.size()) || closing_) return;
  CurrentUserData::setImage(list[*mine - 1].avatar);  // none: the own photo
  // Runs after the image is stored, so the callback can already read the new one. The position it
  // gets counts the photo entry.
  if (options_.onConfirm) options_.onConfirm(tab_, *mine);
  close();
}

void popup_select_avatar::close() {
  if (closing_) return;
  if (auto p = getPopup()) {
    // Set only when there is a popup to close, so a call made without one does not block a later
    // close.
    closing_ = true;
    p->close();
  }
}

void popup_select_avatar::destroy() {
  if (glow_) glow_->removeSelf();
  glow_.reset();
  // The timer's function uses this object, so it is cancelled before the base class tears down.
  saveTimer_.cancel();
  PopupContent::destroy();
}
