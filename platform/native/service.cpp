/*
 * Carries the answers of the native services to the runtime's loop and holds what those services
 * share. later() is the single way onto the loop, used by the waiting queues, the event sinks and
 * the refusals here. Call records, the reset list, the shared-folder writer and the player's
 * notice sit beside it.
 */
#include "platform/native/service.hpp"

#include <sys/stat.h>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"

namespace platform::native {

void later(std::function<void()> fn) {
  if (Runtime* rt = Runtime::currentOrNull()) {
    rt->post(std::move(fn));
  } else {
    // fn is destroyed without being called, so a caller waiting for its answer gets none.
    console::print("native: no runtime to deliver an answer; dropped");
  }
}

int CallLog::count(const std::string& op) const {
  int n = 0;
  for (const auto& c : calls_) n += c.op == op ? 1 : 0;
  return n;
}

// Searches from the back. The pointer leads into the log's vector, so the next record() or clear()
// can invalidate it.
const Call* CallLog::last(const std::string& op) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->op == op) return &*it;
  }
  return nullptr;
}

std::vector<std::string> CallLog::ops() const {
  std::vector<std::string> out;
  for (const auto& c : calls_) out.push_back(c.op);
  return out;
}

namespace detail {
namespace {
// A static inside the function exists from its first use on, so registration works whatever the
// order in which static objects are set up.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace
void registerReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }
}  // namespace detail

void resetAll() {
  // Entries stay in the list after running, because Registry registers each service type just
  // once. An emptied slot is filled again by the next get().
  for (auto& r : detail::resets()) r();
}

bool writeSharedFile(const std::string& name, std::string_view bytes) {
  // The result is ignored because mkdir also fails when the folder already exists.
  const std::string folder = files::dataRoot() + "/shared";
  ::mkdir(folder.c_str(), 0755);
  auto f = files::PendingFile::create(folder + "/" + name);
  // Stops at the first failure, so commit() is reached only after the write succeeded.
  return f && f->write(bytes.data(), bytes.size()) && f->commit();
}

void notAvailable(const std::string& service, const std::string& op) {
  console::print(service + ": " + op + " is not available on this device");
}

namespace {
std::function<void(const std::string&)>& unavailableNotice() {
  static std::function<void(const std::string&)> notice;
  return notice;
}
}  // namespace
PV_TEST_RESET([] { unavailableNotice() = nullptr; })

void setUnavailableNotice(std::function<void(const std::string& what)> notice) {
  unavailableNotice() = std::move(notice);
}

void notAvailableToPlayer(const std::string& service, const std::string& op) {
  notAvailable(service, op);
  // The notice runs inside this call, not through later().
  if (auto& notice = unavailableNotice()) notice(op);
}

void notAvailableReply(const std::string& service, const std::string& op, Reply reply) {
  notAvailable(service, op);
  if (reply) later([reply = std::move(reply)] {
    reply(Json{{"isError", true}, {"errorMessage", "not available"}});
  });
}

}  // namespace platform::native
