/*
 * Settles promises and runs their handlers on the loop. Outcomes end in fulfil or rejectImpl,
 * which set the state before they call the waiting steps; then_ builds those steps for a derived
 * promise, and subscribe either queues them or puts them on a 0 ms timer. Given another promise,
 * resolveWith subscribes to it, so an outcome travels down a chain one promise at a time. A
 * rejection carries an origin text beside its reason, passed on unchanged until a handler takes
 * it. Nothing here is locked, so all calls belong on the loop thread.
 */
#include "foundation/helpers/promise.hpp"

#include <execinfo.h>

#include <cstdlib>
#include <exception>
#include <sstream>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"

namespace {

using Json = platform::Json;

std::string currentStack() {
  void* frames[32];
  const int n = backtrace(frames, 32);
  std::string out;
  if (char** names = backtrace_symbols(frames, n)) {
    // Skip this function.
    for (int i = 1; i < n; ++i) {
      out += "\t";
      out += names[i];
      out += "\n";
    }
    std::free(names);
  }
  if (out.empty()) out = "\t(no stack trace)\n";
  return out;
}

std::string reasonText(const Json& reason) { return reason.is_string() ? reason.get<std::string>() : reason.dump(); }

std::string failureText(const std::exception_ptr& e) {
  std::string message = "unknown error";
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    message = ex.what();
  } catch (...) {
  }
  return message + "\n" + currentStack();
}

// Later work on the loop; without a runtime it cannot run and is reported.
void later(platform::Ms ms, std::function<void()> fn) {
  // Without a runtime fn is dropped: a handler attached to a settled promise then never runs, and
  // its derived promise stays pending.
  if (auto* rt = platform::Runtime::currentOrNull()) {
    rt->after(ms, std::move(fn));
  } else {
    platform::console::print("Promise: no runtime to run deferred work on; dropped");
  }
}

void printLines(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) platform::console::print(line);
}

}  // namespace

Promise::UnhandledHandler Promise::unhandledRejectionHandler = &Promise::defaultReport;

void Promise::defaultReport(const Json& reason, const std::string& origin) {
  const std::string rule(51, '-');
  platform::console::print(rule);
  platform::console::print("ERROR: Unhandled Promise Rejection");
  platform::console::print("REASON: " + reasonText(reason));
  if (!origin.empty()) {
    platform::console::print("ORIGIN STACK TRACE:");
    printLines(origin);
  } else {
    platform::console::print("STACK TRACE:");
    printLines(currentStack());
  }
  platform::console::print(rule);
}

Promise::Ptr Promise::create(Executor executor) {
  auto p = std::make_shared<Promise>();
  if (executor) {
    // The executor's functions keep the promise alive: work may settle it much later.
    ResolveFn res = [p](Result v) { p->resolveWith(std::move(v)); };
    RejectFn rej = [p](Json r, bool isStack) { p->rejectWith(std::move(r), isStack); };
    try {
      executor(std::move(res), std::move(rej));
    } catch (...) {
      // The text already ends in a stack, so passing true makes it serve as the origin too. If the
      // executor settled the promise before it threw, the rejection is ignored.
      const std::string text = failureText(std::current_exception());
      p->rejectWith(text, true);
    }
  }
  return p;
}

Promise::Ptr Promise::resolve(Result value) {
  // An empty Ptr is not returned: it goes on to resolveWith, which fulfils the new promise with
  // null.
  if (const Ptr* p = value.promise(); p && *p) return *p;
  auto d = create();
  d->resolveWith(std::move(value));
  return d;
}

Promise::Ptr Promise::reject(Json reason) {
  auto d = create();
  d->rejectWith(std::move(reason));
  return d;
}

Promise::Ptr Promise::all(const std::vector<Result>& list) {
  auto d = create();
  // With no entries no step would ever bring remaining to 0, so the empty list is answered here.
  if (list.empty()) {
    d->resolveWith(Json::array());
    return d;
  }
  struct Gather {
    Json values;
    std::size_t remaining;
  };
  auto g = std::make_shared<Gather>(Gather{Json::array(), list.size()});
  // Slots are filled with null first because results may arrive in any order: of three, the last
  // may finish first and is written to index 2.
  for (std::size_t i = 0; i < list.size(); ++i) g->values.push_back(nullptr);
  for (std::size_t i = 0; i < list.size(); ++i) {
    resolve(list[i])->onComplete(
        [d, g, i](const Json& v) {
          g->values[i] = v;
          // A rejected entry does not count down, so after a rejection remaining stays above 0 and
          // d keeps the failure.
          if (--g->remaining == 0) d->resolveWith(g->values);
        },
        [d](const Json& r) { d->rejectWith(r); });
  }
  return d;
}

