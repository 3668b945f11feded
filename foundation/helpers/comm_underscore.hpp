#pragma once
// The game's list and table helpers: iteration, mapping and filtering, membership by value or
// by identity, deep equality, in-place shuffling, weighted random choice and small builders.
//
// Lists are std::vector<T> or JSON arrays (platform::Json). Positions are counted from 1, as
// everywhere in the game (cell addresses, word indexes); "nothing" is an empty optional.
// Unless stated otherwise an operation leaves its arguments unchanged and returns a new list.
// Random choices use the game's generator (platform::random()) unless one is passed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/services/random.hpp"

namespace comm_underscore {

using platform::Json;

// ---------------------------------------------------------------------------------------
// Iterators and ranges

// An iterator: each call gives the next item, nothing at the end.
template <class T>
using Iter = std::function<std::optional<T>()>;

// A function is already an iterator and is returned unchanged.
template <class T>
Iter<T> iter(Iter<T> fn) {
  return fn;
}

// The items of a list from position 1 in order. The list is copied, so the iterator stays
// valid when the caller's list goes away.
template <class T>
Iter<T> iter(const std::vector<T>& list) {
  auto items = std::make_shared<const std::vector<T>>(list);
  auto pos = std::make_shared<std::size_t>(0);
  return [items, pos]() -> std::optional<T> {
    if (*pos >= items->size()) return std::nullopt;
    return (*items)[(*pos)++];
  };
}

// The items of a JSON array in order, ending at the first null (a gap) or at the end.
// Anything that is not an array gives no items.
Iter<Json> iter(const Json& list);

// A lazy sequence of numbers from a to b by step (both ends included when reached).
template <class N>
class Range {
 public:
  Range(N a, N b, N step) : a_(a), b_(b), step_(step) {}

  class iterator {
   public:
    iterator(N value, N b, N step, bool done) : v_(value), b_(b), step_(step), done_(done) {
      check();
    }
    N operator*() const { return v_; }
    iterator& operator++() {
      v_ = static_cast<N>(v_ + step_);
      check();
      return *this;
    }
    bool operator==(const iterator& o) const { return done_ == o.done_ && (done_ || v_ == o.v_); }
    bool operator!=(const iterator& o) const { return !(*this == o); }

   private:
    void check() {
      if (step_ == 0 || (step_ > 0 && v_ > b_) || (step_ < 0 && v_ < b_)) done_ = true;
    }
    N v_;
    N b_;
    N step_;
    bool done_;
  };

  iterator begin() const { return iterator(a_, b_, step_, false); }
  iterator end() const { return iterator(b_, b_, step_, true); }

  std::vector<N> to_array() const {
    std::vector<N> out;
    for (N v : *this) out.push_back(v);
    return out;
  }

