#pragma once
// The two-tab switch with a sliding front tab (male and female avatars). The first state
// "ذكر" sits on the right half, the second "أنثى" on the left; the light labels over the
// front tab show through a mask that slides with it. The switch is named "tabs", the groups
// of its two labels "tab:ذكر" and "tab:أنثى".
#include <functional>

#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"
#include "ui/widgets/bg3parts.hpp"

struct TabsToggleSwitchOptions {
  double width = 300;
  double height = 80;
  int initialState = 1;  // 1 or 2
  std::function<void(bool firstSelected)> onToggle{};  // after every toggle
};

class TabsToggleSwitch : public platform::Group {
 public:
  static constexpr double fontSize = 56;
  static constexpr platform::Ms slideTime = 200;
  static constexpr double tabOffset = 10;
  static constexpr const char* maskFile = "res2/popup/tab_mask.png";

  // The switch on the stage's top layer; the caller moves it into its own group.
  static platform::Ref<TabsToggleSwitch> create(const TabsToggleSwitchOptions& options = TabsToggleSwitchOptions());

  // Flips the state, slides the tab and the mask, calls onToggle.
  void toggle();

  // x of the front tab for a state.
  double selectedX(bool firstSelected) const;

  bool firstSelected = true;
  double switchWidth = 300, switchHeight = 80;
  std::function<void(bool)> onToggle;

  platform::Ref<Bg3Parts> bg, front;
  platform::Ref<platform::Group> maleGroup, femaleGroup, fg;
  platform::Ref<platform::Text> maleTextDark, femaleTextDark, maleTextLight, femaleTextLight;

 private:
  platform::TweenHandle frontSlide_, maskSlide_;
};
