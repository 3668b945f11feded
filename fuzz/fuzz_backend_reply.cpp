// Feeds arbitrary text as a reply of the backend: it is decoded as the client decodes every
// reply, then used as the account code uses one (its error and results copied, their fields
// read by type, the whole encoded again). Nothing may throw, and nothing deeper than the
// decoder's limit may come through.
#include <cstddef>
#include <cstdint>
#include <string>

#include "account/parse_mod_base.hpp"
#include "foundation/stores/stored_value.hpp"
#include "fuzz_support.hpp"
#include "platform/services/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietConsole();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const platform::Json body = ParseModBase::decodeReply(text);
  if (body.is_discarded()) return 0;
  const storedValue::Where where{"fuzz", "a reply"};
  const platform::Json copy = body;
  const platform::Json error = storedValue::object(storedValue::at(copy, "error"), "error", where);
  const platform::Json results = storedValue::list(storedValue::at(copy, "results"), "results", where);
  for (const auto& row : results) {
    storedValue::text(storedValue::at(row, "objectId"), "objectId", "", where);
    storedValue::integer(storedValue::at(row, "level"), "level", 0, 0, 100000, where);
    storedValue::number(storedValue::at(row, "score"), "score", 0, -1e9, 1e9, where);
  }
  storedValue::integer(storedValue::at(copy, "code"), "code", 0, 0, 1000000, where);
  storedValue::text(storedValue::at(error, "message"), "message", "", where);
  const std::string again = platform::json::encode(copy);
  fuzz::check(platform::json::decode(again).ok());
  return 0;
}
