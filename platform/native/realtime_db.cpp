/*
 * Keeps a database in memory as one JSON tree, next to a scripted double that records calls. In
 * MemoryRealtimeDb a path is split by keysOf(), then write() or find() works on the tree and
 * answer() sends the reply. After a write, notify() compares the changed paths with the single
 * listened path, and sendListened() sends the current selection if they touch. Null and an empty
 * record both count as nothing stored, so write() also clears the parents that a removal leaves
 * empty.
 */
#include "platform/native/realtime_db.hpp"

#include <algorithm>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"

namespace platform::native {

namespace {

DbEvent invalidPath() { return DbEvent{true, "invalid path", nullptr}; }

void answer(DbReply& reply, DbEvent event) {
  if (reply) later([reply = std::move(reply), event = std::move(event)] { reply(event); });
}

bool isPrefix(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // The size test comes first so that std::equal never reads past the end of b. An empty path, the
  // root, is a prefix of every path.
  return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// The database's order of values: none, false, true, numbers, texts, then records.
int rankOf(const Json& v) {
  if (v.is_null()) return 0;
  if (v.is_boolean()) return v.get<bool>() ? 2 : 1;
  if (v.is_number()) return 3;
  if (v.is_string()) return 4;
  return 5;
}

// A strict order, as sorting requires: equal values, and any two records, give false both ways.
// Numbers compare as doubles, so 1 and 1.0 tie.
bool before(const Json& a, const Json& b) {
  const int ra = rankOf(a), rb = rankOf(b);
  if (ra != rb) return ra < rb;
  if (ra == 3) return a.get<double>() < b.get<double>();
  if (ra == 4) return a.get<std::string>() < b.get<std::string>();
  return false;
}

// The server-time placeholder {".sv": "timestamp"} anywhere in a written value becomes the
// time of the write in milliseconds, as the database writes it.
Json withServerValues(const Json& v) {
  if (!v.is_object()) return v;
  // The placeholder must be the only field; with other fields beside it, the object is copied as
  // an ordinary record.
  if (v.size() == 1 && v.contains(".sv") && v[".sv"] == "timestamp") {
    auto* rt = Runtime::currentOrNull();
    return rt ? Json(rt->clock().wallUnixMs()) : Json(0);
  }
  Json out = Json::object();
  for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = withServerValues(it.value());
  return out;
}

}  // namespace

Json DbQuery::toJson() const {
  Json j{{"sort", sort == DbSort::ByChild ? "byChild" : "none"}};
  if (!sortChild.empty()) j["sortChild"] = sortChild;
  if (limitedToLast) j["limitedToLast"] = *limitedToLast;
  if (!endingAtValue.is_null()) j["endingAtValue"] = endingAtValue;
  return j;
}

std::unique_ptr<RealtimeDb> RealtimeDb::makeDesktop() { return std::make_unique<MemoryRealtimeDb>(); }

std::optional<std::vector<std::string>> RealtimeDb::keysOf(const std::string& path) {
  std::vector<std::string> keys;
  std::size_t from = 0;
  // The bound includes path.size() so that "" and a trailing slash pass through once more with an
  // empty key. "/a/b/" gives a, b; "" gives no keys, which means the root; "//a" is refused like
  // "a//b".
  while (from <= path.size()) {
    std::size_t to = path.find('/', from);
    if (to == std::string::npos) to = path.size();
    std::string key = path.substr(from, to - from);
    if (!key.empty()) {
      // Unsigned, because bytes of UTF-8 text could be negative as plain char and would then count
      // as control characters.
      for (unsigned char c : key) {
        if (c < 0x20 || c == 0x7f || c == '.' || c == '#' || c == '$' || c == '[' || c == ']') return std::nullopt;
      }
      keys.push_back(std::move(key));
    } else if (to != path.size() && from != 0) {
      return std::nullopt;  // "a//b"
    }
    from = to + 1;
  }
  return keys;
}

Json RealtimeDb::select(const Json& value, const DbQuery& query) {
  if (!value.is_object()) return Json::object();
  const bool byChild = query.sort == DbSort::ByChild && !query.sortChild.empty();
  auto orderValue = [&](const Json& child) -> Json {
    if (!byChild) return nullptr;
    return child.is_object() && child.contains(query.sortChild) ? child[query.sortChild] : Json(nullptr);
  };
  // Points into the given value, so only the children that are selected get copied.
  std::vector<std::pair<std::string, const Json*>> entries;
  for (auto it = value.begin(); it != value.end(); ++it) entries.emplace_back(it.key(), &it.value());
  if (byChild) {
    // Children without the sort field count as null and come first; ties go by key. For a=5, b=3
    // and c without the field the order is c, b, a; ending at 4 leaves c, b; the last 1 of those
    // is b.
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
      const Json va = orderValue(*a.second), vb = orderValue(*b.second);
      if (before(va, vb)) return true;
      if (before(vb, va)) return false;
      return a.first < b.first;
    });
    if (!query.endingAtValue.is_null()) {
      std::erase_if(entries, [&](const auto& e) { return before(query.endingAtValue, orderValue(*e.second)); });
    }
  }
  std::size_t from = 0;
  // The limit applies after the ending value. Zero selects nothing, and a negative limit is
  // ignored.
  if (query.limitedToLast && *query.limitedToLast >= 0 && entries.size() > std::size_t(*query.limitedToLast))
    from = entries.size() - std::size_t(*query.limitedToLast);
  Json out = Json::object();
  for (std::size_t i = from; i < entries.size(); ++i) out[entries[i].first] = *entries[i].second;
  return out;
}

