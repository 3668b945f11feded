#pragma once
// The game's configuration: every tunable (ad levels and spans, rewards, texts, links, event
// dates, feature switches, cache times, server addresses) is a member with a built-in default
// that the remote-configuration service may override without a new release.
//
// A member is named by its remote key: the constants in config_members.hpp hold those keys
// (app_configuration::videoAward == "videoAward", app_configuration::adsFsinGameLevel ==
// "adsFsinGameLevel2"). Keys built at run time ("banner_h_<w>_<h>", the monthly-island keys)
// are read through the same get, without a default.
//
// "Nothing" is a null platform::Json.
#include <string>
#include <string_view>

#include "foundation/config/config_members.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json

namespace app_configuration {

using platform::Json;

// The member's current value: the remote value when one is set (see
// comm::firebase_config::getVal), else its built-in default; null for an empty key or a key
// with neither.
Json get(std::string_view member);

// The member as a number: its value when that is a finite number, else its built-in default
// (a remote value of the wrong type does not count), else 0 with a console line. Callers
// never repeat the default: it is written in the member table only.
double number(std::string_view member);

// The member as a text that may be switched off: "" for nothing, a value that is not a text,
// and the unset marker "xxx".
std::string text(std::string_view member);

// First call of the run: the value passed through the percentage pick (comm::picker::pick);
// cached for the rest of the run, also across refresh.
Json pick(std::string_view member);

// First call of the run: get; cached for the rest of the run.
Json getOnce(std::string_view member);

// Starts a fetch of remote values (not waited for).
void refresh();

// The settings record of the short-link service.
Json getDynamicParams();

// Tests only: forgets the run cache of pick and getOnce.
void resetRunCacheForTests();

}  // namespace app_configuration
