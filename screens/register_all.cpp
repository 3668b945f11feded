/*
 * Ties each puzzle type to the create function of its screen, so that the board can open a level
 * knowing only its type.
 */
#include "screens/register_all.hpp"

#include "board/screen_registry.hpp"
#include "screens/cook_words.hpp"
#include "screens/crossword.hpp"
#include "screens/fill_word.hpp"
#include "screens/hollin.hpp"
#include "screens/syllable.hpp"

namespace screens {

// Only function addresses are handed over, so no screen is built here.
void registerAll() {
  // Each screen adds its line here.
  boardScreens::registerKind(Puzzle::Type::FillWord, &FillWord::create);
  boardScreens::registerKind(Puzzle::Type::CookWords, &CookWords::create);
  boardScreens::registerKind(Puzzle::Type::Hollin, &Hollin::create);
  boardScreens::registerKind(Puzzle::Type::Crosswrod, &Crossword::create);
  boardScreens::registerKind(Puzzle::Type::Syllable, &Syllable::create);
}

}  // namespace screens
