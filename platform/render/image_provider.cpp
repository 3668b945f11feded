/*
 * Turns PNG and JPEG bytes into Cairo surfaces and back, and serves named pictures from a cache. A
 * load looks for a live image first, then reads the file, picks a decoder by the bytes' signature
 * and records the result. Files outside the resources also pass a size limit and a header check
 * before decoding. The cache holds weak references, while a separate list of strong ones keeps
 * recently used resource pictures alive within a byte budget. The provider's mutex covers both and
 * is released while a file is read and decoded.
 */
#include "platform/render/image_provider.hpp"

#include <cairo.h>
#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstring>

#include <jpeglib.h>

#include "platform/core/console.hpp"
#include "platform/services/files.hpp"

namespace platform::render {

// Takes over the caller's reference, which the destructor drops, so the caller must not destroy
// the surface after this.
CairoImage::CairoImage(cairo_surface_t* surface) : surface_(surface) {
  pixelWidth = cairo_image_surface_get_width(surface);
  pixelHeight = cairo_image_surface_get_height(surface);
}

CairoImage::~CairoImage() { cairo_surface_destroy(surface_); }

// Cairo wants colours multiplied by alpha, so each channel is scaled and rounded to nearest: with
// alpha 128, a channel of 100 becomes (12800 + 127) / 255 = 50.
std::shared_ptr<CairoImage> CairoImage::fromArgb(int w, int h, const std::vector<std::uint32_t>& argb) {
  if (w <= 0 || h <= 0 || argb.size() != size_t(w) * size_t(h)) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(s);
  unsigned char* d = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    // Rows are found by stride, which Cairo chooses and which may exceed 4 * w.
    auto* row = reinterpret_cast<std::uint32_t*>(d + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = argb[size_t(y) * w + x];
      std::uint32_t a = p >> 24;
      auto pm = [&](int shift) { return (((p >> shift) & 0xFF) * a + 127) / 255; };
      row[x] = (a << 24) | (pm(16) << 16) | (pm(8) << 8) | pm(0);
    }
  }
  // Cairo has to be told that the pixels were written behind its back, or it may go on using what
  // it had cached of them.
  cairo_surface_mark_dirty(s);
  return std::make_shared<CairoImage>(s);
}

std::shared_ptr<CairoImage> CairoImage::copyOf(cairo_surface_t* src) {
  if (!src || cairo_surface_get_type(src) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_surface(cr, src, 0, 0);
  // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return std::make_shared<CairoImage>(s);
}

// Undoes the premultiplication with a division that rounds down, so a round trip through fromArgb
// can lose a step: 100 at alpha 128 is stored as 50 and read back as 50 * 255 / 128 = 99.
CairoImage::Rgba8 CairoImage::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= pixelWidth || y >= pixelHeight) return {};
  cairo_surface_flush(surface_);
  auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_) +
                                                      size_t(y) * cairo_image_surface_get_stride(surface_));
  std::uint32_t p = row[x];
  // Formats other than ARGB32 have no alpha to read in the top byte, so such a pixel counts as
  // opaque.
  int a = cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_ARGB32 ? int(p >> 24) : 255;
  int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
  if (a > 0 && a < 255) {
    r = std::min(255, r * 255 / a);
    g = std::min(255, g * 255 / a);
    b = std::min(255, b * 255 / a);
  }
  return {r, g, b, a};
}

// The surface is borrowed: it stays owned by the image and lasts only as long as that does. A null
// `data` also ends in nullptr, since dynamic_cast passes null through.
cairo_surface_t* surfaceOf(const ImageData* data) {
  auto* c = dynamic_cast<const CairoImage*>(data);
  if (!c || c->placeholder) return nullptr;
  return c->surface();
}

