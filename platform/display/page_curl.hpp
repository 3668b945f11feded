#pragma once
// A page curl: the picture of a page (a capture of a group, as a whole month page) that curls
// away from its right edge round a roll, its back shown washed out on top, so that what lies
// beneath shows where the page has turned away.
//
//   auto curl = PageCurl::capture(parent, *page);  // stands where the page stands
//   curl->touchEnabled = false;                    // lets touches through to what is beneath
//   curl->turn({.toEdge = -2, .toAngle = 50, .time = 1200});  // then removes itself
//
// - edge: 1 is flat; lower values curl the page further from its right edge (at 0 the roll
//   reaches the page's far corner); -2 is wholly turned away (nothing is drawn from about
//   -0.1 down). angle: degrees the fold leans from upright, the lower right corner leading.
//   alpha as for any object. All three tween like any property (prop::curlEdge,
//   prop::curlAngle, prop::alpha).
// - The view's origin is the page's left top point (x, y); its box is width x height from
//   there, and it draws nothing outside it.
// - It lives on its own: put it in a group that outlives its maker (a scene's view), start
//   turn(), and it finishes and removes itself whatever happens to the maker. removeSelf() at
//   any time ends it at once; nothing is called afterwards.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/easing.hpp"
#include "platform/display/display.hpp"

namespace platform {

namespace prop {
inline constexpr TweenProp curlEdge{"curl.edge"}, curlAngle{"curl.angle"};
}  // namespace prop

// One movement of the curl, from the values it has when the delay ends.
struct CurlTurn {
  double toEdge = -2;
  double toAngle = 0;
  Ms time = 1200;
  Ms delay = 0;
  Easing edgeEasing = easing::inQuad;
  Easing angleEasing = easing::outQuad;
  bool removeWhenDone = true;
  std::function<void()> onDone;  // at the end, with the end values written, before the removal
};

class PageCurl : public DisplayObject {
 public:
  // The page's pixels shown over width x height units, its left top point at (left, top) of
  // parent (nullptr: the top layer). nullptr when there are no pixels or no size.
  static Ref<PageCurl> create(const Ref<Group>& parent, std::shared_ptr<ImageData> page, double left, double top,
                              double width, double height);
  // A capture of `page` as the tree stands now, placed in parent over the place where the page
  // shows (parent unturned). nullptr (with a "pageCurl: ..." line) when it cannot be captured.
  static Ref<PageCurl> capture(const Ref<Group>& parent, const DisplayObject& page);

  double edge() const { return edge_; }
  double angle() const { return angle_; }
  void setEdge(double e);
  void setAngle(double degrees);
  // False: touches pass through the view to what lies under it.
  bool touchEnabled = true;

  // Tweens edge and angle together; see CurlTurn.
  void turn(const CurlTurn& t);

  PageCurl(std::shared_ptr<ImageData> page, double width, double height);
  void draw(render::DrawContext& ctx) const override;
  Bounds localBounds() const override { return {0, 0, width_, height_}; }
  bool hitsContentPoint(double cx, double cy) const override;
  std::optional<std::uint64_t> drawingVersion() const override { return version_; }
  bool tweenGet(std::string_view prop, double& out) const override;
  void tweenSet(std::string_view prop, double value) override;

 private:
  std::shared_ptr<ImageData> page_;
  double edge_ = 1, angle_ = 0;
  std::uint64_t version_ = 1;
};

}  // namespace platform
