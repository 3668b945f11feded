#pragma once
// One console sink for the whole process. Every line also lands in a buffer that tests read.
#include <string>
#include <string_view>
#include <vector>

namespace platform::console {

// Writes one line (no trailing newline needed). Modules prefix their lines with their name.
void print(std::string_view line);

// Lines written since the last clear, oldest first.
std::vector<std::string> lines();
bool contains(std::string_view fragment);
void clear();

// When false, lines are kept in the buffer only (the default for tests is to echo).
void setEcho(bool echo);

}  // namespace platform::console
