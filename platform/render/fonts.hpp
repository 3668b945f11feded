#pragma once
// Fonts and text layout through Pango, on a private fontconfig set so a run never picks a
// font without Arabic from the machine it happens to run on.
//
// The font set is the game's own fontconfig file "fonts/fonts.conf" in the resource tree,
// with "fonts/families.json" mapping the game's font names to Pango font descriptions. Until
// those files exist the set is built from the installed Debian fonts (Noto Arabic, Amiri,
// Noto Sans, Noto Color Emoji), and one console line says so. The set's fontconfig cache is
// read from the build's prebuilt one or the data folder's "caches/fontconfig", and written
// (when fontconfig had to build it) to the latter; never into the font folder, which
// fontconfig scans for fonts.
//
// Font names go through a registry: registerFont(name, description). An empty or unknown
// name gives the default font; systemFont() names the platform's own UI font.
//
// Layouts are made in content units (1 unit = 1 pixel at scale 1) with unhinted metrics and
// unrounded glyph positions, so a text measures the same at every pixel scale. Each layout
// gets an explicit base direction from its first strong character (right to left for Arabic)
// and alignment means what it says: Right is flush right, whatever the direction.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/display/text_metrics.hpp"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _FcConfig FcConfig;

namespace platform::render {

class Fonts {
 public:
  // The process's font set, loaded on first use.
  static Fonts& get();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  void registerFont(const std::string& name, const std::string& description);
  bool isRegistered(const std::string& name) const { return registry_.count(name) != 0; }
  // The Pango description for a font name ("Noto Kufi Arabic Bold"); the default font's for
  // an empty or unknown name.
  std::string description(const std::string& name) const;
  static const char* systemFont() { return "systemFont"; }
  static const char* defaultDescription() { return "sans-serif"; }

  // True when the game's own font files were loaded (false: the Debian fallback set).
  bool usesGameFonts() const { return gameFonts_; }
  // Bumped by every registerFont, so cached layouts know to rebuild.
  std::uint64_t generation() const { return generation_; }

  // Distance between the baselines of a text's lines, in font sizes, unless their glyphs
  // would come closer than kLineGap.
  static constexpr double kLineAdvance = 1.2;
  static constexpr double kLineGap = 0.06;
  // A new layout (the caller unrefs it with g_object_unref). wrapWidth 0: no wrapping.
  PangoLayout* newLayout(std::string_view text, const std::string& font, double fontSize, double wrapWidth,
                         TextAlign align);
  // Logical size of a layout in content units.
  static TextSize sizeOf(PangoLayout* layout);
  // Layouts made so far (each one shapes its text).
  std::uint64_t layoutsMade() const { return layoutsMade_; }

  // Layouts made for measuring, kept for the drawing of the same text: keepMeasured takes the
  // caller's reference; takeMeasured hands it over (the caller unrefs it), or nullptr.
  void keepMeasured(std::string_view text, const std::string& font, double fontSize, double wrapWidth,
                    TextAlign align, PangoLayout* layout);
  PangoLayout* takeMeasured(std::string_view text, const std::string& font, double fontSize, double wrapWidth,
                            TextAlign align);

 private:
  Fonts();
  void loadGameSet();
  void loadFallbackSet();
  FcConfig* config_ = nullptr;
  PangoFontMap* map_ = nullptr;
  PangoContext* ltr_ = nullptr;
  PangoContext* rtl_ = nullptr;
  std::map<std::string, std::string> registry_;
  bool gameFonts_ = false;
  std::uint64_t generation_ = 1;
  std::uint64_t layoutsMade_ = 0;
  struct Measured {
    std::string text, font;
    double fontSize, wrapWidth;
    TextAlign align;
    std::uint64_t generation;
    PangoLayout* layout;
  };
  std::vector<Measured> measured_;  // the most recent last
};

// The TextMetrics back end of the game and of the golden images.
class PangoTextMetrics : public TextMetrics {
 public:
  TextSize measure(std::string_view text, const std::string& font, double fontSize, double wrapWidth) override;
  TextSize measureAligned(std::string_view text, const std::string& font, double fontSize, double wrapWidth,
                          TextAlign align) override;
  InkBox ink(std::string_view text, const std::string& font, double fontSize) override;
  InkBox inkOf(std::string_view text, const std::string& font, double fontSize, double wrapWidth,
               TextAlign align) override;
};

// Shorthand for Fonts::get().registerFont.
void registerFont(const std::string& name, const std::string& description);

}  // namespace platform::render
