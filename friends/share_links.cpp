/*
 * Supplies the share flow with its picture upload and its short links. install() hands both to
 * ShareUtils; link requests go through buildCardLink() to build(), which calls itself again when a
 * path is taken. A failure reaches the caller as an empty optional, without a reason.
 */
#include "friends/share_links.hpp"

#include "account/current_user.hpp"
#include "account/image_uploader.hpp"
#include "friends/dynalinks.hpp"
#include "platform/services/random.hpp"
#include "services/share_utils.hpp"

using platform::Json;

namespace ShareLinks {

namespace {

// Counts the first attempt too, so at most two more follow with a tail.
constexpr int kTries = 3;

std::string tail() {
  static const char* kChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s = "_";
  for (int i = 0; i < 4; ++i) s += kChars[platform::random().below(62)];
  return s;
}

void build(const ShareUtils::LinkRequest& req, int tries, std::function<void(std::optional<std::string>)> done) {
  const std::string uid = CurrentUserData::getId();
  // Answers at once, before any request, when there is no real user id or no path.
  if (uid.empty() || uid == "local" || req.path.empty()) return done(std::nullopt);
  auto b = comm::dynalinks::create();
  b->setPath(comm::dynalinks::urlEncode(uid) + "/" + req.path)
      .setTitle(req.title)
      .setDesc(req.description)
      .setImageUrl(req.imageUrl)
      .setAndroidFallbackUrl(req.fallbackUrl)
      .setIosFallbackUrl(req.fallbackUrl)
      .setName(req.name);
  b->buildUrl([req, tries, done](const Json& r) {
    // Success counts only together with a text address.
    if (r.value("success", false) == true && r.value("url", Json()).is_string()) return done(r["url"].get<std::string>());
    // Only a taken path is worth another try; other failures end here.
    if (r.value("exists", false) == true && tries > 1) {
      ShareUtils::LinkRequest again = req;
      // Tails add up over the tries: "p", then "p_ab12", then "p_ab12_Xy9Z".
      again.path += tail();
      return build(again, tries - 1, done);
    }
    done(std::nullopt);
  });
}

}  // namespace

void buildCardLink(const ShareUtils::LinkRequest& request, std::function<void(std::optional<std::string>)> done) {
  build(request, kTries, std::move(done));
}

void install() {
  ShareUtils::setBackend(
      {[](const std::string& type, const std::string& file, const std::string& name,
          std::function<void(std::optional<std::string>)> done) {
         ImageUploader::upload(type, file, platform::files::Dir::Documents,
                               [done](bool ok, const std::optional<std::string>& address) {
                                 // An address that comes with a failed upload is dropped.
                                 done(ok ? address : std::nullopt);
                               },
                               name);
       },
       [](const ShareUtils::LinkRequest& req, std::function<void(std::optional<std::string>)> done) {
         buildCardLink(req, std::move(done));
       }});
}

}  // namespace ShareLinks
