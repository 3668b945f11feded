/*
 * Removes the inserted letters from a scrambled text by position and decodes what remains as
 * Base64. The one-argument decodeEncrypt takes its positions from the deployment through
 * defaultPositions and passes them to the other overload, which checks the order again because
 * callers may supply their own list.
 */
#include "foundation/helpers/base64_crypt.hpp"

#include "foundation/config/config_deployment.hpp"
#include "platform/core/console.hpp"
#include "platform/services/codecs.hpp"

namespace base64 {

namespace {

constexpr const char* kPositionsKey = "base64Positions";
constexpr std::size_t kChunk = 384;  // a multiple of 4: chunked decoding equals whole decoding

// Starting from 0 refuses positions below 1 as well as duplicates; an empty list passes.
bool ascending(const std::vector<int>& positions) {
  int last = 0;
  for (int p : positions) {
    if (p <= last) return false;
    last = p;
  }
  return true;
}

}  // namespace

std::optional<std::vector<int>> defaultPositions() {
  const auto value = config_deployment::value(kPositionsKey);
  std::vector<int> out;
  bool ok = value.is_array();
  if (ok) {
    for (const auto& v : value) {
      // The range is checked before the cast below, so the value fits an int.
      if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 1'000'000) {
        ok = false;
        break;
      }
      out.push_back(static_cast<int>(v.get<long long>()));
    }
  }
  if (!ok || !ascending(out)) {
    platform::console::print(std::string("base64: the deployment gives no valid ") + kPositionsKey);
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> decodeEncrypt(std::string_view text, const std::vector<int>& positions) {
  if (!ascending(positions)) {
    platform::console::print("base64: position list is not ascending");
    return std::nullopt;
  }
  std::string kept;
  kept.reserve(text.size());
  std::size_t start = 1;  // 1-based, as the servers count
  for (std::size_t k = 1; k <= positions.size(); ++k) {
    // Each letter already skipped shifts the next position by one. With positions 2 and 4,
    // "abXcdYef" keeps characters 1 to 2, then 4 to 5, then the tail from 7, giving "abcdef".
    const std::size_t end = static_cast<std::size_t>(positions[k - 1]) + k - 1;
    if (text.size() < end) break;
    kept.append(text.substr(start - 1, end - start + 1));
    start = end + 2;  // skips the inserted letter
  }
  // When the text ends exactly at a position, start is two past its size, and substr would throw
  // without this test.
  if (start <= text.size()) kept.append(text.substr(start - 1));
  return platform::base64::decodeChunked(kept, kChunk);
}

std::optional<std::string> decodeEncrypt(std::string_view text) {
  auto positions = defaultPositions();
  if (!positions) return std::nullopt;
  return decodeEncrypt(text, *positions);
}

}  // namespace base64
