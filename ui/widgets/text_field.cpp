/*
 * Implements a single-line text input for right-to-left and left-to-right text. create asks the
 * device for a native field first; if it gets id 0, buildKit draws the box, selection, label and
 * caret instead. chars_ holds the text as code points, text_ is the same text in UTF-8 for drawing
 * and events, and caret_ and anchor_ are indices into chars_ that are equal when nothing is
 * selected. In the drawn field, typed input enters at receive, passes through replaceSelection and
 * changed, and leaves as an Editing event. Gaining and losing focus is tracked by a receiver id,
 * and endEditing returns the field to rest.
 */
#include "ui/widgets/text_field.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/text_metrics.hpp"
#include "platform/input/input.hpp"
#include "platform/services/codecs.hpp"

using namespace platform;
using native::TextFieldPhase;

namespace {

constexpr double kPad = 10;      // between the box's sides and the text
constexpr Ms kBlink = 530;       // the caret's half period

// Editing works on code points so that indices and maxLength never split a multi-byte UTF-8
// sequence.
std::u32string decode(std::string_view s) {
  auto cps = utf8::codePoints(s);
  return {cps.begin(), cps.end()};
}

std::string encode(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) out += utf8::encode(c);
  return out;
}

// Covers Hebrew, Arabic and neighbouring scripts, plus their presentation forms.
bool isRtlLetter(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}
// Latin, Greek and Cyrillic letters. Digits and punctuation belong to neither test, so rightToLeft
// skips them.
bool isLtrLetter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x00C0 && c <= 0x024F) ||
         (c >= 0x0370 && c <= 0x052F);
}

// One line: line breaks and tabs become blanks, other control characters go.
std::u32string singleLine(std::u32string s) {
  std::u32string out;
  for (char32_t c : s) {
    if (c == '\n' || c == '\r' || c == '\t')
      out += U' ';
    else if (c >= 0x20 && c != 0x7F)
      out += c;
  }
  return out;
}

}  // namespace

TextField::TextField(const TextFieldOptions& o) : options_(o) {}

Ref<TextField> TextField::create(const Ref<Group>& parent, double x, double y, const TextFieldOptions& options,
                                 native::TextFieldListener listener) {
  auto f = std::make_shared<TextField>(options);
  f->x = x;
  f->y = y;
  f->name = options.name;
  f->listener_ = std::move(listener);
  // Has to come before the localToContent calls below, which depend on where the parent stands.
  display::place(f, parent);
  f->chars_ = singleLine(decode(options.text));
  if (options.maxLength > 0 && int(f->chars_.size()) > options.maxLength) f->chars_.resize(options.maxLength);
  f->text_ = encode(f->chars_);
  f->caret_ = f->anchor_ = int(f->chars_.size());

  // A native field where the device has one, over the box as it stands on the screen.
  native::TextFieldOptions no;
  // The native field needs screen measures, so the centre and one corner are converted and the
  // distance doubled. A 200 by 50 box under a scale of 2 gives 400 by 100; abs covers a mirrored
  // parent.
  Point c = f->localToContent(0, 0);
  Point corner = f->localToContent(options.width / 2, options.height / 2);
  no.x = c.x;
  no.y = c.y;
  no.width = 2 * std::abs(corner.x - c.x);
  no.height = 2 * std::abs(corner.y - c.y);
  no.text = f->text_;
  no.font = options.font;
  no.size = options.size;
  no.hasBackground = options.hasBackground;
  auto& field = native::get<native::TextField>();
  TextField* self = f.get();
  f->nativeId_ = field.create(no, Owner(*f).bind([self](const native::TextFieldEvent& e) {
    native::TextFieldEvent out = e;
    // These two phases carry new text, which is cleaned and cut like any other input before it is
    // stored. The listener receives the stored form, not the raw one.
    if (e.phase == TextFieldPhase::Editing || e.phase == TextFieldPhase::Submitted) {
      auto cps = singleLine(decode(e.text));
      bool cut = self->options_.maxLength > 0 && int(cps.size()) > self->options_.maxLength;
      if (cut) cps.resize(self->options_.maxLength);
      self->chars_ = cps;
      self->text_ = encode(cps);
      // The native field still shows the characters that were cut, so it is set to the shortened
      // text.
      if (cut) native::get<native::TextField>().setText(self->nativeId_, self->text_);
      out.text = self->text_;
    }
    if (self->listener_) self->listener_(out);
  }));
  if (f->nativeId_ != 0) {
    f->addFinalizeListener([id = f->nativeId_] { native::get<native::TextField>().remove(id); });
    // Something to find and tap on the screen where the native field lies.
    auto area = display::newRect(f, 0, 0, options.width, options.height);
    area->isVisible = false;
    area->isHitTestable = true;
    area->addTapListener([self](const TapEvent&) {
      self->setFocus(true);
      return true;
    });
  } else {
    f->buildKit();
  }
  return f;
}

