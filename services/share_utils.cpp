/*
 * Shares a card to a network as a picture with text or as a link to an uploaded picture.
 * shareContent takes the cooldown, draws by chance whether this share uses a link, and picks a
 * route. The routes run through timers and backend callbacks, passing one shared Flow along; a
 * failing link step falls back to the plain share. The picture path, the link and the cooldown
 * live in the caller's ShareState, so a later share of the same card can reuse them until
 * cleanShareContent clears them. Each route ends in plainShare or shareLink, which call finish.
 */
#include "services/share_utils.hpp"

#include <cstdio>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/time/date.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/share.hpp"
#include "platform/render/capture.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "services/analytics.hpp"
#include "ui/dialogs/popup.hpp"

using platform::Json;
using platform::Ref;
namespace files = platform::files;
namespace native = platform::native;

namespace ShareUtils {

namespace {

// A file of this size or smaller counts as a failed capture; see passesSizeTest.
constexpr std::uint64_t kMinPictureBytes = 10000;
// The wait between changing the card (mark added, objects hidden) and taking its picture.
constexpr platform::Ms kCaptureDelayMs = 30;
constexpr platform::Ms kOldCaptureDelayMs = 28;
constexpr platform::Ms kPlainShareDelayMs = 50;
constexpr const char* kAppName = "بيلور فانسك";
// 26 + 26 + 10 = 62 characters; randomChars draws an index below 62, so the two must change
// together.
constexpr const char* kRandomChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Either function in it may be empty; the routes check before calling and then share without a
// link.
Backend& backend() {
  static Backend b;
  return b;
}
PV_TEST_RESET([] { backend() = Backend{}; })

std::string text(const Json& data, const char* key) {
  // A missing key, or a value that is neither text nor number, gives "", so the callers build
  // their texts without checks. Fractions are cut: 3.7 becomes "3".
  if (!data.is_object() || !data.contains(key)) return "";
  const Json& v = data[key];
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) return std::to_string(static_cast<long long>(v.get<double>()));
  return "";
}

std::string randomChars(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kRandomChars[platform::random().below(62)];
  return s;
}

// Local time down to the second, with a two-digit year. Only the year is padded, so the text does
// not sort by time.
std::string stamp() {
  const date now;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d_%d_%d_%d_%d_%d", now.getyear() % 100, now.getmonth(), now.getday(),
                now.gethours(), now.getminutes(), now.getseconds());
  return buf;
}

// Ties a share type to its fixed file name in the documents folder and to the name the upload
// gets. Each capture of a type replaces the file of the one before.
struct TypeFiles {
  const char* type;
  const char* file;
  const char* imageType;
};
constexpr TypeFiles kFiles[] = {{SHARE_TYPES::DEFEAT_FRIEND, "vic.jpg", "defeatFriend"},
                                {SHARE_TYPES::REVEAL_SECRET, "secret.jpg", "revealSecret"},
                                {SHARE_TYPES::ISLAND_COMPLETE, "postCard.jpg", "islandComplete"}};
// Null for a type without a row; such a type gets no new picture and no upload.
const TypeFiles* filesOf(const std::string& type) {
  for (const auto& f : kFiles)
    if (type == f.type) return &f;
  return nullptr;
}

// One flow of shareContent: the options and what it made so far.
struct Flow {
  // Owns the options for the whole flow, since shareContent returns long before the last callback
  // runs.
  Options o;
  std::string cardText;
  // Drawn once in shareContent and kept, so all steps follow the same decision.
  bool withLink = false;
  bool ended = false;
  bool old = false;  // the older flow (shareUtilsUseOld)
};
using FlowRef = std::shared_ptr<Flow>;

// Dereferences the owner without a check; shareContent has already refused options without one.
void later(const FlowRef& f, platform::Ms ms, std::function<void()> fn) {
  platform::after(*f->o.owner, ms, std::move(fn));
}

// Ends the flow once: tells the cooldown and then the caller, with the link or with nothing. The
// handler is checked because cleanShareContent may have dropped it while the flow was waiting.
void finish(const FlowRef& f, const std::optional<std::string>& link) {
  if (f->ended) return;
  f->ended = true;
  if (f->o.parent->handler) f->o.parent->handler->finish();
  if (f->o.onComplete) f->o.onComplete(link);
}