namespace {

// Reading position for one decode. It only points at the bytes, so they must outlive the read.
struct ReadCursor {
  const std::vector<std::uint8_t>* bytes;
  size_t pos = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
  auto* c = static_cast<ReadCursor*>(closure);
  // Cairo expects exactly `length` bytes per call, so a file cut short is an error, not a partial
  // read.
  if (c->pos + length > c->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, c->bytes->data() + c->pos, length);
  c->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* v = static_cast<std::vector<std::uint8_t>*>(closure);
  v->insert(v->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

bool isPng(const std::vector<std::uint8_t>& b) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool isJpeg(const std::vector<std::uint8_t>& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// libjpeg reports errors through a callback that must not return: jump back out of it.
struct JpegError {
  // Must stay the first member: jpegFail gets a pointer to it from libjpeg and casts that to the
  // whole JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
// Drops libjpeg's warnings and trace messages. Damage it only warns about therefore does not stop
// a decode; fatal errors go through jpegFail.
void jpegQuiet(j_common_ptr, int) {}

}  // namespace

std::shared_ptr<CairoImage> decodePng(const std::vector<std::uint8_t>& bytes) {
  if (!isPng(bytes)) return nullptr;
  ReadCursor cur{&bytes};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &cur);
  // On failure Cairo returns an error surface, not null, so the status decides.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return std::make_shared<CairoImage>(s);
}

std::shared_ptr<CairoImage> decodeJpeg(const std::vector<std::uint8_t>& bytes) {
  if (!isJpeg(bytes)) return nullptr;
  // Zeroed, so that the error branch can destroy it even when jpeg_create_decompress itself fails.
  jpeg_decompress_struct info{};
  JpegError err{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegQuiet;
  // Volatile because it is assigned after setjmp and read after a longjmp; an ordinary local could
  // have an indeterminate value there.
  cairo_surface_t* volatile surface = nullptr;
  // Armed before the first libjpeg call that can fail. Every fatal error below lands here and
  // answers nullptr.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    if (surface) cairo_surface_destroy(surface);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Set between reading the header, which fills in a default, and starting, which fixes the
  // conversion.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int w = int(info.output_width), h = int(info.output_height);
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    jpeg_destroy_decompress(&info);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* dst = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<unsigned char> row(size_t(w) * 3);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    int y = int(info.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    auto* out = reinterpret_cast<std::uint32_t*>(dst + size_t(y) * stride);
    for (int x = 0; x < w; ++x)
      out[x] = 0xFF000000u | (std::uint32_t(row[x * 3]) << 16) | (std::uint32_t(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  cairo_surface_mark_dirty(surface);
  return std::make_shared<CairoImage>(surface);
}

namespace {
// The `n` bytes from `at` as one number, highest first: 0x02 0x80 gives 640. Callers check that
// the bytes exist.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b[at + i];
  return v;
}
}  // namespace

std::optional<std::pair<int, int>> pictureSize(const std::vector<std::uint8_t>& b) {
  if (isPng(b)) {
    // The signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height.
    if (b.size() < 24 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    const std::uint32_t w = bigEndian(b, 16, 4), h = bigEndian(b, 20, 4);
    // Sizes beyond int are capped instead of turning negative, so a comparison with a side limit
    // still refuses them.
    if (w > 0x7fffffffu || h > 0x7fffffffu) return std::pair<int, int>{0x7fffffff, 0x7fffffff};
    return std::pair<int, int>{int(w), int(h)};
  }
  if (isJpeg(b)) {
    // Segments after the start marker until a start of frame, which holds the sizes.
    std::size_t at = 2;
    // Each step needs the two marker bytes and the two length bytes. In a file starting FF D8 FF
    // E0 00 10, the segment at 2 has length 16, so the next is looked for at 2 + 2 + 16 = 20.
    while (at + 4 <= b.size()) {
      if (b[at] != 0xFF) return std::nullopt;
      const std::uint8_t marker = b[at + 1];
      if (marker == 0xFF) {  // fill byte
        ++at;
        continue;
      }
      // These markers stand alone, with no length after them.
      if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
        at += 2;
        continue;
      }
      const std::size_t len = bigEndian(b, at + 2, 2);
      // C4, C8 and CC lie in the start of frame range but are not frames, so their contents must
      // not be read as sizes.
      const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        if (at + 9 > b.size()) return std::nullopt;
        // A frame stores its height before its width, after one byte of sample precision.
        return std::pair<int, int>{int(bigEndian(b, at + 7, 2)), int(bigEndian(b, at + 5, 2))};
      }
      // The length counts its own two bytes, so a smaller one is malformed.
      if (len < 2) return std::nullopt;
      at += 2 + len;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::shared_ptr<CairoImage> decodePicture(const std::vector<std::uint8_t>& bytes, int maxSide, std::string& why) {
  const auto size = pictureSize(bytes);
  if (!size) {
    why = "has no picture header";
    return nullptr;
  }
  // A side of exactly maxSide passes. Checking here bounds the surface the decoder allocates: at a
  // limit of 4096, 4096 * 4096 * 4 bytes = 64 MiB.
  if (size->first > maxSide || size->second > maxSide) {
    why = "is " + std::to_string(size->first) + " x " + std::to_string(size->second) + " pixels, more than " +
          std::to_string(maxSide) + " on a side";
    return nullptr;
  }
  auto img = decodePicture(bytes);
  if (!img) why = "does not decode";
  return img;
}

std::shared_ptr<CairoImage> decodePicture(const std::vector<std::uint8_t>& bytes) {
  if (isPng(bytes)) return decodePng(bytes);
  if (isJpeg(bytes)) return decodeJpeg(bytes);
  return nullptr;
}

std::vector<std::uint8_t> encodePng(cairo_surface_t* surface) {
  std::vector<std::uint8_t> out;
  // A failure midway may leave the first chunks in `out`, so they are cleared and callers see
  // either a full file or nothing.
  if (!surface || cairo_surface_write_to_png_stream(surface, writeBytes, &out) != CAIRO_STATUS_SUCCESS) out.clear();
  return out;
}

std::vector<std::uint8_t> encodeJpeg(cairo_surface_t* surface, double quality) {
  std::vector<std::uint8_t> out;
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return out;
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  const unsigned char* src = cairo_image_surface_get_data(surface);
  if (w <= 0 || h <= 0 || !src) return out;

  jpeg_compress_struct info{};
  JpegError err{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpegFail;
  err.mgr.emit_message = jpegQuiet;
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    std::free(mem);
    return {};
  }
  jpeg_create_compress(&info);
  // With `mem` null libjpeg allocates the buffer itself, and freeing it is left to this function.
  jpeg_mem_dest(&info, &mem, &memSize);
  info.image_width = JDIMENSION(w);
  info.image_height = JDIMENSION(h);
  info.input_components = 3;
  // jpeg_set_defaults derives its settings from the input colour space, so this comes first.
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  int q = int(std::lround(std::min(1.0, std::max(0.0, quality)) * 100));
  // 0.85 becomes 85; 0 is raised to 1, the lowest quality on libjpeg's scale.
  jpeg_set_quality(&info, std::max(1, q), TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(size_t(w) * 3);
  while (info.next_scanline < info.image_height) {
    auto* in = reinterpret_cast<const std::uint32_t*>(src + size_t(info.next_scanline) * stride);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = in[x];
      unsigned a = hasAlpha ? (p >> 24) : 255;
      // Half-transparent red, stored as 0x80800000, has r = 128 and a = 128 and comes out as (255,
      // 127, 127). A premultiplied channel is at most its alpha, so the sums below stay within
      // 255.
      unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Premultiplied over white, so transparent parts come out white rather than black.
      row[x * 3] = static_cast<unsigned char>(r + (255 - a));
      row[x * 3 + 1] = static_cast<unsigned char>(g + (255 - a));
      row[x * 3 + 2] = static_cast<unsigned char>(b + (255 - a));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Only after jpeg_finish_compress do `mem` and `memSize` describe the whole file.
  out.assign(mem, mem + memSize);
  std::free(mem);
  return out;
}

void reportMissingOnce(const std::string& name, const std::string& why) {
  // Shared by all callers in the process, so the first reason given for a name is the one printed.
  static std::mutex mu;
  static std::set<std::string> seen;
  std::lock_guard lock(mu);
  if (!seen.insert(name).second) return;
  console::print("render: picture \"" + name + "\" " + why);
}

std::shared_ptr<ImageData> FileImageProvider::load(const std::string& name, files::Dir dir) {
  // The folder is part of the key, so equal names in different folders stay separate pictures.
  std::string key = std::to_string(int(dir)) + ":" + name;
  const bool keepable = dir == files::Dir::Resource;  // the resources never change
  {
    std::lock_guard lock(mu_);
    if (auto it = cache_.find(key); it != cache_.end())
      if (auto img = it->second.lock()) {
        // Moves the picture to the front of the kept list, or puts it back if it was dropped while
        // somebody still held it.
        if (keepable && !img->placeholder) keep(key, img);
        return img;
      }
  }
  std::shared_ptr<CairoImage> img;
  std::string why;
  // A picture from a peer is checked before it is read whole and before it is decoded.
  const bool fromPeer = dir != files::Dir::Resource;
  // Judged from the file's size alone. An unknown size counts as 0 and is left to the read below
  // to settle.
  const bool tooLarge = fromPeer && files::sizeOf(name, dir).value_or(0) > kMaxPeerPictureBytes;
  auto bytes = files::pathFor(name, dir) && !tooLarge ? files::readBytes(name, dir) : std::nullopt;
  if (tooLarge) {
    why = "is larger than " + std::to_string(kMaxPeerPictureBytes) + " bytes";
  } else if (!bytes) {
    why = "is missing";
  } else if (fromPeer) {
    img = decodePicture(*bytes, kMaxPeerPictureSide, why);
  } else {
    img = decodePicture(*bytes);
    if (!img) why = "does not decode";
  }
  std::lock_guard lock(mu_);
  if (!img) {
    if (reported_.insert(key).second) reportMissingOnce(name, why);
    // Nothing is cached for a failure, so the next load tries the file again; only the console
    // line is not repeated.
    if (!placeholders_) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    img = std::make_shared<CairoImage>(s);
    img->placeholder = true;
  } else {
    ++decodes_;
    if (keepable) keep(key, img);
  }
  // A weak reference, so the entry alone does not keep the pixels alive. A picture from outside
  // the resources is decoded again once its last holder lets go.
  cache_[key] = img;
  return img;
}

void FileImageProvider::keep(const std::string& key, const std::shared_ptr<CairoImage>& img) {
  auto bytesOf = [](const CairoImage& i) {
    cairo_surface_t* s = i.surface();
    return std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s));
  };
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->first == key) {
      // Relinks the node in place; the byte total does not change, and returning at once ends the
      // loop over the reordered list.
      kept_.splice(kept_.begin(), kept_, it);
      return;
    }
  }
  const std::size_t bytes = bytesOf(*img);
  // A picture bigger than the whole budget would push out every other one and then itself.
  if (bytes > keptBudget_) return;
  kept_.emplace_front(key, img);
  keptBytes_ += bytes;
  // The new picture is at the front and fits by itself, so older ones go first. At 32 MiB, eight
  // 1024 x 1024 pictures of 4 MiB fit exactly and a ninth drops the least recently used.
  while (keptBytes_ > keptBudget_ && !kept_.empty()) {
    // Subtracted before the pop, which may free the surface being measured.
    keptBytes_ -= bytesOf(*kept_.back().second);
    kept_.pop_back();
  }
}

// A lower budget takes effect at once. Dropped pictures that are still held elsewhere live on, and
// load still finds them through the weak cache.
void FileImageProvider::setKeptBytes(std::size_t bytes) {
  std::lock_guard lock(mu_);
  keptBudget_ = bytes;
  while (keptBytes_ > keptBudget_ && !kept_.empty()) {
    cairo_surface_t* s = kept_.back().second->surface();
    keptBytes_ -= std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s));
    kept_.pop_back();
  }
}

}  // namespace platform::render