// The creation order is the drawing order: background, selection, label, caret. The selection
// therefore lies behind the letters and the caret in front.
void TextField::buildKit() {
  const double w = options_.width, h = options_.height;
  auto self = std::static_pointer_cast<Group>(shared_from_this());
  box_ = display::newContainer(self, w, h);
  background_ = display::newRoundedRect(box_, 0, 0, w, h, std::min(10.0, h / 4));
  background_->setFillColor(1, 1, 1, options_.hasBackground ? 0.92 : 0);
  background_->isHitTestable = true;
  selection_ = display::newRect(box_, 0, 0, 0, options_.size * 1.15);
  selection_->setFillColor(0.55, 0.75, 1.0, 0.6);
  // Anchored at its left edge, so layoutKit can set x to the smaller end and the width to the
  // distance.
  selection_->anchorX = 0;
  selection_->isVisible = false;
  display::TextOptions t;
  t.parent = box_;
  t.font = options_.font;
  t.fontSize = options_.size;
  t.align = TextAlign::Right;
  label_ = display::newText(t);
  label_->setFillColor(options_.textColor.r, options_.textColor.g, options_.textColor.b, options_.textColor.a);
  // Anchored at its right edge, which layoutKit puts at the padded right side of the box plus the
  // scroll.
  label_->anchorX = 1;
  caretMark_ = display::newRect(box_, 0, 0, std::max(2.0, options_.size / 14), options_.size * 1.1);
  caretMark_->setFillColor(0.1, 0.35, 0.9);
  caretMark_->isVisible = false;
  addTapListener([this](const TapEvent& e) {
    // The first tap takes focus and puts the caret at the end; later taps move it to the nearest
    // gap between characters.
    if (!hasFocus()) {
      setFocus(true);
    } else {
      Point p = contentToLocal(e.x, e.y);
      caret_ = anchor_ = indexAt(p.x);
      layoutKit();
    }
    return true;
  });
  layoutKit();
}

// The first letter with a clear direction decides for the whole text: "12 abc" skips the digits
// and the blank, then reads as left-to-right because of the "a".
bool TextField::rightToLeft() const {
  for (char32_t c : chars_) {
    if (isRtlLetter(c)) return true;
    if (isLtrLetter(c)) return false;
  }
  return true;  // an empty or neutral text reads as Arabic
}

// Local x of the gap before chars_[index]. With a width of 200, no scroll and a prefix 30 wide,
// right is 90: a right-to-left text gives 60, and a left-to-right text 50 wide in total gives 70.
// The prefix is measured as one string because joined letters differ in width from single ones.
double TextField::caretX(int index) const {
  auto& metrics = Runtime::current().stage().textMetrics();
  auto widthOf = [&](const std::u32string& s) {
    return s.empty() ? 0.0 : metrics.measure(encode(s), options_.font, options_.size, 0).width;
  };
  const double right = options_.width / 2 - kPad + scroll_;
  const double before = widthOf(chars_.substr(0, std::size_t(std::clamp(index, 0, int(chars_.size())))));
  if (rightToLeft()) return right - before;
  // A left-to-right text stands at the right too (the field is right-aligned): its start is
  // its whole width left of there.
  return right - widthOf(chars_) + before;
}