// Without a caller's callback an empty reply is passed on, not a wrapper around an empty function,
// which would throw when called.
native::Reply replyOf(const FlowRef& f) {
  if (!f->o.onShared) return nullptr;
  return [cb = f->o.onShared](const Json& r) { cb(r); };
}

// Shares what the card's state holds at this moment: with a path in shareImagePath the picture
// goes along, with an empty one only the text. The routes therefore set or clear the path before
// they come here.
void plainShare(const FlowRef& f) {
  auto& sharer = native::get<native::Share>();
  const std::string& path = f->o.parent->shareImagePath;
  std::optional<native::FileRef> image;
  if (!path.empty()) image = native::FileRef{path, files::Dir::Documents};
  const Json tags = app_configuration::get(app_configuration::shareHashTags);
  // The line break is added even when no hashtags are configured.
  const std::string words = f->cardText + "\n" + (tags.is_string() ? tags.get<std::string>() : std::string());
  if (f->o.network == "other") {
    if (f->old) sharer.shareSheet(std::nullopt, image, replyOf(f));  // the older flow opens the sheet even empty
    else if (!image) platform::console::print("SHARE FAILED: The 'other' network requires an image to share.");
    else sharer.shareSheet(std::nullopt, image, replyOf(f));
  } else {
    sharer.shareToApp(f->o.network, words, image, replyOf(f));
  }
  // Reached on every branch, also when the sheet was not opened. Completion tells that the flow
  // ended, not that the player shared; the app's answer comes through onShared.
  finish(f, std::nullopt);
}

// Sends the link alone, without the picture or the card's text; those went into the link request.
void shareLink(const FlowRef& f, const std::string& link) {
  auto& sharer = native::get<native::Share>();
  if (f->o.network == "other") sharer.shareSheet(link, std::nullopt, replyOf(f));
  else sharer.shareToApp(f->o.network, link, std::nullopt, replyOf(f));
  finish(f, link);
}

// The brand mark put into the container for the picture: the logo on island cards, the tag
// on the others (none on WhatsApp).
Ref<platform::DisplayObject> addMark(const FlowRef& f) {
  const auto& c = f->o.container;
  // The bounds are divided by the scale to get the height in the container's own units, in which
  // children are placed: 300 on screen at scale 0.5 is 600. The small minimum keeps a zero scale
  // from dividing by zero.
  const double h = c->contentBounds().height() / std::max(1e-9, c->yScale);
  if (f->o.shareType == SHARE_TYPES::ISLAND_COMPLETE) {
    auto logo = platform::display::newImage(c, "res/ui2/popup/full_logo.png", files::Dir::Resource);
    if (!logo) return nullptr;
    logo->xScale = logo->yScale = 0.75;
    logo->x = 0;
    const Json& y = f->o.data.is_object() ? f->o.data.value("iconsY", Json()) : Json();
    // iconsY is the height of the card's icon row, filled in by obtainPicture. A row at 150 puts
    // the logo at 162; without it the logo stands at 0.4 of the height below the centre.
    logo->y = y.is_number() ? y.get<double>() + 12 : 0.4 * h;
    return logo;
  }
  if (f->o.network == "whatsapp") return nullptr;
  auto tag = popup::centredText(c, "#" + std::string(kAppName), app_consts::bold, 52, colors::ultraDarkYellow);
  // Along the card's top edge, clear of what the card shows under it.
  tag->y = -0.5 * h + 0.5 * tag->height() + 16;
  return tag;
}

