#pragma once
// The game's promise: the result of asynchronous work (a value or a failure that arrives
// later on the one loop thread). Handlers attached to a pending promise run synchronously,
// in attachment order, when it settles; handlers attached to a settled promise run on a
// 0 ms timer, never inside onComplete. A rejection nobody handles within 10 ms goes to
// Promise::unhandledRejectionHandler (by default a console report).
//
// Values and reasons are platform::Json. A handler may return a value, another promise (the
// derived promise follows it) or nothing; an exception thrown by an executor or a handler
// becomes a rejection whose reason is the error's message followed by a stack trace.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json

class Promise : public std::enable_shared_from_this<Promise> {
 public:
  using Json = platform::Json;
  using Ptr = std::shared_ptr<Promise>;

  enum class State { pending, fulfilled, rejected };

  // What resolves a promise: a plain value, or a promise to follow.
  class Result {
   public:
    Result() = default;
    Result(Ptr p) : v_(std::move(p)) {}  // NOLINT: implicit on purpose
    template <class T, std::enable_if_t<!std::is_convertible_v<T, Ptr> && std::is_constructible_v<Json, T>, int> = 0>
    Result(T&& value) : v_(Json(std::forward<T>(value))) {}  // NOLINT
    const Ptr* promise() const { return std::get_if<Ptr>(&v_); }
    const Json* value() const { return std::get_if<Json>(&v_); }

   private:
    std::variant<Json, Ptr> v_;
  };

  using Handler = std::function<Result(const Json&)>;
  using ResolveFn = std::function<void(Result)>;
  using RejectFn = std::function<void(Json reason, bool reasonIsStack)>;
  using Executor = std::function<void(ResolveFn resolve, RejectFn reject)>;
  using UnhandledHandler = std::function<void(const Json& reason, const std::string& origin)>;

  // A pending promise; the executor (when given) runs at once, before create returns.
  static Ptr create(Executor executor = {});
  // A promise is returned as it is; any other value gives a promise resolved with it.
  static Ptr resolve(Result value);
  // A new promise rejected with the reason.
  static Ptr reject(Json reason);
  // Fulfilled with the list of values (each at its promise's index) once all are fulfilled;
  // rejected with the first rejection's reason. Plain values count as fulfilled.
  static Ptr all(const std::vector<Result>& list);

  // The hook for rejections nobody handled; empty = no report. Starts as defaultReport.
  static UnhandledHandler unhandledRejectionHandler;
  // The console report: a line of 51 hyphens, "ERROR: Unhandled Promise Rejection",
  // "REASON: <reason>", "ORIGIN STACK TRACE:" and the origin (or "STACK TRACE:" and the
  // current stack when there is none), and the hyphens again.
  static void defaultReport(const Json& reason, const std::string& origin);

  // A derived promise settled by the handlers' outcome; marks this one as handled. Either
  // handler may be nullptr. Handlers may return a value, a Ptr or nothing (void).
  template <class F = std::nullptr_t, class G = std::nullptr_t>
  Ptr onComplete(F&& onFulfilled = nullptr, G&& onRejected = nullptr) {
    return then_(toHandler(std::forward<F>(onFulfilled)), toHandler(std::forward<G>(onRejected)));
  }
  // onComplete with no fulfilment handler.
  template <class G>
  Ptr onError(G&& onRejected) {
    return then_(Handler{}, toHandler(std::forward<G>(onRejected)));
  }
  // On fulfilment the derived promise is fulfilled with the same value ms later (a timer);
  // a rejection passes through.
  Ptr delay(double ms);

  // Settling from outside (what the executor's functions do). Ignored once settled.
  void resolveWith(Result value);
  void rejectWith(Json reason, bool reasonIsStack = false);

  State state() const { return state_; }
  bool isPending() const { return state_ == State::pending; }
  const Json& value() const { return value_; }
  bool hasHandler() const { return hasHandler_; }
  const std::string& rejectionStack() const { return rejectionStack_; }

  // Use create().
  Promise() = default;

 private:
  template <class F>
  static Handler toHandler(F&& f) {
    using D = std::decay_t<F>;
    if constexpr (std::is_same_v<D, std::nullptr_t>) {
      return {};
    } else if constexpr (std::is_same_v<D, Handler>) {
      return std::forward<F>(f);
    } else if constexpr (std::is_void_v<std::invoke_result_t<D&, const Json&>>) {
      return [fn = D(std::forward<F>(f))](const Json& v) mutable -> Result {
        fn(v);
        return Result();
      };
    } else {
      return [fn = D(std::forward<F>(f))](const Json& v) mutable -> Result { return Result(fn(v)); };
    }
  }

  Ptr then_(Handler onFulfilled, Handler onRejected);
  // Runs the steps when this settles (synchronously then), or on a 0 ms timer if it has.
  void subscribe(std::function<void(const Json&)> onFulfilled,
                 std::function<void(const Json&, const std::string&)> onRejected);
  void fulfil(Json value);
  void rejectImpl(Json reason, std::string origin);

  State state_ = State::pending;
  Json value_;
  std::vector<std::function<void(const Json&)>> callbacks_;
  std::vector<std::function<void(const Json&, const std::string&)>> errbacks_;
  bool hasHandler_ = false;
  std::string rejectionStack_;
};
