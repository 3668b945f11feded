// The kit's text field where the device gives no native one: the keyboard's events with typed
// Arabic, the length cap, cancel, the caret and selection, another field taking the keyboard,
// a headless script typing into it, its picture; and the native field where there is one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/native/service.hpp"
#include "platform/native/text_field.hpp"
#include "platform/render/renderer.hpp"
#include "platform/window/script.hpp"
#include "support/golden.hpp"
#include "support/runtime_fixture.hpp"
#include "ui/widgets/text_field.hpp"

namespace {

using namespace platform;
using native::TextFieldEvent;
using native::TextFieldPhase;

class TextFieldTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    native::resetAll();
  }
  void TearDown() override {
    native::resetAll();
    RuntimeTest::TearDown();
  }
  Ref<TextField> field(TextFieldOptions o = {}) {
    return TextField::create(rt->stage().sceneLayer(), 400, 300, o, [this](const TextFieldEvent& e) {
      events.push_back(std::string(native::nameOf(e.phase)) + (e.phase == TextFieldPhase::Editing ||
                                                                        e.phase == TextFieldPhase::Submitted
                                                                    ? ":" + e.text
                                                                    : ""));
    });
  }
  Input& input() { return rt->input(); }
  std::vector<std::string> events;
};

TEST_F(TextFieldTest, TypedArabicGivesTheNativeFieldsFourEvents) {
  auto f = field();
  ASSERT_FALSE(f->isNative());
  EXPECT_FALSE(input().typeText("x"));  // nobody has the keyboard yet
  input().tapAt(400, 300);
  EXPECT_TRUE(f->hasFocus());
  EXPECT_TRUE(input().typeText("أحمد"));
  EXPECT_TRUE(input().typeText(" علي"));
  input().editKey(EditKey::Backspace);
  EXPECT_EQ(f->getText(), "أحمد عل");
  input().editKey(EditKey::Enter);
  EXPECT_EQ(events, (std::vector<std::string>{"began", "editing:أحمد", "editing:أحمد علي", "editing:أحمد عل",
                                              "submitted:أحمد عل", "ended"}));
  EXPECT_FALSE(f->hasFocus());
  EXPECT_FALSE(input().typeText("x"));
  EXPECT_EQ(f->getText(), "أحمد عل");
}

TEST_F(TextFieldTest, TheCapHoldsForTypingSettingAndReplacing) {
  TextFieldOptions o;
  o.maxLength = 5;
  o.text = "سبعة أحرف";  // 9 characters: cut at once
  auto f = field(o);
  EXPECT_EQ(f->getText(), "سبعة ");
  f->setText("");
  f->setFocus(true);
  input().typeText("مرحبا بكم");
  EXPECT_EQ(f->getText(), "مرحبا");
  input().typeText("ز");  // full: nothing changes, no event
  EXPECT_EQ(f->getText(), "مرحبا");
  EXPECT_EQ(events.back(), "editing:مرحبا");
  // Two characters selected make room for two.
  f->select(3, 5);
  input().typeText("سلام");
  EXPECT_EQ(f->getText(), "مرحسل");
}

TEST_F(TextFieldTest, CancelEndsWithoutSubmittingAndAnotherFieldTakesTheKeyboard) {
  auto a = field();
  a->setFocus(true);
  input().typeText("نص");
  input().editKey(EditKey::Escape);
  EXPECT_EQ(events, (std::vector<std::string>{"began", "editing:نص", "ended"}));
  EXPECT_EQ(a->getText(), "نص");

  events.clear();
  a->setFocus(true);
  TextFieldOptions o;
  o.name = "other";
  std::vector<std::string> other;
  auto b = TextField::create(rt->stage().sceneLayer(), 400, 500, o,
                             [&](const TextFieldEvent& e) { other.push_back(native::nameOf(e.phase)); });
  b->setFocus(true);
  EXPECT_EQ(events, (std::vector<std::string>{"began", "ended"}));
  input().typeText("ب");
  EXPECT_EQ(b->getText(), "ب");
  EXPECT_EQ(a->getText(), "نص");
  // A removed field lets the keyboard go and hears nothing more.
  b->removeSelf();
  EXPECT_FALSE(input().typeText("x"));
  EXPECT_EQ(other, (std::vector<std::string>{"began", "editing"}));
}