 private:
  N a_;
  N b_;
  N step_;
};

// range(n): 1 to n; range(a, b): a to b by 1; range(a, b, step). A step of 0 gives nothing.
template <class N>
Range<N> range(N n) {
  return Range<N>(static_cast<N>(1), n, static_cast<N>(1));
}
template <class N>
Range<N> range(N a, N b) {
  return Range<N>(a, b, static_cast<N>(1));
}
template <class N>
Range<N> range(N a, N b, N step) {
  return Range<N>(a, b, step);
}

// A list of n new empty lists (the rows of a grid).
template <class T = Json>
std::vector<std::vector<T>> array_2d_create(std::size_t n) {
  return std::vector<std::vector<T>>(n);
}

// ---------------------------------------------------------------------------------------
// Internals shared by the templates below

namespace detail {

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};

template <class T>
struct is_iter : std::false_type {};
template <class T>
struct is_iter<std::function<std::optional<T>()>> : std::true_type {};

// Calls fn(item) for each item of a list, an iterator, a range or a JSON array, stopping
// early when fn returns false.
template <class L, class F>
void visit(const L& list, F&& fn) {
  using D = std::decay_t<L>;
  if constexpr (is_iter<D>::value) {
    auto it = list;
    while (auto item = it()) {
      if (!fn(*item)) return;
    }
  } else if constexpr (std::is_same_v<D, Json>) {
    if (!list.is_array()) return;
    for (const auto& item : list) {
      if (!fn(item)) return;
    }
  } else {
    for (const auto& item : list) {
      if (!fn(item)) return;
    }
  }
}

template <class L>
struct item_of {
  using type = std::decay_t<decltype(*std::begin(std::declval<const L&>()))>;
};
template <class T>
struct item_of<std::function<std::optional<T>()>> {
  using type = T;
};
template <>
struct item_of<Json> {
  using type = Json;
};

template <class L>
using item_t = typename item_of<std::decay_t<L>>::type;

// The list type a filter returns: a JSON array for JSON, a vector for everything else.
template <class L>
using list_t = std::conditional_t<std::is_same_v<std::decay_t<L>, Json>, Json,
                                  std::vector<item_t<L>>>;

template <class L>
list_t<L> emptyList() {
  if constexpr (std::is_same_v<list_t<L>, Json>) {
    return Json::array();
  } else {
    return {};
  }
}

template <class T>
struct is_shared_ptr : std::false_type {};
template <class T>
struct is_shared_ptr<std::shared_ptr<T>> : std::true_type {};

// Identity: pointers (raw or shared) name an object, so two equal pointers are the same
// object; any other item is the same object only when it is the very same element.
template <class T>
bool sameObject(const T& item, const T& value) {
  if constexpr (std::is_pointer_v<T> || is_shared_ptr<T>::value) {
    return item == value;
  } else {
    return &item == &value;
  }
}

std::string joinPiece(const Json& item);
std::string numberText(double v);

template <class T>
std::string joinPiece(const T& item) {
  if constexpr (std::is_same_v<T, bool>) {
    return item ? "true" : "false";
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(item);
  } else if constexpr (std::is_floating_point_v<T>) {
    return numberText(static_cast<double>(item));
  } else {
    return std::string(std::string_view(item));
  }
}

template <class T>
struct is_map : std::false_type {};
template <class K, class V, class C, class A>
struct is_map<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct is_map<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
constexpr bool is_text_v = std::is_convertible_v<const T&, std::string_view>;

}  // namespace detail

// ---------------------------------------------------------------------------------------
// Deep equality
//
// Values of different kinds are unequal (a number never equals a text); numbers compare by
// value whatever their C++ type. Lists compare item by item and tables key by key, both
// deeply. A class type's own operator== is its custom equality: it decides unless
// ignoreCustom is set and the type is a list or table the helper can walk itself. JSON values
// are plain data and have no custom equality.

bool is_equal(const Json& a, const Json& b, bool ignoreCustom = false);

template <class A, class B>
bool is_equal(const A& a, const B& b, bool ignoreCustom = false) {
  if constexpr (std::is_same_v<A, Json> && std::is_same_v<B, Json>) {
    return is_equal(static_cast<const Json&>(a), static_cast<const Json&>(b), ignoreCustom);
  } else if constexpr (std::is_same_v<A, Json> || std::is_same_v<B, Json>) {
    // A JSON value against a plain one: compare as JSON when the plain one converts.
    if constexpr (std::is_constructible_v<Json, const A&> && std::is_constructible_v<Json, const B&>) {
      return is_equal(Json(a), Json(b), ignoreCustom);
    } else {
      return false;
    }
  } else if constexpr (std::is_same_v<A, bool> || std::is_same_v<B, bool>) {
    if constexpr (std::is_same_v<A, B>) {
      return a == b;
    } else {
      return false;
    }
  } else if constexpr (std::is_arithmetic_v<A> && std::is_arithmetic_v<B>) {
    return static_cast<long double>(a) == static_cast<long double>(b);
  } else if constexpr (detail::is_text_v<A> && detail::is_text_v<B>) {
    return std::string_view(a) == std::string_view(b);
  } else if constexpr (detail::is_vector<A>::value && detail::is_vector<B>::value) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!is_equal(a[i], b[i], ignoreCustom)) return false;
    }
    return true;
  } else if constexpr (detail::is_map<A>::value && detail::is_map<B>::value &&
                       std::is_same_v<A, B>) {
    if (a.size() != b.size()) return false;
    for (const auto& [k, v] : a) {
      auto it = b.find(k);
      if (it == b.end() || !is_equal(v, it->second, ignoreCustom)) return false;
    }
    return true;
  } else if constexpr (std::is_same_v<A, B>) {
    return a == b;
  } else {
    return false;
  }
}

