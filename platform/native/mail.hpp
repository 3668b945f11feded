#pragma once
// The system's mail form: recipients, subject and body, which the player sends from the mail
// application. Callers without a form (canShow() false) fall back to a "mailto:" address
// through SystemUi::openURL.
//
// The desktop writes the mail as a text file into the "shared" folder of the data root (as
// shares are) and answers Saved. Tests install ScriptedMail.
#include <string>
#include <vector>

#include "platform/native/service.hpp"

namespace platform::native {

struct MailMessage {
  std::vector<std::string> to;
  std::string subject;
  std::string body;
  Json toJson() const { return Json{{"to", to}, {"subject", subject}, {"body", body}}; }
};

enum class MailResult { Sent, Saved, Cancelled, Failed };
// "sent", "saved", "cancelled", "failed".
const char* nameOf(MailResult result);

using MailReply = std::function<void(MailResult)>;

class Mail {
 public:
  virtual ~Mail() = default;
  virtual bool canShow() const = 0;
  virtual void show(const MailMessage& message, MailReply reply) = 0;
  static std::unique_ptr<Mail> makeDesktop();
};

class DesktopMail : public Mail {
 public:
  bool canShow() const override { return true; }
  void show(const MailMessage& message, MailReply reply) override;

 private:
  int count_ = 0;
};

// Records "show" {to, subject, body}; answer() ends the oldest open form.
class ScriptedMail : public Mail {
 public:
  bool canShow() const override { return available; }
  void show(const MailMessage& message, MailReply reply) override {
    log.record("show", message.toJson());
    waiting_.add(std::move(reply));
  }
  bool answer(MailResult result) { return waiting_.answer(result); }

  CallLog log;
  bool available = true;

 private:
  Waiting<MailResult> waiting_;
};

}  // namespace platform::native
