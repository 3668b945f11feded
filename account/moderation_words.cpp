// The words the local name check refuses. Every word is written in letters only (no spaces,
// digits or marks), lower case, as the checks compare them.
#include "account/moderation_words.hpp"

namespace LocalModeration {

// Refused wherever they occur inside a name's letters: each is long or rare enough not to
// stand inside an ordinary name.
const std::vector<std::string>& strictWords() {
  static const std::vector<std::string> words = {
      // Latin letters
      "fuck", "shit", "bitch", "cunt", "pussy", "whore", "slut", "bastard", "asshole", "nigger", "nigga",
      "faggot", "penis", "vagina", "porn", "dildo", "wanker", "boobs", "horny", "nude", "milf", "cocksucker",
      "hitler", "pedophile", "blowjob", "handjob",
      // Arabic letters
      "شرموط", "شرموطة", "شراميط", "عاهرة", "عاهره", "عواهر", "قحبة", "قحبه", "قحاب", "منيوك", "منيوكة", "متناك",
      "متناكة", "انيكك", "نيكني", "كسامك", "كسمك", "كساختك", "كسختك", "طيزك", "طيزي", "زبري", "زبرك", "لوطي",
      "لواط", "مخنث", "ابنالكلب", "ابنكلب", "يابنالكلب", "ابنالحرام", "ولدالحرام", "ابنالزانية", "زانية", "ديوث",
      "معرص", "شرموطه", "قواد", "سكس", "بورن", "سحاقية", "مومس", "داعر", "داعرة", "يلعنك", "يلعنابوك", "خنزير",
  };
  return words;
}

// Refused only where they stand alone: short words that also occur inside ordinary words and
// names.
const std::vector<std::string>& standAloneWords() {
  static const std::vector<std::string> words = {
      "ass", "fag",
      "نيك", "زب", "زبي", "كس", "طيز", "خول", "شاذ", "كلب", "حمار", "حيوان", "جحش", "بهيم", "تيس",
      "عرص", "خرا", "حقير", "واطي",
  };
  return words;
}

// Refused as whole words; empty until the game needs it.
const std::vector<std::string>& inappropriateWords() {
  static const std::vector<std::string> words;
  return words;
}

}  // namespace LocalModeration
