#pragma once
// The game's short sound effects, named by id. An id stands for one file in "res/sounds/" or
// for a list of files (effects that vary). Effects play only while the player has sound on
// (the setting soundOn); an id the table does not know plays nothing.
//
// Loading and channels are the platform player's: each file is read once on its first play
// and kept; plays overlap and never wait for each other.
//
// Where this module does otherwise than the game's sound table describes, and why:
// - The wheel ticks load on their first play like every file, not when the module loads: an
//   early load would open the audio device at start-up for three clicks the player may never hear.
// - Lists that the caller picks from by index (star appearances, keys, wheel notes) are played
//   with play(id, index), so the file lists stay in this module instead of in every caller.
// - A stored soundOn that is not a boolean counts as on: only a stored false silences, so a
//   damaged settings file never mutes the game.
// - A missing file or no audio device plays nothing and fails nothing (the player names a
//   missing file once on the console), as the effects are never essential to play.
// - A delayed play may name its owner and stays silent when that owner has ended before the
//   play is due, so a screen left mid-effect does not sound on into the next one.
// - The files are synthesised by tools/soundgen under the table's file names, in place of
//   recorded effects.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/lifetime.hpp"

namespace Sounds {

// Single effects.
inline constexpr std::string_view tap = "tap";
inline constexpr std::string_view dialogAppear = "dialogAppear";
inline constexpr std::string_view correctWord = "correctWord";
inline constexpr std::string_view wrongWord = "wrongWord";
inline constexpr std::string_view almostCorrect = "almostCorrect";
inline constexpr std::string_view alreadyFound = "alreadyFound";
inline constexpr std::string_view blockUp = "blockUp";
inline constexpr std::string_view crossAddLetter = "crossAddLetter";
inline constexpr std::string_view crossRemoveLetter = "crossRemoveLetter";
inline constexpr std::string_view crossSelectLine = "crossSelectLine";
inline constexpr std::string_view hint = "hint";
inline constexpr std::string_view hintAreaShow = "hintAreaShow";
inline constexpr std::string_view levelStart = "levelStart";
inline constexpr std::string_view levelFinished = "levelFinished";
inline constexpr std::string_view star = "star";
inline constexpr std::string_view starFail = "starFail";
inline constexpr std::string_view coinShow = "coinShow";
inline constexpr std::string_view coinTile = "coinTile";
inline constexpr std::string_view coinCollect = "coinCollect";
inline constexpr std::string_view tada = "tada";
inline constexpr std::string_view showCard = "showCard";
inline constexpr std::string_view spinAward = "spinAward";
inline constexpr std::string_view spinBadAward = "spinBadAward";
inline constexpr std::string_view pickAward = "pickAward";
inline constexpr std::string_view panelMove = "panelMove";
inline constexpr std::string_view pageFlip = "pageFlip";
inline constexpr std::string_view pageFlip1 = "pageFlip1";
inline constexpr std::string_view flash = "flash";
inline constexpr std::string_view stone = "stone";
inline constexpr std::string_view mthlReveal = "mthlReveal";
inline constexpr std::string_view hit = "hit";
inline constexpr std::string_view ship = "ship";
inline constexpr std::string_view sailBoat = "sailBoat";
inline constexpr std::string_view pirate = "pirate";
inline constexpr std::string_view laugh = "laugh";
inline constexpr std::string_view seagull = "seagull";
inline constexpr std::string_view scream = "scream";
inline constexpr std::string_view volcano = "volcano";
inline constexpr std::string_view explosion = "explosion";
inline constexpr std::string_view thug = "thug";
inline constexpr std::string_view panic = "panic";
inline constexpr std::string_view ramadanIntro = "ramadanIntro";
inline constexpr std::string_view ramadanStarInFill = "ramadanStarInFill";
inline constexpr std::string_view ramadanStarFly = "ramadanStarFly";
inline constexpr std::string_view ramadanCannon = "ramadanCannon";
// Lists. play(id) picks one file at random; play(id, index) plays the index-th (from 1).
inline constexpr std::string_view ramadanStarAppear = "ramadanStarAppear";  // first, second, third star
inline constexpr std::string_view fSounds = "fSounds";                      // fireworks
inline constexpr std::string_view keySounds = "keySounds";                  // keyboard keys
inline constexpr std::string_view cookSounds = "cookSounds";                // letter-wheel notes

// The files of an id (one for a single effect), or nullptr for an id the table does not have.
const std::vector<std::string>* files(std::string_view id);

// Plays the effect once, alongside whatever else plays. Nothing for an unknown id or while
// sound is off.
void play(std::string_view id);
// Plays the index-th file (from 1) of the id's list; nothing outside the list.
void play(std::string_view id, int index);
// After `delay` ms plays the effect; nothing at all when the id is unknown or sound is off
// at the call, and sound is checked again when it is due.
void playDelayed(std::string_view id, platform::Ms delay);
// The same, silent when `owner` (the screen or object that asked) ends before it is due.
void playDelayed(const platform::Owner& owner, std::string_view id, platform::Ms delay);
// The next wheel tick ("tick_wheel_a1", "tick_wheel_a1", "tick_wheel_a2", round and round).
// While sound is off nothing plays and the turn does not move.
void playTick();

// Whether sound is on (the setting soundOn).
bool isOn();

}  // namespace Sounds
