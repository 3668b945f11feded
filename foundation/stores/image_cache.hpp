#pragma once
// A record of downloaded picture files on a document store: the store's only key "data" holds
// a record from picture file name to the device clock time, in whole seconds, at which it was
// cached. Caches opened on one name share the store and so the same record.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/services/files.hpp"

class ImageCache {
 public:
  using Json = platform::Json;

  struct Options {
    std::string name;                                        // the store's name
    double expTime = 24;                                     // lifetime in hours
    platform::files::Dir baseDir = platform::files::Dir::Documents;  // where the pictures are
  };

  // Where a cached picture is.
  struct FileLocation {
    std::string filename;
    platform::files::Dir baseDirectory = platform::files::Dir::Documents;
  };

  static std::shared_ptr<ImageCache> create(Options options);

  // True when the record holds the name, no more than hours x 3600 seconds have passed since
  // it was cached, and the file exists in baseDir. Otherwise false, and a record of the name
  // is dropped.
  bool isCached(std::string_view fileName, std::optional<double> hours = std::nullopt);
  FileLocation getCached(std::string_view fileName) const;
  // Records the current time for the name.
  bool setCache(std::string_view fileName);

  const Options& options() const { return options_; }

 private:
  explicit ImageCache(Options options);
  Json record() const;

  Options options_;
  std::shared_ptr<comm_datasaver> store_;
};
