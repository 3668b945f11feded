/*
 * Writes a mail as a text file for the desktop: show() builds header lines from the recipients and
 * subject, adds the body, and hands the reply to later() with Saved or Failed, depending on what
 * writeSharedFile returned.
 */
#include "platform/native/mail.hpp"

#include "platform/core/console.hpp"

namespace platform::native {

const char* nameOf(MailResult result) {
  switch (result) {
    case MailResult::Sent: return "sent";
    case MailResult::Saved: return "saved";
    case MailResult::Cancelled: return "cancelled";
    case MailResult::Failed: return "failed";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "?";
}

std::unique_ptr<Mail> Mail::makeDesktop() { return std::make_unique<DesktopMail>(); }

void DesktopMail::show(const MailMessage& message, MailReply reply) {
  std::string to;
  for (const auto& r : message.to) to += (to.empty() ? "" : ", ") + r;
  std::string subject = message.subject;  // one header line
  // A line break here would end the header early, so "a\nb" is written as "a b".
  for (char& c : subject) c = (c == '\n' || c == '\r') ? ' ' : c;
  // The first mail is mail1.txt; the number is used up even when the write fails.
  const std::string name = "mail" + std::to_string(++count_) + ".txt";
  const bool ok = writeSharedFile(name, "To: " + to + "\nSubject: " + subject + "\n\n" + message.body + "\n");
  console::print("mail: to " + to + (ok ? " -> shared/" + name : " failed"));
  const MailResult result = ok ? MailResult::Saved : MailResult::Failed;
  if (reply) later([reply = std::move(reply), result] { reply(result); });
}

}  // namespace platform::native
