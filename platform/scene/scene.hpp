#pragma once
// Scenes and overlays.
//
// A change of scene runs: create (when the scene is not created yet) -> old hide "will" ->
// new show "will" -> the effect -> old hide "did" -> new show "did". No "did" phase runs
// inside the call that asked for the change, even without an effect. Hidden scenes stay
// created (their views hidden) until removeHidden(). Effects are the manager's own motions,
// not tweens, so cancelling every tween never freezes a change.
//
// One overlay at a time: showing another hides the showing one at once. Hiding an overlay
// destroys it, so the next showing builds it afresh. A modal overlay blocks touches and taps
// to everything beneath it. A change of scene hides the overlay first.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/event_bus.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/timers.hpp"
#include "platform/display/display.hpp"

namespace platform {

class Runtime;
class SceneManager;

enum class ScenePhase { Will, Did };

// How a change of scene or an overlay moves. The slides move the old scene out as the new
// one comes in; the "from" effects and zoomIn move the new one only.
enum class SceneEffect {
  None, Fade, CrossFade, SlideLeft, SlideRight, SlideUp, SlideDown,
  FromBottom, FromTop, FromLeft, FromRight, ZoomIn, ZoomOut
};
// The effect's name in scripts and logs ("fade", "slideLeft", ...), and back.
const char* nameOf(SceneEffect effect);
std::optional<SceneEffect> sceneEffectNamed(std::string_view name);

class Scene;

// A weak handle to a scene: get() is the scene while it exists, nullptr once it was
// destroyed. Keep this, never a Scene*, past the call that gave you the scene.
template <class T = Scene>
class SceneRef {
 public:
  SceneRef() = default;
  SceneRef(T* scene);  // NOLINT: made from `this` freely
  T* get() const {
    auto s = state_.lock();
    return s && !s->ended ? scene_ : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* scene_ = nullptr;
  std::weak_ptr<detail::LifetimeState> state_;
};

class Scene {
 public:
  virtual ~Scene() = default;
  virtual void create(const Json& params) { (void)params; }
  virtual void show(ScenePhase phase, const Json& params) { (void)phase; (void)params; }
  virtual void hide(ScenePhase phase) { (void)phase; }
  virtual void destroy() {}

  const Ref<Group>& view() const { return view_; }
  const std::string& name() const { return name_; }
  // For an overlay: the scene that was current when it showed (nullptr otherwise, or once
  // that scene was destroyed).
  Scene* parentScene() const { return parent_.get(); }

  // Ends when the scene is destroyed: timers, listeners and tweens started with the scene as
  // their Owner end with it, so their callbacks may capture `this`.
  const Lifetime& lifetime() const { return lifetime_; }
  // A timer, a bus listener and a frame listener of the current runtime bound to this scene.
  TimerHandle after(Ms delay, std::function<void()> fn, int iterations = 1);
  EventBus::ListenerId listen(const std::string& name, EventBus::Listener fn);
  EventBus::ListenerId onEnterFrame(std::function<void(const Json&)> fn);

  // The hide handler the manager calls. By default it is hide(); the popup presenter wraps it
  // while a popup sits in an overlay's view, and puts the replaced one back later.
  using HideHandler = std::function<void(ScenePhase)>;
  HideHandler hideHandler() const;
  void setHideHandler(HideHandler h) { hideHandler_ = std::move(h); }

 private:
  friend class SceneManager;
  Ref<Group> view_;
  std::string name_;
  SceneRef<Scene> parent_;
  HideHandler hideHandler_;
  Lifetime lifetime_;
};

template <class T>
SceneRef<T>::SceneRef(T* scene) : scene_(scene) {
  if (scene) state_ = static_cast<const Scene*>(scene)->lifetime().state();
}

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

struct SceneOptions {
  SceneEffect effect = SceneEffect::None;
  Ms time = -1;  // -1: 500 ms for an effect (0 without one)
  Json params = Json::object();
  bool isModal = false;  // overlays only
};

class SceneManager {
 public:
  explicit SceneManager(Runtime& rt);
  ~SceneManager();

  void registerScene(const std::string& name, SceneFactory factory);
  bool isRegistered(const std::string& name) const { return factories_.count(name) != 0; }

  // False (with a console line) for a scene that is not registered. Going to the current
  // scene does nothing.
  bool go(const std::string& name, SceneOptions options = {});
  bool showOverlay(const std::string& name, SceneOptions options = {});
  // With no effect (or time 0) the overlay goes at once, inside the call.
  void hideOverlay(SceneEffect effect = SceneEffect::None, Ms time = 0);

  std::string currentSceneName() const;
  std::string overlayName() const;
  Scene* currentScene() const { return current_; }
  Scene* overlay() const { return overlay_.get(); }
  Scene* getScene(const std::string& name) const;  // a created scene, or nullptr
  // Destroys every created scene that is not showing. May be called from a scene's own
  // hide "did": it is removed too, once that handler has returned.
  void removeHidden();
  bool isChanging() const { return change_.active; }

  // Per frame: effect motion.
  void update(Ms now);
  // Frees scenes destroyed during this frame (their objects may still be running a handler).
  void releaseDestroyed() { doomed_.clear(); }

  // --- The back-key chain's fields, kept here as plain app state -----------------------
  std::vector<std::function<bool()>> popupBack;  // newest last
  std::function<bool()> overlayOnBack;
  std::function<bool()> onBack;
  std::string onBackId;
  std::string returnTo;
  Json returnParams;
  bool showRewardedInter = false;

 private:
  struct Motion {
    Ref<DisplayObject> obj;
    SceneEffect effect;
    bool entering;
  };
  struct Change {
    bool active = false;
    Scene* from = nullptr;
    Scene* to = nullptr;
    Json params;
    Ms start = 0, time = 0;
    Scheduler::Id endItem = 0;
    std::vector<Motion> motions;
  };
  struct OverlayHide {
    bool active = false;
    Ms start = 0, time = 0;
    Scheduler::Id endItem = 0;
    std::vector<Motion> motions;
  };

  Scene* ensureCreated(const std::string& name, const Json& params, bool& created);
  void finishChange();
  void finishOverlayShow();
  void hideOverlayNow();
  void finishOverlayHide();
  void destroyScene(std::unique_ptr<Scene> s);
  void applyMotion(const Motion& m, double t);
  void resetMotion(const Motion& m);
  void callHide(Scene* s, ScenePhase p);

  Runtime& rt_;
  std::map<std::string, SceneFactory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> scenes_;
  Scene* current_ = nullptr;
  std::unique_ptr<Scene> overlay_;
  Ref<Group> overlayRoot_;  // blocker (modal) + the overlay's view
  Change change_;
  struct {
    bool active = false;
    Ms start = 0, time = 0;
    Scheduler::Id endItem = 0;
    std::vector<Motion> motions;
    Json params;
  } overlayShow_;
  OverlayHide overlayHide_;
  std::vector<std::unique_ptr<Scene>> doomed_;  // destroyed, freed at the end of the frame
};

}  // namespace platform
