#include "platform/render/fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <vector>

#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"

namespace platform::render {
namespace {

// Families of the fallback set, in the order a character missing from the asked family is
// looked for.
const char* const kFallbackFamilies[] = {"Noto Sans Arabic", "Noto Sans", "Noto Color Emoji", "Noto Kufi Arabic",
                                         "Noto Naskh Arabic", "Amiri",     "Lemonada",         "Roboto"};

// Faces without outlines (the colour emoji) come in one fixed size; without this rule Cairo draws
// them at that size whatever was asked. The factor between the asked and the face's pixel
// size scales the glyphs through the font matrix.
const char* const kScaleBitmapFonts = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign">
      <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix>
          <name>pixelsizefixupfactor</name><double>0</double>
          <double>0</double><name>pixelsizefixupfactor</name>
        </matrix>
      </times>
    </edit>
  </match>
</fontconfig>
)";

std::string aliasesXml(const std::vector<std::string>& prefer) {
  std::string list;
  for (auto& f : prefer) list += "<family>" + f + "</family>";
  std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\"><fontconfig>";
  for (const char* generic : {"sans-serif", "serif", "monospace"})
    xml += std::string("<alias binding=\"same\"><family>") + generic + "</family><prefer>" + list + "</prefer></alias>";
  xml += "</fontconfig>";
  return xml;
}

std::string xmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

bool isRtlCodePoint(gunichar c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

// The direction of the first strong character: letters of right-to-left scripts against
// any other letter. Digits, punctuation and emoji decide nothing (left to right then).
bool firstStrongIsRtl(std::string_view text) {
  const gchar* p = text.data();
  const gchar* end = text.data() + text.size();
  while (p < end) {
    gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == gunichar(-1) || c == gunichar(-2)) {
      ++p;
      continue;
    }
    if (isRtlCodePoint(c)) {
      GUnicodeType t = g_unichar_type(c);
      if (t == G_UNICODE_OTHER_LETTER || t == G_UNICODE_LOWERCASE_LETTER || t == G_UNICODE_UPPERCASE_LETTER)
        return true;
    } else if (g_unichar_isalpha(c)) {
      return false;
    }
    p = g_utf8_next_char(p);
  }
  return false;
}

}  // namespace

Fonts& Fonts::get() {
  static Fonts* fonts = new Fonts();  // lives for the process: Pango keeps font caches in it
  return *fonts;
}

Fonts::Fonts() {
  loadGameSet();
  if (!config_) loadFallbackSet();
  map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (map_ && PANGO_IS_FC_FONT_MAP(map_) && config_) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map_), config_);
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  for (PangoContext** ctx : {&ltr_, &rtl_}) {
    *ctx = pango_font_map_create_context(map_);
    pango_cairo_context_set_font_options(*ctx, opts);
    pango_cairo_context_set_resolution(*ctx, 72);
    pango_context_set_round_glyph_positions(*ctx, FALSE);
  }
  cairo_font_options_destroy(opts);
  pango_context_set_base_dir(ltr_, PANGO_DIRECTION_LTR);
  pango_context_set_base_dir(rtl_, PANGO_DIRECTION_RTL);
  registry_[systemFont()] = "Noto Sans";
}

Fonts::~Fonts() {
  if (ltr_) g_object_unref(ltr_);
  if (rtl_) g_object_unref(rtl_);
  if (map_) g_object_unref(map_);
  if (config_) FcConfigDestroy(config_);
}

void Fonts::loadGameSet() {
  auto conf = files::pathFor("fonts/fonts.conf", files::Dir::Resource);
  if (!conf || !files::exists("fonts/fonts.conf", files::Dir::Resource)) return;
  FcConfig* cfg = FcConfigCreate();
  // The data folder's caches come first: fontconfig writes a cache it had to build into the
  // first writable cache folder, and reads a valid one from any (the build's prebuilt one).
  const std::string cacheXml = "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
                               "<fontconfig><cachedir>" +
                               xmlText(files::dirPath(files::Dir::Caches) + "/fontconfig") + "</cachedir></fontconfig>";
  if (!FcConfigParseAndLoadFromMemory(cfg, reinterpret_cast<const FcChar8*>(cacheXml.c_str()), FcTrue) ||
      !FcConfigParseAndLoad(cfg, reinterpret_cast<const FcChar8*>(conf->c_str()), FcTrue) ||
      !FcConfigParseAndLoadFromMemory(cfg, reinterpret_cast<const FcChar8*>(kScaleBitmapFonts), FcTrue) ||
      !FcConfigBuildFonts(cfg)) {
    console::print("render: the game's font set does not load (" + *conf + ")");
    FcConfigDestroy(cfg);
    return;
  }
  FcFontSet* set = FcConfigGetFonts(cfg, FcSetApplication);
  FcFontSet* sys = FcConfigGetFonts(cfg, FcSetSystem);
  if ((!set || set->nfont == 0) && (!sys || sys->nfont == 0)) {
    console::print("render: the game's font set holds no fonts");
    FcConfigDestroy(cfg);
    return;
  }
  config_ = cfg;
  gameFonts_ = true;
  if (auto table = files::readText("fonts/families.json", files::Dir::Resource)) {
    Json j = json::parse(*table).value_or(Json());
    if (j.is_object()) {
      for (auto& [k, v] : j.items())
        if (v.is_string()) registry_[k] = v.get<std::string>();
    } else {
      console::print("render: fonts/families.json is not a JSON object");
    }
  }
}

