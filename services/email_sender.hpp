#pragma once
// Writes an e-mail through the system's mail form, or, where the device has none, through a
// "mailto:" address the system opens (the subject and body encoded, line feeds as CR LF).
#include <string>
#include <string_view>

namespace comm::EmailSender {

struct Message {
  std::string to;  // the address
  std::string subject;
  std::string body;
};

void send(const Message& message);

// The text percent-encoded for a mailto address: every line feed becomes CR LF, then every
// byte but ASCII letters, digits, "-", "_", "." and "~" becomes %XX (a blank %20).
std::string encode(std::string_view text);

}  // namespace comm::EmailSender
