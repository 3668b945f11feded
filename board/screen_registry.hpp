#pragma once
// The creation functions of the puzzle-kind screens, by kind. The screens stand above the
// board, so they register themselves here (screens::registerAll at start-up) and the board
// makes the screen of a level by its kind without knowing the screens.
#include <functional>

#include "board/puzzle_screen.hpp"

namespace boardScreens {

using CreateFn = std::function<platform::Ref<PuzzleScreen>(const PuzzleScreenOptions&)>;

// A later registration of a kind replaces the earlier one.
void registerKind(Puzzle::Type type, CreateFn create);
bool has(Puzzle::Type type);
// The screen made by the kind's function, or nullptr when the kind has none (or it made none).
platform::Ref<PuzzleScreen> create(Puzzle::Type type, const PuzzleScreenOptions& options);
// Forgets every registration.
void clear();

}  // namespace boardScreens