TEST_F(TextFieldTest, ArrowsWalkRightToLeftOverArabicAndShiftSelects) {
  auto f = field();
  f->setFocus(true);
  input().typeText("سلام");  // caret after the last letter, at the left end
  EXPECT_EQ(f->caret(), 4);
  input().editKey(EditKey::Right);  // towards the start of an Arabic text
  input().editKey(EditKey::Right);
  EXPECT_EQ(f->caret(), 2);
  input().editKey(EditKey::Right, true);
  EXPECT_EQ(f->caret(), 1);
  EXPECT_EQ(f->anchor(), 2);
  input().typeText("ع");  // replaces the selected letter
  EXPECT_EQ(f->getText(), "سعام");
  input().editKey(EditKey::Home);
  input().editKey(EditKey::Delete);
  EXPECT_EQ(f->getText(), "عام");
  input().editKey(EditKey::Left);  // on towards the end
  EXPECT_EQ(f->caret(), 1);

  // A Latin text walks left to right.
  f->setText("abc");
  input().editKey(EditKey::Left);
  EXPECT_EQ(f->caret(), 2);
}

TEST_F(TextFieldTest, AHeadlessScriptTypesIntoTheFieldAndTheCapHolds) {
  auto renderer = render::install(*rt);
  TextFieldOptions o;
  o.name = "nameField";
  o.maxLength = 8;
  auto f = field(o);
  window::ScriptRunner runner(*rt, *renderer, (std::filesystem::path(::testing::TempDir()) / "field_script").string());
  ASSERT_TRUE(runner.load("type قبل التركيز\n"));
  EXPECT_FALSE(runner.run());
  EXPECT_NE(runner.error().find("line 1"), std::string::npos) << runner.error();
  ASSERT_TRUE(runner.load("tap-name nameField\ntype أحمد علي سالم\nexpect-text أحمد علي\ntype زيادة\n"
                          "expect-no-text أحمد علي زيادة\nkey enter\n"))
      << runner.error();
  EXPECT_TRUE(runner.run()) << runner.error();
  EXPECT_EQ(f->getText(), "أحمد علي");  // cut at 8 characters
  EXPECT_EQ(events.back(), "ended");
}

TEST_F(TextFieldTest, TheNativeFieldServesWhereThereIsOneAndKeepsTheCap) {
  auto* s = &native::install<native::TextField>(std::make_unique<native::ScriptedTextField>());
  TextFieldOptions o;
  o.maxLength = 4;
  auto f = field(o);
  ASSERT_TRUE(f->isNative());
  ASSERT_EQ(s->texts.size(), 1u);
  const auto id = s->texts.begin()->first;
  s->send(id, {TextFieldPhase::Began, ""});
  s->send(id, {TextFieldPhase::Editing, "محمود"});
  rt->runUntilIdle();
  EXPECT_EQ(f->getText(), "محمو");
  EXPECT_EQ(s->texts[id], "محمو");
  EXPECT_EQ(events, (std::vector<std::string>{"began", "editing:محمو"}));
  f->removeSelf();
  EXPECT_EQ(s->texts.count(id), 0u);
}

class TextFieldGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    console::clear();
    console::setEcho(false);
    RuntimeOptions o;
    o.contentWidth = 400;
    o.contentHeight = 120;
    rt = Runtime::create(o);
    renderer = render::install(*rt, {1, {0.85, 0.88, 0.92, 1}});
  }
  void TearDown() override {
    renderer.reset();
    rt.reset();
    console::setEcho(true);
  }
  std::unique_ptr<Runtime> rt;
  std::shared_ptr<render::Renderer> renderer;
};

TEST_F(TextFieldGolden, ArabicTextWithItsCaretAndASelection) {
  // The second word selected from its start on the right to the caret at the text's left end;
  // below, an unfocused field: its text alone.
  TextFieldOptions o;
  o.font = "";
  auto top = TextField::create(rt->stage().sceneLayer(), 200, 35, o, nullptr);
  top->setFocus(true);
  rt->input().typeText("بيلور فانسك");
  top->select(6, 11);
  o.text = "كلمات";
  TextField::create(rt->stage().sceneLayer(), 200, 90, o, nullptr);
  renderer->render();
  testing_support::expectGolden(*renderer->snapshot(), PV_TEST_DIR, "text_field_arabic");
}

}  // namespace