void Fonts::loadFallbackSet() {
  console::print("render: the game's fonts are not built yet; using the installed Debian fonts");
  FcConfig* sys = FcInitLoadConfigAndFonts();
  FcConfig* cfg = FcConfigCreate();
  std::vector<std::string> present;
  for (const char* family : kFallbackFamilies) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_WIDTH, nullptr);
    FcFontSet* list = sys ? FcFontList(sys, pat, os) : nullptr;
    bool any = false;
    for (int i = 0; list && i < list->nfont; ++i) {
      FcChar8* file = nullptr;
      int width = FC_WIDTH_NORMAL;
      FcPatternGetInteger(list->fonts[i], FC_WIDTH, 0, &width);
      if (width != FC_WIDTH_NORMAL) continue;  // the condensed cuts are never asked for
      if (FcPatternGetString(list->fonts[i], FC_FILE, 0, &file) == FcResultMatch && FcConfigAppFontAddFile(cfg, file))
        any = true;
    }
    if (list) FcFontSetDestroy(list);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    if (any) present.push_back(family);
  }
  if (sys) FcConfigDestroy(sys);
  if (present.empty()) console::print("render: no Arabic font is installed (fonts-noto-core); texts will be boxes");
  FcConfigParseAndLoadFromMemory(cfg, reinterpret_cast<const FcChar8*>(aliasesXml(present).c_str()), FcTrue);
  FcConfigParseAndLoadFromMemory(cfg, reinterpret_cast<const FcChar8*>(kScaleBitmapFonts), FcTrue);
  FcConfigBuildFonts(cfg);
  config_ = cfg;
}

void Fonts::registerFont(const std::string& name, const std::string& description) {
  if (name.empty()) return;
  registry_[name] = description;
  ++generation_;
}

std::string Fonts::description(const std::string& name) const {
  auto it = registry_.find(name);
  return it == registry_.end() ? defaultDescription() : it->second;
}

PangoLayout* Fonts::newLayout(std::string_view text, const std::string& font, double fontSize, double wrapWidth,
                              TextAlign align) {
  ++layoutsMade_;
  PangoLayout* layout = pango_layout_new(firstStrongIsRtl(text) ? rtl_ : ltr_);
  pango_layout_set_auto_dir(layout, FALSE);
  PangoFontDescription* desc = pango_font_description_from_string(description(font).c_str());
  pango_font_description_set_absolute_size(desc, std::max(0.1, fontSize) * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  if (wrapWidth > 0) pango_layout_set_width(layout, int(wrapWidth * PANGO_SCALE));
  // With automatic direction off, Pango's LEFT and RIGHT are the screen's left and right.
  pango_layout_set_alignment(layout, align == TextAlign::Right    ? PANGO_ALIGN_RIGHT
                                     : align == TextAlign::Center ? PANGO_ALIGN_CENTER
                                                                  : PANGO_ALIGN_LEFT);
  pango_layout_set_text(layout, text.data(), int(text.size()));
  // Lines follow each other kLineAdvance font sizes apart, the spacing the game's layouts are
  // built on (the Arabic faces' own line box is nearly 1.9 sizes high), or as much further as
  // keeps the marks and tall letters of a line clear of the descenders above them. The first
  // line keeps its box, so a single line measures as before.
  if (pango_layout_get_line_count(layout) > 1) {
    PangoRectangle first;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &first);
    const double size = std::max(0.1, fontSize) * PANGO_SCALE;
    double advance = kLineAdvance * size;
    double below = 0;  // how far the ink of the line before reaches under its baseline
    bool any = false;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
      PangoRectangle ink;
      pango_layout_iter_get_line_extents(it, &ink, nullptr);
      const int base = pango_layout_iter_get_baseline(it);
      const double above = ink.height > 0 ? base - ink.y : 0;
      if (any) advance = std::max(advance, below + above + kLineGap * size);
      below = ink.height > 0 ? ink.y + ink.height - base : 0;
      any = true;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    if (first.height > 0) pango_layout_set_line_spacing(layout, float(advance / first.height));
  }
  return layout;
}