// Tries each gap, including the one after the last character, and keeps the lower index on a tie.
// An empty text gives 0.
int TextField::indexAt(double localX) const {
  int best = 0;
  double bestD = 1e300;
  for (int i = 0; i <= int(chars_.size()); ++i) {
    double d = std::abs(caretX(i) - localX);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

void TextField::layoutKit() {
  // With a native field there is no drawn box, so callers need not check which kind they have.
  if (!box_) return;
  label_->setText(text_);
  // Keep the caret inside the box: the text slides when it is longer than the box.
  const double inner = options_.width / 2 - kPad;
  double cx = caretX(caret_);
  // A larger scroll moves the text to the right. With inner = 90 and the caret at -120, 30 is
  // added and the caret lands on the edge at -90.
  if (cx < -inner) scroll_ += -inner - cx;
  if (cx > inner) scroll_ -= cx - inner;
  // No slide further than the text needs.
  double full = label_->measuredWidth();
  // A text 250 wide with inner = 90 may slide by 70 at most; one that fits is brought back to 0.
  scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, full - 2 * inner));
  label_->x = inner + scroll_;
  label_->y = 0;
  // Computed again because the scroll may have changed since cx was taken.
  caretMark_->x = caretX(caret_);
  if (anchor_ != caret_) {
    double a = caretX(anchor_), b = caretX(caret_);
    selection_->x = std::min(a, b);
    selection_->setWidth(std::abs(a - b));
    selection_->isVisible = true;
  } else {
    selection_->isVisible = false;
  }
}

void TextField::setText(const std::string& text) {
  chars_ = singleLine(decode(text));
  if (options_.maxLength > 0 && int(chars_.size()) > options_.maxLength) chars_.resize(options_.maxLength);
  text_ = encode(chars_);
  // The old indices may lie beyond the new text, so both go to its end.
  caret_ = anchor_ = int(chars_.size());
  if (nativeId_) native::get<native::TextField>().setText(nativeId_, text_);
  layoutKit();
}

void TextField::select(int from, int to) {
  const int n = int(chars_.size());
  // from becomes the fixed end and to the caret, so a selection may run backwards; both are
  // clamped to the text.
  anchor_ = std::clamp(from, 0, n);
  caret_ = std::clamp(to, 0, n);
  layoutKit();
}

bool TextField::hasFocus() const {
  if (nativeId_) return false;  // the native field keeps its own focus
  auto* rt = Runtime::currentOrNull();
  // The stored id must match the input's current receiver, so an outdated id does not count as
  // focus.
  return rt && receiverId_ != 0 && rt->input().textReceiverId() == receiverId_;
}

void TextField::setFocus(bool on) {
  if (isRemoved()) return;
  if (nativeId_) {
    native::get<native::TextField>().setFocus(on ? nativeId_ : 0);
    return;
  }
  // Without this, asking twice for the same state would send a second Began or Ended.
  if (on == hasFocus()) return;
  auto& input = Runtime::current().input();
  if (on) {
    receiverId_ = input.setTextReceiver(
        *this, [this](const TextEntry& e) { receive(e); },
        [this] {
          // Another field took the keyboard.
          receiverId_ = 0;
          // The id is cleared before this call so that endEditing does not touch the receiver that
          // has just taken over.
          endEditing(false);
        });
    caret_ = anchor_ = int(chars_.size());
    layoutKit();
    blink();
    send(TextFieldPhase::Began);
  } else {
    input.clearTextReceiver(receiverId_);
    receiverId_ = 0;
    endEditing(false);
  }
}

