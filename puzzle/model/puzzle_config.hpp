#pragma once
// The configuration members the puzzle model reads.
namespace puzzleConfig {

// A syllable word built from other tiles ends the current hint (default true).
bool sylResetHint();

}  // namespace puzzleConfig
