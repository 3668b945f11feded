// Mail through the system's form, or a mailto address with the subject and body encoded.
#include <gtest/gtest.h>

#include "platform/native/mail.hpp"
#include "services/email_sender.hpp"
#include "services/promo/promo_fixture.hpp"

namespace {

class EmailSenderTest : public testing_support::PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    // The installed service owns the object through the unique_ptr; the fixture keeps a plain
    // pointer to script it and read its log. A new one is installed for each test, so the log
    // starts empty.
    mail = &platform::native::install<platform::native::Mail>(std::make_unique<platform::native::ScriptedMail>());
  }
  platform::native::ScriptedMail* mail = nullptr;
};

TEST_F(EmailSenderTest, TheFormTakesTheTextsAsTheyStand) {
  comm::EmailSender::send({"help@example.invalid", "طلب حذف", "a b\nc"});
  ASSERT_EQ(mail->log.count("show"), 1);
  EXPECT_EQ(mail->log.last("show")->args,
            (platform::Json{{"to", {"help@example.invalid"}}, {"subject", "طلب حذف"}, {"body", "a b\nc"}}));
  EXPECT_TRUE(opened().empty());
}

TEST_F(EmailSenderTest, WithoutAFormAMailtoAddressOpens) {
  mail->available = false;
  comm::EmailSender::send({"help@example.invalid", "Data - 1", "a b\nc"});
  // A space becomes %20, not a plus sign, and a single line feed becomes the pair %0D%0A.
  EXPECT_EQ(opened(), std::vector<std::string>{"mailto:help@example.invalid?subject=Data%20-%201&body=a%20b%0D%0Ac"});
  EXPECT_EQ(mail->log.count("show"), 0);

  EXPECT_EQ(comm::EmailSender::encode("ب"), "%D8%A8") << "one escape per byte";
  // The characters _ . ~ - stay as they are, while / ? & are escaped, so an & in a text cannot
  // start another field of the address.
  EXPECT_EQ(comm::EmailSender::encode("x_y.z~-/?&"), "x_y.z~-%2F%3F%26");
  EXPECT_EQ(comm::EmailSender::encode(""), "");
}

}  // namespace
