#pragma once
// The maker's other games: the cross-promotion list, the store link of an entry for the
// running platform, the entries' icons (from the game's art or from the web, cached in the
// temporary folder) and the cross-promotion panel, up to three game tiles flying in from the
// top or the bottom of the screen, optionally inside a framed dialog titled "العابنا".
//
// The list comes from the configuration member adBannerList, read once on first use: a list
// of entries [icon, title, key, marker?]. "xxx" (the default) is the built-in list of the
// running platform. An icon containing "http" is a web picture, any other a resource path; a
// key is a web address, the follow entry "quenvik" or the game's store identifier. The list
// is shared: the panel and getGameList shuffle it in place.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/display/display.hpp"

namespace AdBanner {

// The key of the maker's own follow entry: it opens the follow-us link.
inline constexpr const char* kFollowKey = "quenvik";
// The frame's title.
inline constexpr const char* kTitle = "العابنا";

// One entry of the list.
struct Game {
  std::string icon, title, key;
  bool isNew = false;  // the optional marker "new"

  bool isQuenvik() const { return key == kFollowKey; }
  const std::string& getName() const { return title; }
  // The icon at size x size in parent (getGameIcon).
  platform::Ref<platform::DisplayObject> getIcon(const platform::Ref<platform::Group>& parent, double size) const;
  // The address the entry opens (getLink of its key); nothing when none.
  std::optional<std::string> getLink() const;
  // Opens the link with the system; false (nothing opened) when there is none.
  bool open() const;
};

// The address a key opens: a key with "http" unchanged; "quenvik" the follow link (nothing
// when no network qualifies); a store identifier the store page of this platform, built from
// the deployment values storeCampaignUrl, storeProviderToken (Apple) and storeDetailsUrl,
// storePackagePrefix (elsewhere); nothing when those are not configured.
std::optional<std::string> getLink(const std::string& key);

// A size x size object in parent showing the icon: a resource picture, or for a web icon a
// rectangle filled with the picture once it is in the temporary folder (downloaded once,
// under a file name made from the key). A failed download leaves the rectangle plain.
platform::Ref<platform::DisplayObject> getGameIcon(const platform::Ref<platform::Group>& parent, const std::string& icon,
                                                    const std::string& key, double size);

// One entry drawn uniformly; nothing when the list is empty.
std::optional<Game> pickGame();
// The entries (shuffled in place first unless keepOrder).
std::vector<Game> getGameList(bool keepOrder = false);
// The link of the first entry with that title; nothing when none.
std::optional<std::string> getLinkByName(const std::string& title);

struct ShowOptions {
  double x = 0, y = 0;        // the panel's origin in parent
  double height = 200;        // the tiles' icon size (unframed) and the frame's height
  std::string from = "bottom";  // "top" or "bottom"
  bool addOverlay = false;    // the framed dialog over a dim overlay
  platform::Ms showAfter = 0;   // entrance delay
  std::optional<platform::Ms> hideAfter;  // departure delay; none: the panel stays
};

// The panel `show` returns. `icons` are the tiles in order, the last one marked isLast in
// its userData; `overlay` and `back` (the frame) exist only in the framed dialog.
class Panel : public platform::Group {
 public:
  std::string from;
  std::vector<platform::Ref<platform::Group>> icons;
  platform::Ref<platform::Shape> overlay;
  platform::Ref<platform::Group> back;
};

// Shows the panel (removing the one shown before) in parent (the stage's top layer when
// none) and returns it; nothing, with a console line, when the list is empty.
platform::Ref<Panel> show(const platform::Ref<platform::Group>& parent, ShowOptions options = {});
// Sends the current panel away after delay ms; it is removed when its last tile has left.
void hide(platform::Ms delay = 0);
// Removes the current panel at once.
void remove();
// The current panel, if any.
platform::Ref<Panel> current();

// The built-in list of a platform, as adBannerList would give it.
platform::Json builtInList(bool ios);
// The file name in the temporary folder under which a web icon of that key is kept.
std::string iconFileName(const std::string& key);

}  // namespace AdBanner
