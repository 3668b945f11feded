/*
 * Turns a parsed sheet list into deferred jobs, each drawing one sheet in memory and writing it as
 * a PNG under the assets folder.
 */
#include "painters_levels.hpp"

#include <algorithm>
#include <stdexcept>

namespace artgen {

std::vector<std::function<void()>> levelSheetJobs(const nlohmann::json& sheets, const std::filesystem::path& assets,
                                                  std::function<Image(const std::string&, int)> drawEmoji) {
  std::vector<std::function<void()>> jobs;
  for (const auto& sheet : sheets.at("sheets")) {
    // The sheet is held by reference, so the caller's JSON must outlive the jobs; the folder and
    // drawing function are copied.
    jobs.push_back([&sheet, assets, drawEmoji] {
      const std::string path = sheet.at("path");
      Image img(sheet.at("width").get<int>(), sheet.at("height").get<int>());
      {
        Pen p(img);
        cairo_t* cr = *p;
        for (const auto& f : sheet.at("frames")) {
          const int w = f.at("width"), h = f.at("height");
          // Drawn at the pool pictures' size, then scaled into the frame.
          Image pic = drawEmoji(f.at("emoji").get<std::string>(), 160);
          // The shorter side sets the scale: a 200 by 100 frame gives 0.625, a picture 100 wide,
          // centred with 50 free on each side.
          const double s = std::min(w, h) / 160.0;
          cairo_save(cr);
          cairo_rectangle(cr, f.at("x").get<int>(), f.at("y").get<int>(), w, h);
          cairo_clip(cr);
          cairo_translate(cr, f.at("x").get<int>() + (w - 160 * s) / 2.0, f.at("y").get<int>() + (h - 160 * s) / 2.0);
          cairo_scale(cr, s, s);
          cairo_set_source_surface(cr, pic.surface(), 0, 0);
          // The filter belongs to the current source pattern, so it is set after the source.
          cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
          cairo_paint(cr);
          cairo_restore(cr);
        }
      }
      const std::filesystem::path file = assets / path;
      // A sheet's path may name folders that do not exist yet.
      std::filesystem::create_directories(file.parent_path());
      if (!img.writePng(file.string())) throw std::runtime_error("cannot write " + file.string());
    });
  }
  return jobs;
}

}  // namespace artgen
