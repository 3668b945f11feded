#pragma once
// One slice of the fortune wheel: its weight in the draw, what it gives and how it looks. The
// configuration member wheelPrizes lists them in slice order, each an entry {prob, coins,
// spins, min, max}. A prize's record is the change record the coin store applies, so its
// coins and spins are the deltas it pays.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.hpp"

class Prize {
 public:
  // A prize from one entry; a field of the wrong kind is left out (one console line).
  static std::shared_ptr<Prize> create(const platform::Json& entry);
  // The prizes of wheelPrizes in slice order. Entries that are not records are skipped; a
  // member that gives no prize at all falls back to the built-in list (one console line).
  static std::vector<std::shared_ptr<Prize>> fromConfiguration();

  int prob = 0;                // weight in the draw of 101 outcomes
  std::optional<int> coins;    // coins given; 0 marks the empty prize
  std::optional<int> spins;    // spins given
  bool min = false;            // drawn with the small coin picture
  bool max = false;            // drawn with the large coin picture

  // The prize picture: none for the empty prize, else one path.
  std::vector<std::string> getResources() const;
  // The label of the prize dialog.
  std::string getText() const;
  // A new group in `group` with the picture at its centre; its userData "left" is minus half
  // its width.
  platform::Ref<platform::Group> draw(const platform::Ref<platform::Group>& group) const;

  // The change record: the entry with its five fields as read.
  const platform::Json& record() const { return record_; }
  // Pays the prize at once, silently, with the source "wheel": the wheel calls this when a
  // turn starts, so a turn cut short (the game killed mid-spin) loses nothing. False when the
  // coin store refused it.
  bool credit() const;
  // The announcement once the prize is shown as won: a change of 0 on each counter the prize
  // pays, source "wheel", not silent, so every listener reads the new counters.
  void announce() const;

 private:
  platform::Json record_ = platform::Json::object();
};
