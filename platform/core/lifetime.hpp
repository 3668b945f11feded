#pragma once
// Lifetimes: what timers, tweens, listeners and answers end with.
//
// A display object and a scene each have a Lifetime. It ends when the object is removed (or
// freed without ever being removed) and when the scene is destroyed. Anything started with
// an Owner — a timer, a frame or bus listener, a tween, a delayed sound, an HTTP request —
// ends with it, silently: none of its callbacks runs afterwards and what they captured is
// released at once. So a callback bound to `this` object or scene may capture `this`.
//
//   after(*this, 500, [this] { pulse(); });          // a display object's own timer
//   scene.after(300, [this] { showHint(); });         // a scene's (Scene::after)
//   rt.listen(view, "OnCoinsChanged", [this](const Json& e) { update(e); });
//
// An Owner is a weak reference: holding one keeps nothing alive.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {
struct LifetimeState {
  bool ended = false;
  std::uint64_t next = 1;
  std::map<std::uint64_t, std::function<void()>> enders;
  void end();
};
}  // namespace detail

// What an owner holds: ends once, at end() or when destroyed.
class Lifetime {
 public:
  Lifetime() = default;
  ~Lifetime() { end(); }
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  // Ends everything bound to it (their enders run newest first). Later calls do nothing.
  void end();
  bool ended() const { return ended_; }
  // Made on first use, so objects nothing is bound to cost no allocation.
  const std::shared_ptr<detail::LifetimeState>& state() const;

 private:
  mutable std::shared_ptr<detail::LifetimeState> state_;
  bool ended_ = false;
};

// A registration on an owner. release() takes it back when the bound thing ended on its
// own (a timer that fired its last tick), so a long-lived owner does not collect them.
class OwnerLink {
 public:
  OwnerLink() = default;
  void release();
  bool linked() const { return id_ != 0; }

 private:
  friend class Owner;
  OwnerLink(std::weak_ptr<detail::LifetimeState> s, std::uint64_t id) : state_(std::move(s)), id_(id) {}
  std::weak_ptr<detail::LifetimeState> state_;
  std::uint64_t id_ = 0;
};

class Owner;
template <class T>
concept HasLifetime = requires(const T& t) {
  { t.lifetime() } -> std::convertible_to<const Lifetime&>;
};

// A weak reference to a lifetime: made from anything that has one (a display object, a
// scene), a pointer or a handle to it, or a Lifetime. A null pointer makes an owner that has
// already ended, so nothing bound to it ever runs.
class Owner {
 public:
  Owner(const Lifetime& l) : state_(l.state()) {}
  template <HasLifetime T>
  Owner(const T& obj) : Owner(obj.lifetime()) {}
  template <HasLifetime T>
  Owner(const T* obj) {
    if (obj) state_ = obj->lifetime().state();
  }
  template <HasLifetime T>
  Owner(const std::shared_ptr<T>& obj) : Owner(obj.get()) {}

  bool alive() const {
    auto s = state_.lock();
    return s && !s->ended;
  }
  // Runs `ender` when the owner ends (not when it has already ended: check alive() first).
  OwnerLink onEnd(std::function<void()> ender) const;

  // fn, called only while the owner is alive (for answers that cannot be cancelled).
  template <class F>
  auto bind(F fn) const {
    return [w = state_, fn = std::move(fn)](auto&&... args) {
      auto s = w.lock();
      if (!s || s->ended) return;
      fn(std::forward<decltype(args)>(args)...);
    };
  }

 private:
  std::weak_ptr<detail::LifetimeState> state_;
};

}  // namespace platform
