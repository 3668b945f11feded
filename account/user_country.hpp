#pragma once
// The player's country: the saved code (setting userCountryCode), its lower-case English name
// (which is also the key of the country's island on the map) and the lookup that finds the
// code when none is saved.
//
// The lookup itself is the network's: whoever can ask the geolocation endpoints installs it
// with setLookup. Without one a lookup fails (the answer arrives on the next tick, never
// inside the call), and callers fall back as they would after every endpoint failed.
#include <functional>
#include <optional>
#include <string>

namespace UserCountry {

using Answer = std::function<void(std::optional<std::string> code)>;
using Lookup = std::function<void(Answer done)>;

// The saved code at once; else the lookup, saving the code it finds. The callback receives
// the code (upper case), or nothing when the lookup failed.
void getCountryCode(Answer callback);
// The lower-case English name of a code ("DZ" or "dz" -> "algeria"); "" for an unknown code.
std::string getCountryName(const std::string& code);
// The name of the saved code, or nothing (no code saved, or one the table lacks).
std::optional<std::string> getSavedCountryName();
// The saved code ("" when none).
std::string getCountrySavedCode();

void setLookup(Lookup lookup);

}  // namespace UserCountry
