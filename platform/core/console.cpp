/*
 * Keeps recent lines in a buffer and copies them to stderr while echo is on, with one mutex held
 * across both steps so that lines printed from several threads do not mix.
 */
#include "platform/core/console.hpp"

#include <cstdio>
#include <mutex>

namespace platform::console {
namespace {
std::mutex mu;
std::vector<std::string> buffer;
bool echo = true;
constexpr size_t kMaxLines = 20000;
}  // namespace

void print(std::string_view line) {
  std::lock_guard lock(mu);
  // A full buffer drops its oldest 10000 lines together, so the costly erase at the front is rare.
  if (buffer.size() >= kMaxLines) buffer.erase(buffer.begin(), buffer.begin() + kMaxLines / 2);
  buffer.emplace_back(line);
  if (echo) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
}

std::vector<std::string> lines() {
  std::lock_guard lock(mu);
  return buffer;
}

bool contains(std::string_view fragment) {
  std::lock_guard lock(mu);
  for (const auto& l : buffer)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

void clear() {
  std::lock_guard lock(mu);
  buffer.clear();
}

void setEcho(bool e) {
  std::lock_guard lock(mu);
  echo = e;
}

}  // namespace platform::console