// ---------------------------------------------------------------------------------------
// Transforming. Each accepts a vector, a JSON array, an iterator from iter or a range.

template <class L, class F>
const L& for_each(const L& list, F&& fn) {
  detail::visit(list, [&](const auto& item) {
    fn(item);
    return true;
  });
  return list;
}

template <class L, class F>
auto map(const L& list, F&& fn) {
  using R = std::decay_t<decltype(fn(std::declval<const detail::item_t<L>&>()))>;
  std::vector<R> out;
  detail::visit(list, [&](const auto& item) {
    out.push_back(fn(item));
    return true;
  });
  return out;
}

template <class L, class P>
detail::list_t<L> select(const L& list, P&& pred) {
  auto out = detail::emptyList<L>();
  detail::visit(list, [&](const auto& item) {
    if (pred(item)) out.push_back(item);
    return true;
  });
  return out;
}

template <class L, class P>
detail::list_t<L> filter(const L& list, P&& pred) {
  return select(list, std::forward<P>(pred));
}

template <class L, class P>
detail::list_t<L> reject(const L& list, P&& pred) {
  auto out = detail::emptyList<L>();
  detail::visit(list, [&](const auto& item) {
    if (!pred(item)) out.push_back(item);
    return true;
  });
  return out;
}

template <class L, class P>
std::optional<detail::item_t<L>> detect(const L& list, P&& pred) {
  std::optional<detail::item_t<L>> found;
  detail::visit(list, [&](const auto& item) {
    if (pred(item)) {
      found = item;
      return false;
    }
    return true;
  });
  return found;
}

namespace detail {
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

// Truth as a condition sees it: only nothing (null, an empty optional, a null pointer) and
// false fail; every number, 0 included, and every text pass.
template <class T>
bool truthy(const T& item) {
  if constexpr (std::is_same_v<T, Json>) {
    return !item.is_null() && !(item.is_boolean() && !item.template get<bool>());
  } else if constexpr (std::is_same_v<T, bool>) {
    return item;
  } else if constexpr (is_optional<T>::value) {
    return item.has_value() && truthy(*item);
  } else if constexpr (std::is_pointer_v<T> || is_shared_ptr<T>::value) {
    return item != nullptr;
  } else {
    return true;
  }
}
}  // namespace detail

// True as soon as pred(item) holds for an item; false for an empty list.
template <class L, class P>
bool any(const L& list, P&& pred) {
  bool found = false;
  detail::visit(list, [&](const auto& item) {
    if (pred(item)) {
      found = true;
      return false;
    }
    return true;
  });
  return found;
}

// Without pred the item itself is tested (see truthy).
template <class L>
bool any(const L& list) {
  return any(list, [](const auto& item) { return detail::truthy(item); });
}

// The items (texts or numbers) joined with the separator between them.
template <class L>
std::string join(const L& list, std::string_view separator) {
  std::string out;
  bool firstItem = true;
  detail::visit(list, [&](const auto& item) {
    if (!firstItem) out += separator;
    firstItem = false;
    out += detail::joinPiece(item);
    return true;
  });
  return out;
}

template <class T>
std::vector<T> reverse(const std::vector<T>& list) {
  return std::vector<T>(list.rbegin(), list.rend());
}
Json reverse(const Json& list);

// The first item, or nothing for an empty list.
template <class T>
std::optional<T> first(const std::vector<T>& list) {
  if (list.empty()) return std::nullopt;
  return list.front();
}
std::optional<Json> first(const Json& list);

// The first min(n, length) items.
template <class T>
std::vector<T> first(const std::vector<T>& list, std::size_t n) {
  return std::vector<T>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(
                                                         std::min(n, list.size())));
}
Json first(const Json& list, std::size_t n);