TextSize Fonts::sizeOf(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

namespace {
constexpr std::size_t kMeasuredKept = 256;  // more texts than a screen shows
}

void Fonts::keepMeasured(std::string_view text, const std::string& font, double fontSize, double wrapWidth,
                         TextAlign align, PangoLayout* layout) {
  if (measured_.size() >= kMeasuredKept) {
    // The oldest half was measured and never drawn (hidden texts, layout arithmetic).
    const auto half = measured_.begin() + std::ptrdiff_t(kMeasuredKept / 2);
    for (auto it = measured_.begin(); it != half; ++it) g_object_unref(it->layout);
    measured_.erase(measured_.begin(), half);
  }
  measured_.push_back({std::string(text), font, fontSize, wrapWidth, align, generation_, layout});
}

PangoLayout* Fonts::takeMeasured(std::string_view text, const std::string& font, double fontSize, double wrapWidth,
                                 TextAlign align) {
  for (auto it = measured_.rbegin(); it != measured_.rend(); ++it) {
    if (it->fontSize != fontSize || it->wrapWidth != wrapWidth || it->align != align || it->text != text ||
        it->font != font)
      continue;
    PangoLayout* layout = it->layout;
    const bool current = it->generation == generation_;
    measured_.erase(std::next(it).base());
    if (current) return layout;
    g_object_unref(layout);
    return nullptr;
  }
  return nullptr;
}

TextSize PangoTextMetrics::measure(std::string_view text, const std::string& font, double fontSize, double wrapWidth) {
  PangoLayout* layout = Fonts::get().newLayout(text, font, fontSize, wrapWidth, TextAlign::Left);
  TextSize s = Fonts::sizeOf(layout);
  g_object_unref(layout);
  return s;
}

TextSize PangoTextMetrics::measureAligned(std::string_view text, const std::string& font, double fontSize,
                                          double wrapWidth, TextAlign align) {
  auto& fonts = Fonts::get();
  // A text measured again before it was drawn (a second change in one frame) replaces its layout.
  if (PangoLayout* old = fonts.takeMeasured(text, font, fontSize, wrapWidth, align)) {
    const TextSize s = Fonts::sizeOf(old);
    fonts.keepMeasured(text, font, fontSize, wrapWidth, align, old);
    return s;
  }
  PangoLayout* layout = fonts.newLayout(text, font, fontSize, wrapWidth, align);
  const TextSize s = Fonts::sizeOf(layout);
  fonts.keepMeasured(text, font, fontSize, wrapWidth, align, layout);
  return s;
}

InkBox PangoTextMetrics::ink(std::string_view text, const std::string& font, double fontSize) {
  PangoLayout* layout = Fonts::get().newLayout(text, font, fontSize, 0, TextAlign::Left);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  g_object_unref(layout);
  const double P = PANGO_SCALE;
  return {(ink.x - logical.x) / P, (ink.y - logical.y) / P, ink.width / P, ink.height / P};
}

InkBox PangoTextMetrics::inkOf(std::string_view text, const std::string& font, double fontSize, double wrapWidth,
                               TextAlign align) {
  PangoLayout* layout = Fonts::get().newLayout(text, font, fontSize, wrapWidth, align);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  g_object_unref(layout);
  const double P = PANGO_SCALE;
  // Drawn as the renderer draws it: unwrapped lines start at the measured box's left edge.
  const double shift = wrapWidth > 0 ? 0 : logical.x / P;
  return {ink.x / P - shift, ink.y / P, ink.width / P, ink.height / P};
}

void registerFont(const std::string& name, const std::string& description) {
  Fonts::get().registerFont(name, description);
}

}  // namespace platform::render

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps its character sets behind offset-encoded pointers and the display
// libraries hold caches for the process, so the leak checker of sanitized builds reports
// memory they still own. Their allocations are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libpangoft2-1.0.so\n"
         "leak:libpango-1.0.so\n"
         "leak:libcairo.so\n"
         "leak:libX\n"
         "leak:libxcb\n"
         "leak:libSDL2-2.0.so\n"
         "leak:libdbus-1.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
