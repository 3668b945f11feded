#pragma once
// The player's coins, wheel spins and daily spins, kept on the device. Every earning and
// spending goes through update, which announces the change on the runtime bus as
// "OnCoinsChanged" {change, coins, spins, src}; listeners run inside update, so they already
// read the new values.
//
// Each counter is written three times: in plain in the store "plainS", and twice in the store
// "coins", once under each of two fixed 32-bit masks (the counter exclusive-or the mask, kept
// as a signed 32-bit number; a missing copy decodes to 0). While the configuration member
// pcdCoins is on, the coin counter is also mirrored in the player's cloud copy and taken from
// there when the device has none. While coinUsePlain is on, a counter is read from "plainS"
// first.
//
// A new player starts with 50 coins (unless a level was already opened on the board, or the
// cloud copy holds a count) and one free spin until the first spin; the first reading writes
// those values to both stores.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace coinsManager {

inline constexpr const char* kChangedEvent = "OnCoinsChanged";
inline constexpr const char* kPlainStore = "plainS";
inline constexpr const char* kMaskedStore = "coins";

// The keys of each counter: its plain copy and its mask-A copy share a key; the mask-B copy
// has its own.
struct Counter {
  const char* key;
  const char* keyB;
};
inline constexpr Counter kCoins{"D2Ol1", "D201I"};
inline constexpr Counter kSpins{"D2EOl1", "D2301I"};
inline constexpr Counter kDailySpins{"D0XOl1", "D0X01I"};

// The masks of the two copies in "coins". Every release uses these two, so files keep
// reading from one release to the next: never change them.
inline constexpr std::uint32_t kMaskA = 0x6B3D95C1u;
inline constexpr std::uint32_t kMaskB = 0x9E72A84Du;
// The most a counter may hold. A stored counter below 0 or above it (a damaged or edited
// file) reads as 0 or as this, with one console line; no change takes a counter above it.
inline constexpr int kMaxBalance = 10'000'000;

// Credits that must happen exactly once (a due reward, a bought pack) carry an id. The id is
// kept in the ledger "credited" of both coin stores, in the very write that changes their
// counters: a kill or a failed write never leaves the counters changed without the id, nor
// the id without the counters. The ledger keeps the last kMaxLedger ids.
inline constexpr const char* kLedgerKey = "credited";
inline constexpr std::size_t kMaxLedger = 512;

// A counter as stored under a mask, and back.
std::int32_t mask(std::int32_t value, std::uint32_t m);
std::int32_t unmask(std::int32_t stored, std::uint32_t m);

// The current counters (spins includes the daily spins). A read may write: the starting
// values, the cloud copy, or a repair of masked copies that disagree.
int coins();
int spins();
int dailySpins();
// Reads both spin counters at start-up; a first start writes their starting values in one
// write of each file (not one for each counter).
void openSpins();

// Applies the change record {coins, spins, dailySpins} (each an optional signed delta; a
// field present with 0 rewrites the counter unchanged). A daily spin counts in both the
// daily and the total spins. Other fields travel untouched to the listeners (a pack record,
// a wheel prize). Unless silent: dispatches OnCoinsChanged with the fresh counters, then
// plays the coin sound for a positive coin change whose source is not "coinTile". A spend
// that leaves fewer than 10 coins reports "No-coins" once per installation, silent or not.
//
// A spend larger than the counter (any negative delta that would take a counter below 0) is
// refused whole: nothing changes, nothing is announced, and the answer is false.
bool update(const platform::Json& change, std::optional<std::string> src = std::nullopt, bool silent = false);

// Sets the counters named in {coins, spins, dailySpins} to those values (each optional),
// with no event, sound or report: the account layer puts a server record in place.
void setValues(const platform::Json& values);

// Applies the change as update does, with the id in the ledger, unless the ledger of the copy
// the counters are read from holds the id already: then nothing changes (false).
bool credit(const std::string& id, const platform::Json& change, std::optional<std::string> src = std::nullopt);
// True when the ledger of the copy the counters are read from holds the id.
bool wasCredited(const std::string& id);
// Takes the id out of the ledger (written with the next change of the stores), once whoever
// owns the credit has stored on its own side that it is done.
void forgetCredit(const std::string& id);
// The ids in the ledger.
std::vector<std::string> ledger();
// True when the last write of each coin store reached the disk.
bool lastWriteOk();

// The sign-out reset: empties "coins" and "plainS" and deletes the cloud coin copy, so the
// next player on the device starts from the starting values and never inherits this one's.
void clear();

}  // namespace coinsManager
