/*
 * Offers the message to the system's mail form and, when that cannot show, builds a mailto address
 * for Browser::openURL.
 */
#include "services/email_sender.hpp"

#include "platform/core/console.hpp"
#include "platform/native/mail.hpp"
#include "platform/services/http.hpp"
#include "services/outside_links.hpp"

namespace comm::EmailSender {

// For "a\nb" the result is "a%0D%0Ab": the CR goes in before the encoding, so both bytes are
// escaped.
std::string encode(std::string_view text) {
  std::string crlf;
  crlf.reserve(text.size());
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return platform::http::urlEncode(crlf);
}

void send(const Message& message) {
  auto& mail = platform::native::get<platform::native::Mail>();
  if (mail.canShow()) {
    platform::native::MailMessage m;
    // An empty address leaves the recipient list unset.
    if (!message.to.empty()) m.to = {message.to};
    m.subject = message.subject;
    m.body = message.body;
    // The result is only printed; the caller is not told.
    mail.show(m, [](platform::native::MailResult r) {
      platform::console::print(std::string("EmailSender: the mail form ended ") + platform::native::nameOf(r));
    });
    return;
  }
  Browser::openURL("mailto:" + message.to + "?subject=" + encode(message.subject) + "&body=" + encode(message.body));
}

}  // namespace comm::EmailSender
