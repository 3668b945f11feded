#pragma once
// Writes a local file to the object store as a public object and answers its address.
//
// The game holds no store credential: its uploads go through the backend's cloud function
// PV_signUpload, which names the object from the caller's session and answers a presigned PUT
// (uploadThroughBackend). The other routes (a SigV4-signed PUT straight to the store, and the
// upload server's raw, multipart, by-address and signed-address routes) need a store key or
// an upload token; those are given only by tests through create(), never read from the
// deployment, so a shipped build has none and those routes fail with a console line.
//
// Every route is asynchronous, bounded by a time-out, and reports callback(ok, address),
// the address absent on failure.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/files.hpp"

class FileUploader {
 public:
  struct Config {
    std::string url;     // the upload server's base address
    std::string bucket;  // the store's bucket
    std::string region;  // the store's region label
    std::string domain;  // the store's domain: the store host is region.domain, the CDN region.cdn.domain
    // Where the store's requests go instead of https://region.domain (a loopback store in
    // tests); objects are then addressed by path (endpoint/bucket/key).
    std::string storeEndpoint;
    // Test-only secrets: the upload server's token and the store's key pair.
    std::string serverAuth;
    std::string accessKey;
    std::string secretKey;
    double timeoutSeconds = 30;
  };
  using Callback = std::function<void(bool ok, const std::optional<std::string>& address)>;
  using ProgressCallback = std::function<void(double fraction)>;

  static std::shared_ptr<FileUploader> create(Config config);
  // The shared uploader, made from the deployment values uploadServer, storeBucket,
  // storeRegion and storeDomain (no secret is read).
  static FileUploader& getInstance();
  // Tests: the shared uploader from now on (nullptr goes back to the deployment's).
  static void setInstanceForTests(std::shared_ptr<FileUploader> uploader);

  void uploadDirect(const std::string& file, platform::files::Dir baseDir, const std::string& key, Callback callback,
                    ProgressCallback progress = {});
  void rawUpload(const std::string& file, platform::files::Dir baseDir, const std::string& key, Callback callback);
  void multipartUpload(const std::string& file, platform::files::Dir baseDir, const std::string& key,
                       Callback callback);
  void uploadByUrl(const std::string& fileName, const std::string& sourceUrl, const std::string& key,
                   Callback callback);
  void uploadBySignedUrl(const std::string& file, platform::files::Dir baseDir, const std::string& key,
                         Callback callback);
  void uploadWithSignedUrl(const std::string& file, platform::files::Dir baseDir, const std::string& uploadUrl,
                           const std::string& publicUrl, Callback callback);
  // The backend's signed upload of one image of the caller: type is an image type's value
  // ("profile", "defeatFriend", ...), name the object's wanted name (the backend makes the key).
  void uploadThroughBackend(const std::string& file, platform::files::Dir baseDir, const std::string& type,
                            const std::string& name, Callback callback);

  // The public (or CDN) address of a folder and name; nothing without a bucket or a domain.
  std::optional<std::string> addressOf(const std::string& folder, const std::string& name, bool cdn) const;
  // The address of the empty folder and name (ends in "/"); "" without a bucket.
  std::string getBaseUrl(bool cdn) const;

  // Folder and object name of a key: a key ending in "/" is a folder and the name is the last
  // segment of the local file's name.
  struct Target {
    std::string folder;
    std::string name;
  };
  static Target targetOf(const std::string& key, const std::string& localFile);
  // A key is written only when every segment is a non-empty name other than "." and "..",
  // without control characters or a backslash, and the whole is at most 1024 bytes.
  static bool isValidKey(const std::string& key);

  const Config& config() const { return config_; }

 private:
  explicit FileUploader(Config config) : config_(std::move(config)) {}
  std::string storeBase() const;  // scheme and host the store's requests go to
  Config config_;
  double lastProgressMs_ = -1e18;
};