// Captures the container at dlgImgSize into the type's file; answers the path or nothing.
void capture(const FlowRef& f, std::function<void(std::optional<std::string>)> done) {
  const TypeFiles* tf = filesOf(f->o.shareType);
  if (!f->o.container || !tf) return done(std::nullopt);
  // The mark and the hiding change the live card, so both are undone once the picture is taken.
  auto mark = addMark(f);
  std::vector<std::pair<Ref<platform::DisplayObject>, bool>> hidden;
  for (const auto& o : f->o.toHide)
    if (o) {
      // The earlier visibility is kept, so an object that was already hidden stays hidden
      // afterwards.
      hidden.emplace_back(o, o->isVisible);
      o->isVisible = false;
    }
  later(f, f->old ? kOldCaptureDelayMs : kCaptureDelayMs, [f, mark, hidden, tf, done] {
    const auto b = f->o.container->contentBounds();
    const double side = std::max(1.0, app_configuration::number(app_configuration::dlgImgSize));
    platform::render::SaveOptions so;
    so.format = platform::render::ImageFormat::Jpeg;
    so.quality = app_configuration::number(app_configuration::dlgImgQuality);
    // The smaller ratio keeps the whole card within the square: at side 400 a card of 800 x 500
    // gets min(0.5, 0.8) = 0.5, a picture of 400 x 250. The lower limits of 1 prevent a zero scale
    // and a division by zero.
    so.pixelScale = std::min(side / std::max(1.0, b.width()), side / std::max(1.0, b.height()));
    // A picture of an earlier card must not pass for this one.
    if (files::exists(tf->file, files::Dir::Documents)) files::remove(tf->file, files::Dir::Documents);
    const bool saved = platform::render::saveObject(*f->o.container, tf->file, files::Dir::Documents, so);
    // The card is restored before done runs, because done may start sharing at once.
    for (const auto& [o, v] : hidden) o->isVisible = v;
    if (mark) mark->removeSelf();
    // A save that reports success still has to pass the size test.
    done(saved && passesSizeTest(tf->file) ? std::optional<std::string>(tf->file) : std::nullopt);
  });
}

// Uses the picture the state already holds when its file still passes the size test, and captures
// otherwise. With a held picture done runs at once, before this returns.
void obtainPicture(const FlowRef& f, std::function<void(std::optional<std::string>)> done) {
  const std::string& held = f->o.parent->shareImagePath;
  if (!held.empty() && passesSizeTest(held)) return done(held);
  // A caller's own iconsY wins; otherwise the position is read from the child named iconsGroup. It
  // must be known before capture, where addMark uses it.
  if (f->o.container && f->o.data.is_object() && !f->o.data.contains("iconsY")) {
    for (const auto& child : f->o.container->children())
      if (child && child->name == "iconsGroup") f->o.data["iconsY"] = child->y;
  }
  capture(f, std::move(done));
}

// Picture, upload, link, share, each step started by the answer of the one before. On failure the
// reason is printed and plainShare takes over, with the picture if the state holds one.
void linkRoute(const FlowRef& f) {
  auto fail = [f](const std::string& reason) {
    platform::console::print("SHARE ERROR (falling back to normal share): " + reason);
    plainShare(f);
  };
  obtainPicture(f, [f, fail](std::optional<std::string> path) {
    if (!path) return fail("Failed to save share card image.");
    f->o.parent->shareImagePath = *path;
    if (f->o.onImageReady) f->o.onImageReady(*path);
    // Computed once and captured by the callbacks: the path has a random tail, so a second call
    // would give the link another path than the upload got.
    const auto linkPathOf = linkPath(f->o.shareType, f->o.data);
    const TypeFiles* tf = filesOf(f->o.shareType);
    const Backend& b = backend();
    if (!b.upload || !tf) return fail("Failed to upload image.");
    b.upload(tf->imageType, *path, linkPathOf.value_or(""), f->o.owner->bind([f, fail, linkPathOf](std::optional<std::string> address) {
      if (!address || address->empty()) return fail("Failed to upload image.");
      // Fetched again because setBackend may have replaced the functions while the upload ran.
      const Backend& b2 = backend();
      if (!linkPathOf || !b2.buildLink) return fail("Failed to build dynamic link.");
      LinkRequest req;
      req.path = *linkPathOf;
      req.title = f->cardText;
      req.description = std::string("في لعبة ") + kAppName;
      req.imageUrl = *address;
      const Json page = app_configuration::get(app_configuration::DlgPreviewPage);
      req.fallbackUrl = page.is_string() ? page.get<std::string>() : "";
      req.name = linkName(f->o.shareType, f->o.data);
      b2.buildLink(req, f->o.owner->bind([f, fail](std::optional<std::string> link) {
        if (!link || link->empty()) return fail("Failed to build dynamic link.");
        // Kept with the card, so its next share that draws a link skips the capture and the
        // upload.
        f->o.parent->shareDynamicLink = *link;
        const Json d = app_configuration::get(app_configuration::dlgImgShareDelay);
        const platform::Ms delay = d.is_number() && d.get<double>() > 0 ? static_cast<platform::Ms>(d.get<double>()) : 1;
        later(f, delay, [f, l = *link] { shareLink(f, l); });
      }));
    }));
  });
}

