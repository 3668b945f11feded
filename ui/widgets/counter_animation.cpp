#include "ui/widgets/counter_animation.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/runtime.hpp"

namespace comm::counter_animation {

int decimalsOf(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14g", value);
  const char* point = std::strchr(buf, '.');
  if (!point) return 0;
  int n = 0;
  for (const char* p = point + 1; std::isdigit(static_cast<unsigned char>(*p)); ++p) ++n;
  return n;
}

std::string formatNumber(double value, int decimals, const std::string& separator) {
  decimals = std::clamp(decimals, 0, 20);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string s = buf;
  // A value that rounds to zero is written without a sign ("-0" would read as a number).
  if (s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
  if (separator.empty()) return s;

  // head: everything up to and with the first digit; run: the digits after it; rest.
  const auto first = s.find_first_of("0123456789");
  if (first == std::string::npos) return s;
  const std::string head = s.substr(0, first + 1);
  auto runEnd = s.find_first_not_of("0123456789", first + 1);
  if (runEnd == std::string::npos) runEnd = s.size();
  const std::string run = s.substr(first + 1, runEnd - first - 1);
  const std::string rest = s.substr(runEnd);
  if (run.size() <= 2) return s;

  // Every whole group of three from the right gets the separator before it.
  std::string grouped;
  const std::size_t lead = run.size() % 3;
  grouped += run.substr(0, lead);
  for (std::size_t i = lead; i < run.size(); i += 3) grouped += separator + run.substr(i, 3);
  return head + grouped + rest;
}

platform::TweenHandle showNumber(const ShowNumberArgs& args) {
  const int decimals = args.decimals ? *args.decimals : decimalsOf(args.endValue);
  using platform::prop::value;
  // The count runs to its end (and onComplete runs) even when the label goes meanwhile.
  auto counter = platform::TweenValues::of(
      {value(args.startValue)},
      [t = args.target, decimals, sep = args.separator, prefix = args.prefix, suffix = args.suffix](
          platform::TweenValues& v) {
        if (t && !t->isRemoved()) t->setText(prefix + formatNumber(v.get(value), decimals, sep) + suffix);
      });
  platform::TweenParams p;
  p.set(value, args.endValue);
  p.time = args.duration;
  p.delay = args.delay;
  p.transition = args.easing;
  p.onComplete = args.onComplete;
  return platform::Runtime::current().tweens().to(counter, std::move(p));
}

}  // namespace comm::counter_animation