void TextField::endEditing(bool submitted) {
  // Submitted goes out before the field gives up the keyboard and always ahead of Ended; leaving
  // without submitting sends Ended alone.
  if (submitted) send(TextFieldPhase::Submitted);
  if (receiverId_) {
    Runtime::current().input().clearTextReceiver(receiverId_);
    receiverId_ = 0;
  }
  blink_.cancel();
  if (caretMark_) caretMark_->isVisible = false;
  // Drops the selection but keeps the caret where it was.
  anchor_ = caret_;
  layoutKit();
  send(TextFieldPhase::Ended);
}

void TextField::blink() {
  // Restarting shows the caret at once for a full half period, so it stays visible while the user
  // types or moves.
  blink_.cancel();
  caretMark_->isVisible = true;
  blink_ = Runtime::current().timers().after(
      *this, kBlink, [this] { caretMark_->isVisible = !caretMark_->isVisible; }, 0);
}

void TextField::send(TextFieldPhase phase) {
  if (!listener_) return;
  native::TextFieldEvent e;
  e.phase = phase;
  e.text = text_;
  listener_(e);
}

// Common end of each edit to chars_: text_ must be rebuilt first, since both the label and the
// event read it.
void TextField::changed() {
  text_ = encode(chars_);
  layoutKit();
  blink();
  send(TextFieldPhase::Editing);
}

void TextField::replaceSelection(const std::u32string& with) {
  const int from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
  std::u32string add = with;
  if (options_.maxLength > 0) {
    // Selected characters count as free room because they are about to go. With maxLength 10, a
    // full field and 3 selected, a paste of 5 is cut to 3.
    const int room = options_.maxLength - (int(chars_.size()) - (to - from));
    if (room <= 0) add.clear();
    else if (int(add.size()) > room) add.resize(room);
  }
  if (add.empty() && from == to) return;  // nothing to change (a full field refuses more)
  chars_ = chars_.substr(0, from) + add + chars_.substr(to);
  // The caret goes behind the inserted text; after a deletion add is empty and it stays at from.
  caret_ = anchor_ = from + int(add.size());
  changed();
}

void TextField::receive(const TextEntry& e) {
  // An entry without a key is typed or pasted text; the others are editing commands.
  if (!e.key) {
    replaceSelection(singleLine(decode(e.text)));
    return;
  }
  const int n = int(chars_.size());
  const bool sel = caret_ != anchor_;
  auto moveTo = [&](int to) {
    caret_ = std::clamp(to, 0, n);
    // With Shift held the anchor stays put, so the move extends or shrinks the selection.
    if (!e.shift) anchor_ = caret_;
    layoutKit();
    blink();
  };
  // On a right-to-left text the left arrow goes on towards the text's end.
  const int leftward = rightToLeft() ? 1 : -1;
  switch (*e.key) {
    case EditKey::Backspace:
      // Without a selection, the character before the caret is selected and then replaced with
      // nothing. At index 0 the range stays empty and replaceSelection returns without an event.
      if (!sel && caret_ > 0) anchor_ = caret_ - 1;
      replaceSelection(U"");
      break;
    case EditKey::Delete:
      // The same method with the character after the caret; at the end of the text nothing
      // happens.
      if (!sel && caret_ < n) anchor_ = caret_ + 1;
      replaceSelection(U"");
      break;
    case EditKey::Left:
    case EditKey::Right: {
      // Steps are in text order, not screen direction: in an Arabic text Left adds 1 to the index
      // and Right subtracts 1.
      const int step = *e.key == EditKey::Left ? leftward : -leftward;
      if (sel && !e.shift) {
        // An arrow without Shift drops the selection at its side.
        moveTo(step > 0 ? std::max(caret_, anchor_) : std::min(caret_, anchor_));
      } else {
        moveTo(caret_ + step);
      }
      break;
    }
    case EditKey::Home: moveTo(0); break;
    case EditKey::End: moveTo(n); break;
    case EditKey::Enter: endEditing(true); break;
    case EditKey::Escape: endEditing(false); break;
  }
}