std::optional<std::string> MemoryRealtimeDb::enablePersistence() {
  // Text means failure and an empty optional success; only the first call succeeds.
  if (persistent_) return std::string("persistence is already active");
  persistent_ = true;
  return std::nullopt;
}

const Json* MemoryRealtimeDb::find(const std::vector<std::string>& keys) const {
  const Json* at = &root_;
  for (const auto& k : keys) {
    if (!at->is_object()) return nullptr;
    auto it = at->find(k);
    if (it == at->end()) return nullptr;
    at = &*it;
  }
  // A stored null and a missing key look the same to callers. The pointer leads into root_, so it
  // must not be kept across a write.
  return at->is_null() ? nullptr : at;
}

bool MemoryRealtimeDb::write(const std::vector<std::string>& keys, const Json& value) {
  if (keys.empty()) {
    // Replaces the whole tree; an empty record is stored as null, the form of an empty database.
    root_ = value.is_object() && value.empty() ? Json(nullptr) : value;
    return true;
  }
  // Down to the parent. A write makes records on the way (a value in the way is replaced,
  // as the database does when a child is written under it); a removal stops where nothing is.
  const bool removing = value.is_null() || (value.is_object() && value.empty());
  // chain[i] is the record reached by the first i keys, so it sits in chain[i - 1] under keys[i -
  // 1]; the clean-up below relies on that.
  std::vector<Json*> chain{&root_};
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    Json& at = *chain.back();
    if (removing) {
      // Returning here keeps a removal from creating parents: removing "a/b/c" without an "a"
      // changes nothing.
      if (!at.is_object() || !at.contains(keys[i])) return true;
    } else if (!at.is_object()) {
      at = Json::object();
    }
    chain.push_back(&at[keys[i]]);
  }
  Json& parent = *chain.back();
  if (removing) {
    if (parent.is_object()) parent.erase(keys.back());
  } else {
    if (!parent.is_object()) parent = Json::object();
    parent[keys.back()] = value;
  }
  // Records left empty disappear, as in the database.
  for (std::size_t i = chain.size(); i-- > 1;) {
    // Runs from the deepest record upwards, since erasing a child can empty its parent. Removing
    // "a/b" from {a: {b: 1}} empties a, which is erased from the root, and the root then becomes
    // null.
    if (chain[i]->is_object() && chain[i]->empty()) chain[i - 1]->erase(keys[i - 1]);
  }
  if (root_.is_object() && root_.empty()) root_ = nullptr;
  return true;
}

void MemoryRealtimeDb::set(const std::string& path, const Json& value, DbReply done) {
  auto keys = keysOf(path);
  if (!keys) return answer(done, invalidPath());
  write(*keys, withServerValues(value));
  answer(done, DbEvent{});
  // Must follow the write, because the listener gets what the tree holds at this moment.
  notify({*keys});
}

void MemoryRealtimeDb::update(const std::string& path, const Json& fields, DbReply done) {
  auto keys = keysOf(path);
  if (!keys || !fields.is_object()) return answer(done, invalidPath());
  // Every path is checked before the first write, so one bad field leaves the tree untouched.
  // Field names may themselves be paths: updating "p" with "a/b" writes p/a/b. An empty one is
  // refused, as it would mean the record itself.
  std::vector<std::vector<std::string>> targets;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    auto sub = keysOf(it.key());
    if (!sub || sub->empty()) return answer(done, invalidPath());
    std::vector<std::string> full = *keys;
    full.insert(full.end(), sub->begin(), sub->end());
    targets.push_back(std::move(full));
  }
  std::size_t i = 0;
  // Walks the unchanged fields in the same order as above, which is what pairs targets[i] with its
  // value.
  for (auto it = fields.begin(); it != fields.end(); ++it) write(targets[i++], withServerValues(it.value()));
  answer(done, DbEvent{});
  notify(targets);
}

