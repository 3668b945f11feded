#pragma once
// The player's country: the saved code (setting userCountryCode, a lower-case two-letter
// code), the country table (English names, which are keys, and Arabic names), the flags, and
// the lookup that finds the code when none is saved.
//
// The lookup asks the geolocation endpoints named by countryServers one at a time, in list
// order, each with its own short time-out, until one answers a two-letter code; concurrent
// requests share one lookup, and a saved code ends all lookups. Start-up installs the chain
// (installChain); without it a lookup fails on the next tick, so nothing else reaches the
// network. The endpoints' hosts are deployment values (countryHosts: name -> address).
#include <functional>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace UserCountry {

// The code (lower case), or nothing when the lookup failed.
using Answer = std::function<void(std::optional<std::string> code)>;
using Lookup = std::function<void(Answer done)>;

// The saved code, given at once (returned, and to `callback`); else a lookup, shared with
// every request made while it runs, that saves what it finds. A failed lookup prints its
// reason ("Failed to fetch country code", "No country code services are configured").
std::optional<std::string> getCountryCode(Answer callback);
// The table's English name of a code, any case ("DZ" -> "algeria"); "" for no such code.
std::string getCountryName(const std::string& code);
// The table's Arabic name of a code, any case; "" for no such code.
std::string getCountryArabicName(const std::string& code);
// The name of the saved code, or nothing (no code saved, or one the table lacks).
std::optional<std::string> getSavedCountryName();
// The saved code ("" when none), lower case.
std::string getCountrySavedCode();
// "res2/friends/flags/<code>.png" for a code or an English name of the table (any case);
// "" for anything else.
std::string getCountryFlag(const platform::Json& value);
// The code of an English name (lower case); "" for a name the table lacks.
std::string countryToCountryCode(const std::string& name);

// How a lookup asks the endpoints; installChain() installs the endpoint chain.
void setLookup(Lookup lookup);
void installChain();

// What one endpoint's answer reads as: a two-letter code in lower case, or nothing. `form`
// is "text", "trace" or "json"; `field` the JSON key (or a dotted path).
std::optional<std::string> readAnswer(const std::string& body, const std::string& form, const std::string& field);

}  // namespace UserCountry
