#pragma once
// The short-link client: links on the game's link domain with their social preview and
// fallbacks, and the resolution of a short address back to its link.
//
// The service's key stays on the backend: a link is created through the cloud function
// PV_createShortLink, which takes the caller from the session, lets it create only paths of
// its own and never overwrites a path (a taken path answers exists). Resolving needs no key
// and asks the service (DlgApiEndpoint) directly.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace comm::dynalinks {

using Callback = std::function<void(const platform::Json& result)>;

class Builder {
 public:
  // The configured prefix (DlgPrefix; "xxx" or none gives "") followed by path.
  Builder& setPath(const std::string& path);
  Builder& setTitle(std::string v);
  Builder& setDesc(std::string v);
  Builder& setImageUrl(std::string v);
  Builder& setShorten(bool v);
  Builder& setName(std::string v);
  Builder& setDefaultUrl(std::string v);
  Builder& setAndroidFallbackUrl(std::string v);
  Builder& setIosFallbackUrl(std::string v);
  Builder& setForcedRedirect(bool v);
  Builder& setReferrer(std::string v);
  Builder& setIosDeferredDeepLinking(bool v);

  // Creates the link: {success, url, shorten, path, shortened_path, fullUrl, response}, or
  // {success = false, error}, and {success = false, exists = true, error = "path already
  // taken"} for a taken path.
  void buildUrl(Callback callback) const;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::optional<std::string> title_, desc_, image_, name_, defaultUrl_, androidFallback_, iosFallback_, referrer_;
  std::optional<bool> shorten_;
  bool forcedRedirect_ = false, iosDeferred_ = false;
};

std::shared_ptr<Builder> create();

// {success, fullUrl, path, android_app, ios_app, social_title, social_description,
// social_image_url, response} or {success = false, error}: an answer that is not 2xx, or
// one that carries `error`, is a failure.
void resolveShortLink(const std::string& url, Callback callback);

// "https://" and the link domain (DlgDomain, kept when it already has a scheme); "" without one.
std::string domainUrl();

// Letters, digits, "-", ".", "_" and "~" kept, a blank as "+", every other byte (a line feed
// first as CR LF) as %XX.
std::string urlEncode(const std::string& text);
// The same keeping letters, digits, blanks and the given marks only.
std::string urlEncodeKeeping(const std::string& text, std::string_view marks);

}  // namespace comm::dynalinks