void MemoryRealtimeDb::remove(const std::string& path, DbReply done) {
  auto keys = keysOf(path);
  if (!keys) return answer(done, invalidPath());
  write(*keys, nullptr);
  answer(done, DbEvent{});
  notify({*keys});
}

void MemoryRealtimeDb::get(const std::string& path, DbReply reply) {
  auto keys = keysOf(path);
  if (!keys) return answer(reply, invalidPath());
  const Json* v = find(*keys);
  // Missing data is not an error: the reply carries "no data" and null.
  answer(reply, v ? DbEvent{false, "", *v} : DbEvent{false, "no data", nullptr});
}

void MemoryRealtimeDb::query(const std::string& path, const DbQuery& q, DbReply reply) {
  auto keys = keysOf(path);
  if (!keys) return answer(reply, invalidPath());
  const Json* v = find(*keys);
  if (!v) return answer(reply, DbEvent{false, "no data", nullptr});
  // A plain value at the path, such as a number, gives an empty record, since select() only picks
  // among children.
  answer(reply, DbEvent{false, "", select(*v, q)});
}

void MemoryRealtimeDb::listen(const std::string& path, const DbQuery& q, DbReply listener) {
  auto keys = keysOf(path);
  if (!keys) {
    console::print("realtime-db: not listening on an invalid path");
    // An earlier listener stays in place when the new path is invalid.
    answer(listener, invalidPath());
    return;
  }
  listenKeys_ = std::move(*keys);
  listenQuery_ = q;
  listener_.set(std::move(listener));
  // Sends the present state at once, without waiting for a change; path, query and listener must
  // be set before this.
  sendListened();
}

void MemoryRealtimeDb::stopListening() {
  listenKeys_.reset();
  listener_.set(nullptr);
}

void MemoryRealtimeDb::notify(const std::vector<std::vector<std::string>>& changed) {
  if (!listenKeys_) return;
  for (const auto& k : changed) {
    // Both directions matter: with "a/b" listened to, writing "a" or "a/b/c" touches it, "a/x"
    // does not. Returning at the first match gives one event per update, however many fields
    // changed.
    if (isPrefix(k, *listenKeys_) || isPrefix(*listenKeys_, k)) return sendListened();
  }
}

void MemoryRealtimeDb::sendListened() {
  // Needs listenKeys_ to be set, which listen() and notify() ensure. A path without data is sent
  // as an empty record.
  const Json* v = find(*listenKeys_);
  listener_.send(DbEvent{false, "", v ? select(*v, listenQuery_) : Json::object()});
}

// Every write gets the preset writeAnswer; nothing is stored, so reads do not reflect it.
void ScriptedRealtimeDb::answerWrite(DbReply done) { answer(done, writeAnswer); }

void ScriptedRealtimeDb::set(const std::string& path, const Json& value, DbReply done) {
  log.record("set", Json{{"path", path}, {"value", value}});
  answerWrite(std::move(done));
}

void ScriptedRealtimeDb::update(const std::string& path, const Json& fields, DbReply done) {
  log.record("update", Json{{"path", path}, {"value", fields}});
  answerWrite(std::move(done));
}

void ScriptedRealtimeDb::remove(const std::string& path, DbReply done) {
  log.record("remove", Json{{"path", path}});
  answerWrite(std::move(done));
}

void ScriptedRealtimeDb::get(const std::string& path, DbReply reply) {
  log.record("get", Json{{"path", path}});
  // Shares reads_ with query(), so a test answers both kinds from one queue.
  reads_.add(std::move(reply));
}

void ScriptedRealtimeDb::query(const std::string& path, const DbQuery& q, DbReply reply) {
  log.record("query", Json{{"path", path}, {"query", q.toJson()}});
  reads_.add(std::move(reply));
}

void ScriptedRealtimeDb::listen(const std::string& path, const DbQuery& q, DbReply listener) {
  log.record("listen", Json{{"path", path}, {"query", q.toJson()}});
  // Sends no first event, unlike MemoryRealtimeDb::listen().
  listener_.set(std::move(listener));
}

void ScriptedRealtimeDb::stopListening() {
  log.record("stopListening");
  listener_.set(nullptr);
}

}  // namespace platform::native