void pictureRoute(const FlowRef& f) {
  obtainPicture(f, [f](std::optional<std::string> path) {
    if (!path) {
      platform::console::print("SHARE ERROR (image generation failed, will share text only): Failed to save share card image.");
      // With the path cleared, plainShare sends the text alone; for "other" the sheet then stays
      // closed.
      f->o.parent->shareImagePath.clear();
      return plainShare(f);
    }
    f->o.parent->shareImagePath = *path;
    if (f->o.onImageReady) f->o.onImageReady(*path);
    later(f, kPlainShareDelayMs, [f] { plainShare(f); });
  });
}

// Any setting that is not a number above 0 gives 1 ms.
platform::Ms shareDelay() {
  const Json d = app_configuration::get(app_configuration::dlgImgShareDelay);
  return d.is_number() && d.get<double>() > 0 ? static_cast<platform::Ms>(d.get<double>()) : 1;
}

// The older flow: the picture first; without one the plain share at once; with one and a
// link drawn, the upload 15 ms later and the link 1 ms after it; every failure the plain share.
void oldRoute(const FlowRef& f) {
  obtainPicture(f, [f](std::optional<std::string> path) {
    // Here a missing picture clears the stored path and is reported too: onImageReady gets "".
    f->o.parent->shareImagePath = path.value_or("");
    if (f->o.onImageReady) f->o.onImageReady(path.value_or(""));
    if (!path) return plainShare(f);
    if (!f->withLink) return later(f, kPlainShareDelayMs, [f] { plainShare(f); });
    later(f, 15, [f, file = *path] {
      const auto linkPathOf = linkPath(f->o.shareType, f->o.data, true);
      const TypeFiles* tf = filesOf(f->o.shareType);
      // A type without a link path leaves before the upload here; linkRoute uploads first and
      // falls back afterwards.
      if (!backend().upload || !tf || !linkPathOf) return plainShare(f);
      backend().upload(tf->imageType, file, *linkPathOf, f->o.owner->bind([f, linkPathOf](std::optional<std::string> address) {
        if (!address || address->empty() || !backend().buildLink) return plainShare(f);
        later(f, 1, [f, linkPathOf, address] {
          LinkRequest req;
          req.path = *linkPathOf;
          req.title = f->cardText;
          req.description = std::string("في لعبة ") + kAppName;
          req.imageUrl = *address;
          const Json page = app_configuration::get(app_configuration::DlgPreviewPage);
          req.fallbackUrl = page.is_string() ? page.get<std::string>() : "";
          req.name = linkName(f->o.shareType, f->o.data);
          backend().buildLink(req, f->o.owner->bind([f](std::optional<std::string> link) {
            if (!link || link->empty()) return plainShare(f);
            later(f, shareDelay(), [f, l = *link] {
              shareLink(f, l);
              f->o.parent->shareDynamicLink = l;
            });
          }));
        });
      }));
    });
  });
}

// Anything that does not equal true, such as a missing setting, selects the newer flow.
bool useOldFlow() { return app_configuration::getOnce(app_configuration::shareUtilsUseOld) == true; }

}  // namespace

void setBackend(Backend b) { backend() = std::move(b); }

// The text sent with the picture, and the title of a link. An unknown type gives "", and missing
// data leaves gaps in the sentence.
std::string cardText(const std::string& type, const Json& data) {
  if (type == SHARE_TYPES::DEFEAT_FRIEND)
    return text(data, "winnerName") + " تجاوز " + text(data, "loserName") + " في المرحلة " + text(data, "levelNum");
  if (type == SHARE_TYPES::REVEAL_SECRET) return "كشفت السر من أسرار اللعبة 💰👀 ";
  if (type == SHARE_TYPES::ISLAND_COMPLETE) {
    // A missing or non-numeric atLevel counts as 0.
    const Json at = data.is_object() ? data.value("atLevel", Json(0)) : Json(0);
    const double n = at.is_number() ? at.get<double>() : 0;
    return "لقد أنهيت " + comm::utils::countToArabicString(n, "مرحلة", "مرحلتين", "مراحل") + " وأكملت جزيرة " +
           text(data, "islandName") + " 🌴";
  }
  return "";
}

