#pragma once
// An Xvfb server of the test's own on a free display number; tests that need a real X
// display skip when it does not start.
#include <sys/types.h>

#include <string>

namespace testing_support {

class VirtualDisplay {
 public:
  VirtualDisplay() = default;
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay();
  // False (see why()) when Xvfb is missing or does not come up within 15 s.
  bool start();
  const std::string& name() const { return display_; }  // ":N"
  const std::string& why() const { return why_; }

 private:
  pid_t pid_ = -1;
  std::string display_, why_;
};

// The executable's path when it is on PATH, else "".
std::string findInPath(const std::string& name);

}  // namespace testing_support
