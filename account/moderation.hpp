#pragma once
// Name moderation: whether a new display name may be used. The local word lists judge first
// (LocalModeration); then, for moderateProb percent of the names, the backend's function
// PV_moderateName asks its language model (the model's key lives on the server only). The
// backend refuses a name on every doubt; this client refuses on every failure too, so an
// error never lets a name through.
//
// Answers given to onDone:
//   {moderated: true}   the name may be used
//   {moderated: false}  it may not
//   {isError: true, code, msg}  no verdict: code "network_error" (no answer reached us),
//                       "server_error" (an error status; msg "Error: <status> Response: <body>")
//                       or "unexpected_response" (an answer without a verdict; no msg)
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace LocalModeration {

// The lists, each selected by a bit; the bits combine.
enum Flags : int { Strict = 1, StandAlone = 2, Inappropriate = 4, All = 7 };

// True when the text hits one of the selected lists:
// - Strict: a word anywhere inside the text reduced to its letters (spaces, digits and
//   punctuation dropped, so "f.u c k" still hits);
// - StandAlone: a word whose first place in the lower-cased text has, on both sides, a
//   character of another script than the word's first letter (Latin, Arabic or anything else;
//   the ends of the text count as anything else);
// - Inappropriate: a whole word (no ASCII letter, digit or underscore on either side) in the
//   letters form or in the lower-cased text.
bool inappropriateText(std::string_view text, int flags = All);

// The lower-cased text (ASCII and the other cased scripts' letters the standard library folds).
std::string lower(std::string_view text);
// The text with only its letters: code points above 127 and ASCII letters.
std::string lettersOf(std::string_view text);

}  // namespace LocalModeration

namespace Moderation {

using Done = std::function<void(const platform::Json& answer)>;

// Judges a name (see above). The answer always comes later, on the loop thread.
void moderateContent(const std::string& text, Done onDone);
// The backend's judgement alone.
void remoteModerationText(const std::string& text, Done onDone);

// The text reduced to letters and spaces: characters above code point 127, ASCII letters
// and spaces stay; digits, punctuation and other ASCII characters go.
std::string lettersAndSpaces(std::string_view text);

// Replaces the 1..100 draw that decides whether a name goes to the backend (tests).
void setDrawForTests(std::function<int()> draw);

}  // namespace Moderation