// Nothing for the other types, which therefore cannot be shared as a link. For island 12 the newer
// path is "12_" and ten random characters; the older one puts "island_" in front and the time in
// between. Each call gives a new path, so callers keep the result.
std::optional<std::string> linkPath(const std::string& type, const Json& data, bool olderFlow) {
  // A random tail on every path: two cards of one second never take each other's link.
  if (type == SHARE_TYPES::DEFEAT_FRIEND) return text(data, "myId") + "_" + stamp() + "_" + randomChars(6);
  if (type == SHARE_TYPES::ISLAND_COMPLETE && olderFlow)
    return "island_" + text(data, "island") + "_" + stamp() + "_" + randomChars(10);
  if (type == SHARE_TYPES::ISLAND_COMPLETE) return text(data, "island") + "_" + randomChars(10);
  return std::nullopt;
}

// Unlike the path it has no random part: cards of the same island share a name, such as
// "island_12".
std::string linkName(const std::string& type, const Json& data) {
  if (type == SHARE_TYPES::ISLAND_COMPLETE) return "island_" + text(data, "island");
  return text(data, "myId") + "_" + type;
}

// The chance of a link in percent, read from a list whose order is that of kOrder: with [10, 20,
// 30] "twitter" gets 30 and "instagram", beyond the end, 0. Unknown networks and non-numeric
// entries also give 0.
int linkChance(const std::string& network) {
  static const char* kOrder[] = {"whatsapp", "facebook", "twitter", "instagram", "other"};
  const Json probs = app_configuration::get(app_configuration::dlgNetworkProb);
  for (std::size_t i = 0; i < 5; ++i) {
    if (network != kOrder[i]) continue;
    if (!probs.is_array() || i >= probs.size() || !probs[i].is_number()) return 0;
    return static_cast<int>(probs[i].get<double>());
  }
  return 0;
}

// The size must be above the limit: 10000 bytes fail, 10001 pass. A file whose size cannot be read
// fails too.
bool passesSizeTest(const std::string& file) {
  const auto size = files::sizeOf(file, files::Dir::Documents);
  return size && *size > kMinPictureBytes;
}

// Makes the state as good as new: the next share creates a cooldown and takes a fresh picture. The
// cooldown is finished before it is let go.
void cleanShareContent(ShareState& parent) {
  if (parent.handler) parent.handler->finish();
  parent.handler.reset();
  parent.shareImagePath.clear();
  parent.shareDynamicLink.clear();
}

// Starts one share and returns before the slower routes are done. A call while the cooldown is
// busy is dropped without onComplete, so callers must not count on an answer to each call.
void shareContent(Options options) {
  if (!options.parent || !options.owner) {
    platform::console::print("ShareUtils: a share needs its card's state and owner");
    return;
  }
  // Refers to the state itself, not to the options, which are moved into the flow below.
  auto& state = *options.parent;
  const bool old = useOldFlow();
  // The older flow keeps a given link with the card before anything else.
  if (old && options.dynamicLink) state.shareDynamicLink = *options.dynamicLink;
  // Created with the card's first share and kept in its state, so repeated taps on one card meet
  // the same cooldown.
  if (!state.handler) state.handler = comm::Cooldown::create(3000);
  if (state.handler->busy()) return;
  state.handler->start();
  auto f = std::make_shared<Flow>();
  f->o = std::move(options);
  f->old = old;
  f->cardText = cardText(f->o.shareType, f->o.data);
  const int r = static_cast<int>(platform::random().uniformInt(1, 100));
  // r runs from 1 to 100, so a chance of 30 is met by 1 to 30, a chance of 0 by none and 100 by
  // all.
  f->withLink = r <= linkChance(f->o.network);
  comm::firebase_analytics::reportEvent(
      "popup_shared", Json{{"popup", f->o.shareType}, {"network", f->o.network}, {"dlg", f->withLink ? "true" : "false"}});
  if (f->old) {
    if (!state.shareDynamicLink.empty() && f->withLink) {
      f->o.onComplete = nullptr;  // the older flow's known link reports no completion
      return shareLink(f, state.shareDynamicLink);
    }
    return oldRoute(f);
  }
  // A link given with the options goes before the stored one; unlike in the older flow it is not
  // written to the state here.
  const std::string known = f->o.dynamicLink.value_or(state.shareDynamicLink);
  // A known link is used only when the draw chose a link; otherwise the picture is shared although
  // a link exists.
  if (!known.empty() && f->withLink) return shareLink(f, known);
  if (f->withLink) return linkRoute(f);
  pictureRoute(f);
}

}  // namespace ShareUtils
