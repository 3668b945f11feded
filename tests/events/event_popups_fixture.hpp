#pragma once
// The event popups and the stars bar over a plain scene: the drawing fixture's fresh start
// (placeholders standing in for pictures the art does not have yet), the dialog scene
// registered, the clock set by a local time, and helpers to find what the open popup shows.
#include <functional>
#include <string>
#include <vector>

#include "map/drawing/drawing_fixture.hpp"
#include "platform/display/display.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/scene.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace event_popup_tests {

class EventPopupsTest : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    prepare();
  }

  // A new start at another content width, or on another device profile.
  void restartAt(double width, double height = 1422) {
    restart(width, height);
    prepare();
  }
  void useDevice(const char* profile) {
    platform::device::setProfile(*platform::device::profileNamed(profile));
    comm_device::reload();
  }

  // The device clock (the network clock before its sync) at a local time.
  void setNow(const char* when) { rt->clock().setWallUnixMs(::date::parse(when)->getUnixTimestamp() * 1000); }

  popup_scene* modal() const { return dynamic_cast<popup_scene*>(rt->scenes().overlay()); }
  platform::Ref<platform::Group> popupContent() const {
    auto* m = modal();
    return m ? m->options().contentGroup : nullptr;
  }

  static platform::Ref<platform::DisplayObject> find(const platform::Ref<platform::DisplayObject>& root,
                                                     const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(root))
      for (const auto& c : g->children())
        if (auto hit = find(c, name)) return hit;
    return nullptr;
  }
  platform::Ref<platform::DisplayObject> inPopup(const std::string& name) const { return find(popupContent(), name); }
  // The text of a named text of the popup ("-" when there is none).
  std::string popupText(const std::string& name) const {
    auto t = std::dynamic_pointer_cast<platform::Text>(inPopup(name));
    return t ? t->text() : "-";
  }
  // Every text of the popup, in drawing order.
  std::vector<std::string> popupTexts() const {
    std::vector<std::string> out;
    std::function<void(const platform::Ref<platform::DisplayObject>&)> walk = [&](const auto& o) {
      if (auto t = std::dynamic_pointer_cast<platform::Text>(o)) out.push_back(t->text());
      if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
        for (const auto& c : g->children()) walk(c);
    };
    walk(popupContent());
    return out;
  }

  // A tap on the middle of an object, through the input layer.
  void tap(const platform::Ref<platform::DisplayObject>& o) {
    const auto b = o->contentBounds();
    rt->input().tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // Closes the open popup with the back key and lets it go.
  void closeByBack() {
    if (auto* m = modal()) m->onBackKey();
    rt->advance(300);
  }

 private:
  void prepare() {
    auto provider = std::make_shared<platform::render::FileImageProvider>();
    provider->setPlaceholdersForMissing(true);
    rt->stage().setImageProvider(provider);
    rt->scenes().registerScene("eventMap", [] { return std::make_unique<platform::Scene>(); });
    popup_scene::registerScene(rt->scenes());
    rt->scenes().go("eventMap");
    rt->advance(20);
  }
};

}  // namespace event_popup_tests