// The items from position start (default 2) to the end; empty when start is past the end.
template <class T>
std::vector<T> tail(const std::vector<T>& list, std::size_t start = 2) {
  if (start < 1) start = 1;
  if (start > list.size()) return {};
  return std::vector<T>(list.begin() + static_cast<std::ptrdiff_t>(start - 1), list.end());
}
Json tail(const Json& list, std::size_t start = 2);

// The items in order, each kept only when eq(item, kept) is false for every item kept before.
template <class T, class E>
std::vector<T> unique(const std::vector<T>& list, E&& eq) {
  std::vector<T> out;
  for (const auto& item : list) {
    bool dup = false;
    for (const auto& kept : out) {
      if (eq(item, kept)) {
        dup = true;
        break;
      }
    }
    if (!dup) out.push_back(item);
  }
  return out;
}
template <class T>
std::vector<T> unique(const std::vector<T>& list) {
  return unique(list, [](const T& a, const T& b) { return is_equal(a, b); });
}

// ---------------------------------------------------------------------------------------
// Membership

// True when an item equals the value (deep equality for lists, tables and JSON values).
template <class T, class V>
bool contains(const std::vector<T>& list, const V& value) {
  for (const auto& item : list) {
    if (is_equal(item, value)) return true;
  }
  return false;
}
bool contains(const Json& list, const Json& value);

// Position (from 1) of the first item deep-equal to the value, or nothing.
template <class T, class V>
std::optional<std::size_t> indexOf(const std::vector<T>& list, const V& value) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (is_equal(list[i], value)) return i + 1;
  }
  return std::nullopt;
}
std::optional<std::size_t> indexOf(const Json& list, const Json& value);

// Position (from 1) of the first item that is the very same object as the value: the same
// pointer for lists of pointers, otherwise the very element of the list. Nothing when absent.
template <class T>
std::optional<std::size_t> indexOfByRef(const std::vector<T>& list, const T& value) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (detail::sameObject(list[i], value)) return i + 1;
  }
  return std::nullopt;
}

// Removes that item in place (later items move up) and gives its former position.
template <class T>
std::optional<std::size_t> removeByRef(std::vector<T>& list, const T& value) {
  auto pos = indexOfByRef(list, value);
  if (pos) list.erase(list.begin() + static_cast<std::ptrdiff_t>(*pos - 1));
  return pos;
}

// ---------------------------------------------------------------------------------------
// In place

template <class T>
std::vector<T>& append(std::vector<T>& target, const std::vector<T>& source) {
  if (&target == &source) {
    auto copy = source;
    target.insert(target.end(), copy.begin(), copy.end());
  } else {
    target.insert(target.end(), source.begin(), source.end());
  }
  return target;
}
Json& append(Json& target, const Json& source);

// Fisher–Yates from the end: for i from the length down to 2, j uniform in 1..i, swap i and j.
template <class T>
std::vector<T>& shuffle(std::vector<T>& list, platform::Random& rng = platform::random()) {
  for (std::size_t i = list.size(); i >= 2; --i) {
    auto j = static_cast<std::size_t>(rng.uniformInt(1, static_cast<std::int64_t>(i)));
    if (i != j) std::swap(list[i - 1], list[j - 1]);
  }
  return list;
}
Json& shuffle(Json& list, platform::Random& rng = platform::random());

// ---------------------------------------------------------------------------------------
// Random choice

// One item with probability proportional to its weight; nothing when the weights add up to 0
// or less (or there are no items). Weights past the last item are ignored; a missing weight
// counts as 0.
template <class T, class W>
std::optional<T> pickRandomWeighted(const std::vector<T>& items, const std::vector<W>& weights,
                                    platform::Random& rng = platform::random()) {
  if (items.empty()) return std::nullopt;
  double total = 0;
  for (std::size_t i = 0; i < items.size() && i < weights.size(); ++i) {
    total += static_cast<double>(weights[i]);
  }
  if (!(total > 0)) return std::nullopt;
  double r = rng.real01() * total;
  double sum = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    sum += i < weights.size() ? static_cast<double>(weights[i]) : 0.0;
    if (sum > r) return items[i];
  }
  return items.back();
}
std::optional<Json> pickRandomWeighted(const Json& items, const Json& weights,
                                       platform::Random& rng = platform::random());

}  // namespace comm_underscore