void Promise::resolveWith(Result x) {
  if (state_ != State::pending) return;
  if (const Ptr* p = x.promise()) {
    if (!*p) {
      fulfil(nullptr);
      return;
    }
    // Following itself, it would wait for its own outcome forever.
    if (p->get() == this) {
      rejectWith("Promise resolved with itself");
      return;
    }
    Ptr self = shared_from_this();
    Ptr followed = *p;
    // The follower now answers for the outcome: marking the followed promise as handled keeps one
    // failure from being reported twice. Calling rejectImpl rather than rejectWith keeps the
    // origin where the failure arose.
    followed->hasHandler_ = true;
    followed->subscribe([self](const Json& v) { self->resolveWith(v); },
                        [self](const Json& r, const std::string& origin) { self->rejectImpl(r, origin); });
    return;
  }
  fulfil(x.value() ? *x.value() : Json());
}

void Promise::fulfil(Json value) {
  // The state changes before the callbacks run, so a handler attached from inside one goes to a
  // timer and not into the list being walked.
  state_ = State::fulfilled;
  value_ = std::move(value);
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  errbacks_.clear();
  for (auto& cb : callbacks) cb(value_);
}

void Promise::rejectWith(Json reason, bool reasonIsStack) {
  if (state_ != State::pending) return;
  std::string origin = reasonIsStack ? reasonText(reason) : "Rejection origin:\n" + currentStack();
  rejectImpl(std::move(reason), std::move(origin));
}

void Promise::rejectImpl(Json reason, std::string origin) {
  if (state_ != State::pending) return;
  state_ = State::rejected;
  value_ = std::move(reason);
  rejectionStack_ = std::move(origin);
  auto errbacks = std::move(errbacks_);
  callbacks_.clear();
  errbacks_.clear();
  for (auto& eb : errbacks) eb(value_, rejectionStack_);
  if (!hasHandler_) {
    Ptr self = shared_from_this();
    // The flag is read again when the timer fires, so a handler attached 4 ms after the rejection
    // still prevents the report. The captured self keeps the promise alive until then.
    later(10, [self] {
      if (!self->hasHandler_ && unhandledRejectionHandler) unhandledRejectionHandler(self->value_, self->rejectionStack_);
    });
  }
}

Promise::Ptr Promise::then_(Handler onFulfilled, Handler onRejected) {
  auto d = create();
  // Even a fulfilment handler alone marks this promise as handled; its rejection then moves to d,
  // which needs a handler in its turn.
  hasHandler_ = true;
  // Whichever handler runs, its return value resolves d: a rejection handler that returns 5 turns
  // the failure into a fulfilment with 5, and one that throws rejects d.
  auto run = [d](const Handler& h, const Json& v) {
    try {
      d->resolveWith(h(v));
    } catch (...) {
      const std::string text = failureText(std::current_exception());
      d->rejectWith(text, true);
    }
  };
  auto fulfilStep = [d, run, h = std::move(onFulfilled)](const Json& v) {
    if (!h) {
      d->resolveWith(v);
    } else {
      run(h, v);
    }
  };
  auto rejectStep = [d, run, h = std::move(onRejected)](const Json& r, const std::string& origin) {
    if (!h) {
      d->rejectImpl(r, origin);  // passed on with the place it arose
    } else {
      run(h, r);
    }
  };
  subscribe(std::move(fulfilStep), std::move(rejectStep));
  return d;
}

void Promise::subscribe(std::function<void(const Json&)> onFulfilled,
                        std::function<void(const Json&, const std::string&)> onRejected) {
  switch (state_) {
    case State::pending:
      callbacks_.push_back(std::move(onFulfilled));
      errbacks_.push_back(std::move(onRejected));
      break;
    case State::fulfilled: {
      Ptr self = shared_from_this();
      later(0, [self, f = std::move(onFulfilled)] { f(self->value_); });
      break;
    }
    case State::rejected: {
      Ptr self = shared_from_this();
      later(0, [self, f = std::move(onRejected)] { f(self->value_, self->rejectionStack_); });
      break;
    }
  }
}

Promise::Ptr Promise::delay(double ms) {
  const auto wait = static_cast<platform::Ms>(ms < 0 ? 0 : ms);
  // The handler returns a pending promise, which the derived one follows until the timer resolves
  // it: delay(500) on a promise of 7 gives 7 after 500 ms.
  return onComplete([wait](const Json& v) -> Result {
    auto later_ = Promise::create();
    later(wait, [later_, v] { later_->resolveWith(v); });
    return later_;
  });
}
