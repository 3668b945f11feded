/*
 * Keeps the times at which pictures were cached as one JSON object in a document store. A change
 * copies that object, edits the copy and sets it back whole, so the stored value is not edited in
 * place. A lookup can write too: isCached drops the entry of a picture that has expired or whose
 * file is gone.
 */
#include "foundation/stores/image_cache.hpp"

#include "foundation/stores/io_utils.hpp"

namespace {
constexpr const char* kData = "data";
}  // namespace

ImageCache::ImageCache(Options options)
    : options_(std::move(options)), store_(comm_datasaver::create(options_.name)) {}

std::shared_ptr<ImageCache> ImageCache::create(Options options) {
  return std::shared_ptr<ImageCache>(new ImageCache(std::move(options)));
}

platform::Json ImageCache::record() const {
  const Json* v = store_->peek(kData);
  // The empty object lets setCache add its first entry when nothing usable is stored.
  return v && v->is_object() ? *v : Json::object();
}

bool ImageCache::isCached(std::string_view fileName, std::optional<double> hours) {
  const Json* data = store_->peek(kData);
  if (!data || !data->is_object()) return false;
  auto it = data->find(fileName);
  if (it == data->end()) return false;
  double lifetime = hours.value_or(options_.expTime) * 3600;
  auto now = static_cast<double>(ioUtils::deviceClockSeconds());
  // The limit is inclusive: with 24 hours, an entry exactly 86400 seconds old is still fresh.
  bool fresh = it->is_number() && now - it->get<double>() <= lifetime;
  if (fresh && platform::files::exists(fileName, options_.baseDir)) return true;
  Json copy = *data;
  copy.erase(std::string(fileName));
  store_->set(kData, std::move(copy));
  return false;
}

ImageCache::FileLocation ImageCache::getCached(std::string_view fileName) const {
  return FileLocation{std::string(fileName), options_.baseDir};
}

bool ImageCache::setCache(std::string_view fileName) {
  Json copy = record();
  copy[std::string(fileName)] = ioUtils::deviceClockSeconds();
  return store_->set(kData, std::move(copy));
}
