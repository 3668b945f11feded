/*
 * Builds the purchase, rating, share and sign-in dialogs and pays the coins they promise. Rating
 * and share rewards go through payLater, which saves an entry in the due store and starts a timer;
 * payDue then credits the entry through the coin ledger and removes it, called by that timer or by
 * creditDueRewards at the next start. The sign-in reward skips this path and is credited once the
 * profile popup has closed. An entry's key also forms its ledger id, so the order of writes in
 * payDue is what keeps a reward from being paid twice. The profile popup must be installed through
 * setProfilePopup before signIn can do more than log.
 */
#include "economy/add_coins.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "account/current_user.hpp"
#include "economy/aches.hpp"
#include "economy/coins_manager.hpp"
#include "economy/iap.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/helpers/comm_utils_files.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/stored_value.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"
#include "platform/native/share.hpp"
#include "services/ads.hpp"
#include "services/share_dialog.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/toast.hpp"
#include "ui/share/comm_utils_share.hpp"

namespace AddCoins {

using platform::Json;
using platform::Ref;

namespace {

// timeToWheelVideo reads this text back through date::parse, so a changed format must stay
// readable there.
constexpr const char* kFormat = "%F-%T";
// No reward of the game comes near this; a stored one beyond it is not paid.
constexpr std::int64_t kMaxDueCoins = 100000;
constexpr double kDialogWidth = 670;
constexpr double kRowsTop = 170, kRowStep = 132, kBestDealDrop = 16, kBestDealTagY = 40;
constexpr double kPriceButtonHeight = 100;  // leaves room for the best deal's tag under it
constexpr const char* kShareIcon = "share_icon.png";
constexpr const char* kBackId = "buyDialog";
// A row's icon group stands at -0.25 W: the picture left of its centre, the count right of it.
constexpr double kPrayScale = 0.6;  // clear of the text's last line and of the buttons
constexpr double kRateTextSize = 32, kSignInTitleSize = 50, kSignInTextSize = 32, kRateButtonWidth = 250;
// Offsets inside the icon group, whose centre is at -0.25 * 670 = -167.5: a count of full width
// ends at -35 + 125 = 90, which is -77.5 in the row, left of the price button.
constexpr double kIconDx = 75, kCountLeft = -35, kCountWidth = 125;

void log(const std::string& line) { platform::console::print("AddCoins: " + line); }

struct State {
  ProfilePopup profile;
  // Restarts at 1 with each run, which is why payLater also puts the wall-clock second into the
  // key.
  int nextDue = 1;
};
State& state() {
  static State s;
  return s;
}

// A member that is not a boolean, a number included, gives the fallback.
bool flag(std::string_view member, bool fallback) {
  const Json v = app_configuration::get(member);
  return v.is_boolean() ? v.get<bool>() : fallback;
}
std::string text(std::string_view member, const std::string& fallback = "") {
  const Json v = app_configuration::get(member);
  return v.is_string() ? v.get<std::string>() : fallback;
}
int setting(const char* key) { return int(app_settings::getInt(key)); }

platform::Ref<platform::Text> label(const Ref<platform::Group>& parent, const std::string& s, const char* font,
                                    double size, std::string_view color) {
  return popup::centredText(parent, s, font, size, color);
}

std::shared_ptr<comm_datasaver> due() { return comm_datasaver::create(kDueStore); }

// A due reward's id in the coin ledger.
constexpr std::string_view kLedgerPrefix = "due:";
// The key "rate:1:1700000000" becomes "due:rate:1:1700000000"; creditDueRewards cuts the prefix
// off again to find the entry.
std::string ledgerId(const std::string& key) { return std::string(kLedgerPrefix) + key; }

// Settles one entry of the due store. It can be called twice for the same key, by the timer and by
// creditDueRewards, and the second call ends at the missing entry.
void payDue(const std::string& key) {
  auto store = due();
  const Json* entry = store->peek(key);
  if (!entry) return;  // paid already (at a start, or by an earlier timer)
  if (!entry->is_object()) {
    storedValue::report(*entry, key, "a record", "no reward", {"AddCoins", kDueStore});
    store->set(key, nullptr);
    store->save();
    return;
  }
  const storedValue::Where where{"AddCoins", kDueStore};
  // An amount read as 0 pays nothing, but its entry is still removed below, so a bad record does
  // not come back at each start.
  const int coins = int(storedValue::integer(storedValue::at(*entry, "coins"), key + ".coins", 0, 0, kMaxDueCoins, where));
  const std::string kind = storedValue::text(storedValue::at(*entry, "kind"), key + ".kind", "", where);
  // The coins and the reward's id in one write of the coin stores; the reward leaves the
  // due list after that, and its id leaves the ledger once the due list is on disk. A kill or
  // a failed write anywhere in between finds the id at the next start and pays nothing more.
  const std::string id = ledgerId(key);
  // credit returns false when the ledger already holds the id. That is the case of a run that
  // stopped after the coins were written: nothing is added now, and the entry is only cleared
  // away.
  const bool paid = coins > 0 && coinsManager::credit(id, Json{{"coins", coins}});
  // Covers the plain and the masked coin store. If either write failed, the entry must remain,
  // because the ledger read at the next start decides whether the coins are still owed.
  if (paid && !coinsManager::lastWriteOk()) {
    log("the " + kind + " reward could not be stored as paid; it stays due");
    return;
  }
  store->set(key, nullptr);
  // The id may go only after the save succeeded. Were it dropped while the entry is still on disk,
  // the next start would find the entry without its id and pay again.
  if (store->save()) coinsManager::forgetCredit(id);
  if (paid) log("paid the " + kind + " reward of " + std::to_string(coins) + " coins");
}

// The picture shared to Instagram and Twitter, copied once from the game's resources.
comm::utils::CopyResult copyShareIcon() {
  return comm::utils::copyFile("share_icon.png.txt", platform::files::Dir::Resource, kShareIcon,
                               platform::files::Dir::Documents, false);
}

void shareTo(const std::string& network) {
  auto& share = platform::native::get<platform::native::Share>();
  const std::string link = text(app_configuration::fbApplink);
  const std::optional<platform::native::FileRef> icon =
      platform::native::FileRef{kShareIcon, platform::files::Dir::Documents};
  // The outcome only reaches the console; the reward is scheduled when the network is picked,
  // before this runs.
  auto done = [network](const Json& r) {
    if (r.is_object() && r.value("isError", false)) log("sharing to " + network + " did not work");
  };
  if (network == "instagram") return share.shareToApp(network, "", icon, done);
  if (network == "twitter") {
    const std::string tw = text(app_configuration::twitterShareLink, "xxx");
    // "xxx" stands for no configured text and gives the invitation with hashtags, link and
    // picture. "default" gives the bare link, and other text is shared as it is, without the link
    // or the picture.
    if (tw == "xxx") {
      const std::string base = "إنضم الى " + text(app_configuration::shareHashTags);
      return share.shareToApp(network, base + " " + link, icon, done);
    }
    return share.shareToApp(network, tw == "default" ? link : tw, std::nullopt, done);
  }
  if (network == "other") return share.shareSheet(link, std::nullopt, done);
  share.shareToApp(network, link, std::nullopt, done);
}


// Runs when the profile popup has closed, however it was closed, so it first checks that somebody
// is signed in at all.
void afterProfile(std::optional<int> reward) {
  if (!isSignedIn()) return;
  PopupOptions o;
  o.width = 580;
  o.closeable = false;
  // Sizes at which title, text and button fit the popup's fixed height.
  o.titleSize = kSignInTitleSize;
  o.textFontSize = kSignInTextSize;
  // An unset signInAwarded differs from true and so counts as not yet awarded.
  if (app_settings::get(app_settings::newSignedUser) == true && app_settings::get(app_settings::signInAwarded) != true) {
    o.height = 380;
    o.title = "مبروك!";
    if (reward && *reward > 0) {
      o.text = "حصلت على " + coinsText(*reward) + "\nلا تنسى أن تدعو أصدقاءك للعبة!";
      o.sound = std::string(Sounds::tada);
      o.positiveText = "شكراً";
      coinsManager::update(Json{{"coins", *reward}});
    } else {
      o.text = "تم تسجيل الدخول!";
      o.positiveText = "رائع!";
    }
    // Set with or without a reward, so a later sign-in on this installation takes the welcome-back
    // branch.
    app_settings::set(app_settings::signInAwarded, true);
  } else {
    const auto& nameOf = state().profile.playerName;
    // The name hook can be missing even when the popup's open hook is installed; a missing hook
    // and an empty name both end in the guest's name.
    std::string name = nameOf ? nameOf() : "";
    if (name.empty()) name = "ضيف";
    o.height = 350;
    o.title = "تم تسجيل الدخول!";
    o.text = "أهلاً بعودتك \n" + name;
    o.sound = std::string(Sounds::star);
    o.positiveText = "رائع";
  }
  popup::show(o);
}

}  // namespace

// --- Where to get coins --------------------------------------------------------------------

bool offersBeatBuying(int offers, bool videoReady) { return offers > 2 || (offers > 1 && !videoReady); }

bool openGetHints() {
  platform::SceneOptions o;
  o.isModal = true;
  o.time = 0;
  o.params = Json{{"method", "all"}};
  return platform::Runtime::current().scenes().showOverlay(kGetHintsOverlay, o);
}

void go(const Ref<platform::Group>& group) {
  // The overlay is tried only when the offers win, and a failed opening falls through to the
  // purchase dialog, so a tap still leads somewhere. With 2 offers the overlay is tried only while
  // no video is ready; with 3 it is tried in either case.
  if (offersBeatBuying(HintUtils::countHintButtons(), comm_videoNetworks::isAvailable()) && openGetHints()) return;
  showBuyDialog(group);
}

// --- The purchase dialog -------------------------------------------------------------------

double dialogScale() {
  auto* rt = platform::Runtime::currentOrNull();
  const double w = rt ? rt->stage().content().width : 800;
  // A content width of 640 gives 0.4 + 0.48 = 0.88. The scale jumps at the limit: just under 720
  // it is about 0.94, from 720 on it is 1. Without a runtime the assumed 800 gives 1.
  return w < 720 ? 0.4 + 0.6 * w / 800 : 1;
}

// packIndex must be a valid index into iap::kPacks. showBuyDialog asks once for each row while
// building, so a store price that arrives later shows only when the dialog is next opened.
std::string priceText(int packIndex) {
  const iap::Pack& pack = iap::kPacks[packIndex];
  if (auto price = iap::getPrice(iap::productId(pack))) return *price;
  char buf[32];
  std::snprintf(buf, sizeof buf, "$ %.2f", pack.price);
  return buf;
}

void BuyDialog::close() {
  // The close icon, the back key and outside callers can all get here; a second call must not hand
  // the back key over again from members already moved out.
  if (closed_) return;
  closed_ = true;
  if (auto* rt = platform::Runtime::currentOrNull()) {
    auto& scenes = rt->scenes();
    if (scenes.onBackId == kBackId) {  // nobody took the key from the dialog meanwhile
      scenes.onBack = std::move(screenOnBack_);
      scenes.onBackId = std::move(screenOnBackId_);
    }
  }
  removeSelf();
}

Ref<BuyDialog> showBuyDialog(const Ref<platform::Group>& group) {
  auto& rt = platform::Runtime::current();
  const auto& area = rt.stage().content();
  auto d = std::make_shared<BuyDialog>();
  d->name = "buyDialog";
  platform::display::place(d, group);
  d->scale = dialogScale();
  d->width = kDialogWidth;
  d->dim = comm::utils::createBgOverlay(d, 0.3);
  // Only this inner group is scaled, so the dim overlay keeps its own size when the dialog shrinks
  // on a narrow screen.
  d->dialog = platform::display::newGroup(d);
  d->dialog->x = area.centerX();
  d->dialog->y = area.height / 6;
  // The handlers below are held by the dialog's own children and by the scenes; a strong reference
  // in them would keep the dialog alive after its removal.
  std::weak_ptr<BuyDialog> weak = d;

  const int rows = static_cast<int>(std::size(iap::kPacks));
  // Four packs give a height of 60 + 132 * 4 + 78 = 666, before scaling.
  const double W = kDialogWidth, H = 60 + kRowStep * rows + 78;
  auto frame = comm::utils::buildDialogBg(
      d->dialog, W, H, true,
      [weak](const auto&) {
        if (auto self = weak.lock()) self->close();
        return true;
      },
      "common", "blue");
  if (frame) {
    // Moves the frame down by half its height, so that the rows' y values count from its top edge.
    frame->y = H / 2;
    // On the header's band, where the dialogs put their title pictures.
    if (frame->head) popup::headerTitle(frame, "res/ui2/popup/purchase/purchase_text_arabic.png", 1, 0, "AddCoins");
  }

  double drop = 0;
  for (int i = 0; i < rows; ++i) {
    const iap::Pack& pack = iap::kPacks[i];
    const bool best = std::string_view(pack.size) == "big";
    // Never set back to 0, so the rows after the big pack move down too. Were it the third, it
    // would stand at 170 + 264 + 16 = 450 and the fourth row at 170 + 396 + 16 = 582.
    if (best) drop = kBestDealDrop;
    const double y = kRowsTop + kRowStep * i + drop;
    auto row = platform::display::newGroup(d->dialog);
    row->y = y;
    if (best) platform::display::newImage(row, "res/ui2/popup/purchase/bestdealbg.png", platform::files::Dir::Resource, W, 190);

    // The pack's icon and count.
    auto icon = platform::display::newGroup(row);
    icon->x = -0.25 * W;
    const std::string count = "+ " + std::to_string(pack.spins ? pack.spins : pack.coins);
    auto amount = label(icon, count, app_consts::numFont, 44, best ? colors::white : colors::textBlue);
    if (pack.spins) {
      if (auto img = platform::display::newImage(icon, "res/wheel/prize_spins.png", platform::files::Dir::Resource)) {
        img->xScale = img->yScale = 0.7;
        img->x = -kIconDx;
      }
    } else {
      if (auto glow = platform::display::newImage(icon, "res/ui2/popup/level_completed/levelcomplete_glow.png",
                                                  platform::files::Dir::Resource)) {
        glow->xScale = glow->yScale = 1.0 / 3;
        glow->x = -kIconDx;
        platform::tweenTo(glow, {platform::prop::rotation(360)}, 5000).repeat(0);
      }
      if (auto img = platform::display::newImage(icon, "res/ui2/popup/get_coins/icon_get_more_coins_noglow.png",
                                                 platform::files::Dir::Resource)) {
        img->xScale = img->yScale = 0.75;
        img->x = -kIconDx;
      }
    }
    // The count reads from the picture towards the price button and stops short of it.
    comm::utils::fixTextSize(amount, 44, kCountWidth, 60);
    // x is the text's centre, so half the width is added to keep the left edge at -35: a count 100
    // wide goes to 15. This has to follow fixTextSize, which can change the width.
    amount->x = kCountLeft + amount->width() / 2;

    // The price button.
    auto priceLabel = label(nullptr, priceText(i), app_consts::bold, 44, colors::white);
    comm::utils::fixTextSize(priceLabel, 44, 240, 70);
    auto labelGroup = platform::display::newGroup(nullptr);
    labelGroup->insert(priceLabel);
    PopupButtonOptions bo;
    bo.parent = row;
    bo.width = 300;
    bo.height = kPriceButtonHeight;
    bo.color = "green";
    bo.iconGroup = labelGroup;
    const std::string product = iap::productId(pack);
    bo.onTap = [product](const platform::TapEvent&) {
      const bool started = iap::purchase(product, [](const std::string&) { Sounds::play(Sounds::mthlReveal); });
      // The toast is kept for a device without a store; a purchase that fails to start while the
      // store is available shows nothing here.
      if (!started && !iap::isAvailable()) Toast::show(Toast::kNotOnThisDevice);
      return true;
    };
    if (auto button = PopupButton::create(bo)) {
      // substr(2) cuts the "+ " off the count, giving for example "pack:coins:100".
      button->name = std::string("pack:") + (pack.spins ? "spins:" : "coins:") + count.substr(2);
      button->x = 0.2 * W;
      if (best) {
        button->y = -14;
        // Under the button's face, inside the band.
        auto tag = label(row, "أفضل عرض", app_consts::bold, 26, "#935600");
        tag->x = button->x;
        tag->y = kBestDealTagY;
      }
    }
  }

  // Grows in.
  d->dialog->xScale = d->dialog->yScale = 0.02 * d->scale;
  platform::tweenTo(d->dialog, {platform::prop::xScale(d->scale), platform::prop::yScale(d->scale)}, 250)
      .ease(comm::utils::overShoot);
  Sounds::play(Sounds::dialogAppear);
  // The screen's handler and id must be saved before the lines below replace them; close puts both
  // back.
  d->screenOnBack_ = std::move(rt.scenes().onBack);
  d->screenOnBackId_ = rt.scenes().onBackId;
  rt.scenes().onBackId = kBackId;
  rt.scenes().onBack = [weak] {
    // The strong reference keeps the dialog alive to the end of this handler, since close removes
    // it from its parent and also replaces scenes.onBack, where this handler itself is stored.
    auto self = weak.lock();
    if (!self) return false;  // gone with its screen: the key goes on down the chain
    self->close();
    return true;
  };
  return d;
}

// --- Rewards -------------------------------------------------------------------------------

std::string coinsText(int amount) {
  return comm::utils::countToArabicString(amount, "قطعة ذهبية", "قطعتين ذهبيتين", "قطع ذهبية");
}

void showRate(std::optional<int> reward, bool direct) {
  if (direct) {
    if (setting(app_settings::rateTimes) == 0) comm::utils::showSystemRate();
    return;
  }
  const double beg = app_configuration::number(app_configuration::begLevel);
  // The reward has to be settled before useSystem is worked out, because a dialog that promises
  // coins does not use the system prompt. A begLevel of 1 permits the reward; from 2 on the
  // picture is added as well.
  if (beg == 0) reward.reset();
  if (reward && *reward <= 0) reward.reset();
  const bool useSystem =
      flag(app_configuration::rateFirstSys, true) && !reward && setting(app_settings::rateTimes) == 0;

  PopupOptions o;
  o.width = 700;
  o.height = 450;
  o.closeable = false;
  o.positiveText = "بالطبع💕";
  o.negativeText = "لاحقا 💔";
  o.buttonTxtSize = 50;
  o.buttonWidth = kRateButtonWidth;  // the labels' hearts inside the buttons
  o.textFontSize = kRateTextSize;  // two lines between the title and the picture
  if (reward) {
    o.title = "مساعدة مجانية";
    o.text = "هل تريد الحصول على " + coinsText(*reward) + " مقابل تقييم اللعبة ب 5 نجوم\n";
  } else {
    o.title = "تقييم اللعبة";
    o.text = text(app_configuration::rateText, "إذا أحببت اللعبة رجاءً قيّمها ب 5 نجوم\nولك جزيل الشكر\n");
  }
  if (beg >= 2) {
    auto content = platform::display::newGroup(nullptr);
    if (auto pray = platform::display::newImage(content, "res/ui2/pray5.png", platform::files::Dir::Resource)) {
      pray->name = "pray";
      pray->y = 65;
      pray->xScale = 0.1 * kPrayScale;
      pray->yScale = 0.5 * kPrayScale;
      pray->alpha = 0;
      platform::tweenTo(pray, {platform::prop::xScale(kPrayScale), platform::prop::yScale(kPrayScale),
                               platform::prop::alpha(1)},
                        400)
          .delay(500)
          .ease(comm::utils::overShoot);
    }
    o.contentGroup = content;
  }
  o.onComplete = [reward, useSystem](const std::string& id, const platform::TapEvent&) {
    // Counts each answer, the negative one included, while rateTimes counts positive answers.
    app_settings::inc(app_settings::rateSuggested);
    if (id != "positive") return;
    comm::utils::showRater(useSystem);
    // Must be read before the increment below: the first positive answer finds 0 and pays, the
    // next one finds 1 and does not.
    if (reward && setting(app_settings::rateTimes) == 0) payLater("rate", *reward, kRateRewardDelayMs);
    app_settings::inc(app_settings::rateTimes);
  };
  popup::show(o);
}

Ref<shareDialog::Dialog> showShareDialog(const Ref<platform::Group>& parent, bool forCoins,
                                         Ref<platform::DisplayObject> dim, std::function<void()> onClosed) {
  // Copied on opening so that the picture is normally in place when a network is picked. The
  // handler below tries again and waits 100 ms instead of 10 if the file was made only then.
  copyShareIcon();
  shareDialog::Options o;
  o.parent = parent;
  o.title = "أنشر اللعبة";
  o.title2 = forCoins ? "وأحصل على قطع ذهبية" : "وتحدى أصحابك !";
  o.inRow = true;
  o.overlay = std::move(dim);
  if (forCoins && flag(app_configuration::fbNoInc, true)) o.blockedNetworks.push_back("facebook");
  o.onComplete = [forCoins](const Ref<shareDialog::Dialog>&, const std::string& network) {
    const bool madeNow = copyShareIcon() == comm::utils::CopyResult::SUCCESS;
    const platform::Ms wait = madeNow ? 100 : 10;
    platform::Runtime::current().timers().after(wait, [network] { shareTo(network); });
    // Only shares from the coin version of the dialog are counted here, so sharing without coins
    // first does not use up the reward.
    if (forCoins && setting(app_settings::shareTimes) == 0) {
      app_settings::inc(app_settings::shareTimes);
      const int award = static_cast<int>(app_configuration::number(app_configuration::socialHintAward));
      // Counted from the pick, so the wait before sharing is added: 10 + 9000 = 9010 ms, or 9100
      // ms when the picture has just been copied.
      payLater("share", award, wait + kShareRewardDelayMs);
    }
  };
  if (onClosed) o.onClosed = [onClosed](const Ref<shareDialog::Dialog>&) { onClosed(); };
  return shareDialog::newDialog(std::move(o));
}

void setProfilePopup(ProfilePopup popup) { state().profile = std::move(popup); }

bool showProfilePopup(std::function<void()> onClosed) {
  const auto& open = state().profile.open;
  if (!open) return false;
  // An empty callback is replaced by one that does nothing, so the popup can call what it is given
  // without a check.
  open(onClosed ? std::move(onClosed) : [] {});
  return true;
}

void signIn(std::optional<int> reward) {
  const auto& open = state().profile.open;
  if (!open) {
    log("no profile popup to sign in with");
    return;
  }
  open([reward] { afterProfile(reward); });
}

// Saves the entry before starting the timer, so a game stopped during the wait still finds it at
// the next start. The amount must stay within kMaxDueCoins, the limit payDue applies when reading
// it back.
void payLater(const std::string& kind, int coins, platform::Ms delay) {
  if (coins <= 0) return;
  auto store = due();
  // A key no reward of an earlier run had: not due, and not in the ledger.
  const std::string second = std::to_string(static_cast<long long>(platform::Runtime::current().clock().wallUnixSeconds()));
  std::string key;
  // Each pass raises nextDue, so the loop moves on to a free key. The ledger matters as much as
  // the store: if "rate:1:S" were still listed there, credit would refuse the new reward as
  // already made, so it becomes "rate:2:S".
  do {
    key = kind + ":" + std::to_string(state().nextDue++) + ":" + second;
  } while (store->has(key) || coinsManager::wasCredited(ledgerId(key)));
  store->set(key, Json{{"kind", kind}, {"coins", coins}});
  store->save();
  platform::Runtime::current().timers().after(delay, [key] { payDue(key); });
}

void creditDueRewards() {
  // A copy, because payDue removes entries from the store while the loop below walks through them.
  const Json doc = due()->document();
  // Ids of rewards no longer due: their removal reached the disk, but the ledger's did not.
  for (const auto& id : coinsManager::ledger()) {
    // Only ids that begin with "due:" are looked at, as the ledger is shared with other credits.
    // ledger() returns its own list, so forgetting an id does not disturb the loop.
    if (id.rfind(kLedgerPrefix, 0) == 0 && !doc.contains(id.substr(kLedgerPrefix.size()))) coinsManager::forgetCredit(id);
  }
  // Pays without regard to any wait, so a timer still running for one of these keys later finds no
  // entry and does nothing.
  for (auto it = doc.begin(); it != doc.end(); ++it) payDue(it.key());
}

// --- The wheel's video spin ------------------------------------------------------------------

void recordWheelVideo() { app_settings::set(app_settings::wheelLastVid, NetworkClock::localTime().fmt(kFormat)); }

std::optional<date> timeToWheelVideo() {
  if (!NetworkClock::isSynced()) return std::nullopt;
  const date now = NetworkClock::localTime();
  // The zero span that stands for no wait; an empty optional means instead that the time is not
  // yet known.
  const date none = date::diff(now, now);
  const Json last = app_settings::get(app_settings::wheelLastVid);
  if (!last.is_string()) return none;  // 0: never recorded
  const auto when = date::parse(last.get<std::string>());
  if (!when) {
    log("wheelLastVid \"" + last.get<std::string>() + "\" does not read; no wait");
    return none;
  }
  const double spanHours = app_configuration::number(app_configuration::wheelVideoSpan);
  date elapsed = date::diff(now, *when);
  // Must come before the comparison below. With 15:00 recorded and 14:00 now, the elapsed -1 h
  // would otherwise turn a 2 h cool-down into a 3 h wait.
  if (elapsed.spanseconds() < 0) {
    log("the last wheel video lies after now (the clock moved back); counted from now");
    // Stored so that later calls count from this moment; with the old time kept, each call before
    // 15:00 would start the full cool-down afresh.
    app_settings::set(app_settings::wheelLastVid, now.fmt(kFormat));
    elapsed = none;
  }
  if (elapsed.spanhours() >= spanHours) return none;
  // Half an hour into a 2 h cool-down this gives 0.5 - 2 = -1.5 h, so the caller waits 5400 s.
  return elapsed.addhours(-spanHours);
}

bool isSignedIn() {
  const std::string id = CurrentUserData::getId();
  return !id.empty() && id != CurrentUserData::kLocalId;
}

// Drops the installed profile hooks as well and restarts the key counter; saved rewards and
// running timers are not touched here.
void resetForTests() { state() = State{}; }
PV_TEST_RESET(resetForTests)

}  // namespace AddCoins
