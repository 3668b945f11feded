#pragma once
// Pictures for the renderer: PNG and JPEG files decoded into Cairo image surfaces (ARGB32,
// premultiplied), and the encoders the captures use.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "platform/display/display.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::render {

// Decoded pixels held in a Cairo image surface.
class CairoImage : public ImageData {
 public:
  // Takes over one reference of `surface` (an image surface).
  explicit CairoImage(cairo_surface_t* surface);
  ~CairoImage() override;
  CairoImage(const CairoImage&) = delete;
  CairoImage& operator=(const CairoImage&) = delete;
  cairo_surface_t* surface() const { return surface_; }
  // A placeholder made for a missing picture (drawn as a marked box).
  bool placeholder = false;

  // From straight (not premultiplied) 0xAARRGGBB pixels, row by row; nullptr when the
  // sizes do not match.
  static std::shared_ptr<CairoImage> fromArgb(int w, int h, const std::vector<std::uint32_t>& argb);
  // A copy of another surface's pixels (ARGB32).
  static std::shared_ptr<CairoImage> copyOf(cairo_surface_t* surface);

  struct Rgba8 {
    int r = 0, g = 0, b = 0, a = 0;  // straight 0..255
  };
  // The pixel at (x, y), straight alpha; all zero outside the picture.
  Rgba8 pixel(int x, int y) const;

 private:
  cairo_surface_t* surface_;
};

// The surface of decoded pixels, or nullptr when `data` holds none (another provider's
// object, a placeholder).
cairo_surface_t* surfaceOf(const ImageData* data);

// The width and height a PNG or JPEG declares in its header, read without decoding; nullopt
// when the bytes are neither or the header is cut short.
std::optional<std::pair<int, int>> pictureSize(const std::vector<std::uint8_t>& bytes);

// Pictures from outside the game's resources (downloads and the copies kept of them) are
// refused, before any decoding, when they are larger than this file size or declare more
// than this many pixels on a side.
constexpr std::uint64_t kMaxPeerPictureBytes = 16u << 20;
constexpr int kMaxPeerPictureSide = 4096;

// Decoding from bytes; nullptr when the bytes are not a picture of that kind.
std::shared_ptr<CairoImage> decodePng(const std::vector<std::uint8_t>& bytes);
std::shared_ptr<CairoImage> decodeJpeg(const std::vector<std::uint8_t>& bytes);
// By content (PNG or JPEG signature), whatever the file name says.
std::shared_ptr<CairoImage> decodePicture(const std::vector<std::uint8_t>& bytes);
// The same, refusing (nullptr, with the reason in `why`) a picture whose header declares
// more than maxSide pixels on a side.
std::shared_ptr<CairoImage> decodePicture(const std::vector<std::uint8_t>& bytes, int maxSide, std::string& why);

// Encoding an image surface. quality is 0..1 (JPEG only). Empty on failure.
std::vector<std::uint8_t> encodePng(cairo_surface_t* surface);
std::vector<std::uint8_t> encodeJpeg(cairo_surface_t* surface, double quality);

// Loads pictures through the files module, decoding each file once while anybody holds it.
// The resource pictures used last stay decoded after their last holder let go, up to a budget
// of bytes (the oldest go first), so a screen opened again does not decode its art anew.
// A missing or undecodable picture answers nullptr (the display factories then answer null)
// and prints one "render: ..." line per name. With placeholders on, it answers a 64 x 64
// placeholder instead, so layouts with missing art stay inspectable.
class FileImageProvider : public ImageProvider {
 public:
  static constexpr std::size_t kKeptBytes = 32u << 20;

  std::shared_ptr<ImageData> load(const std::string& name, files::Dir dir) override;
  void setPlaceholdersForMissing(bool on) { placeholders_ = on; }
  int decodeCount() const { return decodes_; }
  // The budget of the pictures kept decoded for a later load (0 keeps none).
  void setKeptBytes(std::size_t bytes);
  std::size_t keptBytes() const { return keptBytes_; }

 private:
  void keep(const std::string& key, const std::shared_ptr<CairoImage>& img);  // under mu_

  std::mutex mu_;
  std::map<std::string, std::weak_ptr<CairoImage>> cache_;
  std::list<std::pair<std::string, std::shared_ptr<CairoImage>>> kept_;  // the last used first
  std::size_t keptBytes_ = 0, keptBudget_ = kKeptBytes;
  std::set<std::string> reported_;
  bool placeholders_ = false;
  int decodes_ = 0;
};

// One console line per name and process ("render: picture \"name\" ...").
void reportMissingOnce(const std::string& name, const std::string& why);

}  // namespace platform::render
