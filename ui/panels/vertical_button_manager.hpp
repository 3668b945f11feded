#pragma once
// A column of buttons (the home screen's start and sign-in buttons): the visible ones are
// stacked with their margins below them, and buttons pop in, shrink away and move to their
// new places when visibility or margins change.
//
// Places are centres along y in the stack's group; the fraction anchorY of the whole block
// lies at the group's origin. Each button's place of the last layout is also written to its
// userData["targetY"].
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

class VerticalButtonManager {
 public:
  struct Options {
    platform::Ref<platform::Group> parent;  // null: the stage's top layer
    double x = 0, y = 0;
    double anchorY = 0.5;
  };
  struct AddOptions {
    std::string id;
    double margin = 20;  // space below the button
    bool isVisible = true;
  };
  struct Entry {
    std::string id;
    platform::Ref<platform::DisplayObject> obj;
    double margin = 20;
    bool isVisible = true;   // belongs in the stack
    bool isShown = false;    // shown now
    double targetScale = 1;  // the button's scale when it was added; drawn at it when shown
    double targetY = 0;      // its place in the last layout
    std::vector<platform::TweenHandle> tweens;  // the stack's own animations of it
  };

  static std::shared_ptr<VerticalButtonManager> create(Options options);
  static std::shared_ptr<VerticalButtonManager> create();

  // Appends the button, moves it into the stack's group and hides it until the first layout.
  void add(const platform::Ref<platform::DisplayObject>& button, AddOptions options);
  // Changes whether the button belongs in the stack; with `animate` the stack is laid out
  // again at once, otherwise the change waits for the next layout.
  void setVisible(const std::string& id, bool visible, bool animate = true);
  void setMargin(const std::string& id, double margin, bool animate = true);
  // Lays the stack out again with animation.
  void updateLayout();
  // The entrance of the whole stack: the visible buttons pop in one after another, the first
  // after startDelay and each next one `step` ms later.
  void firstShow(platform::Ms startDelay = 0, platform::Ms step = 150);
  // Cancels the buttons' tweens and removes the group with them. Further calls do nothing.
  void destroy();

  const platform::Ref<platform::Group>& group() const { return group_; }
  const std::vector<Entry>& entries() const { return entries_; }
  const Entry* entry(const std::string& id) const;
  double anchorY() const { return anchorY_; }

 private:
  VerticalButtonManager() = default;
  Entry* find(const std::string& id);
  void layout(bool animate);
  void popIn(Entry& e, double y, platform::Ms delay);
  static void stopTweens(Entry& e);

  platform::Ref<platform::Group> group_;
  double anchorY_ = 0.5;
  std::vector<Entry> entries_;
};
