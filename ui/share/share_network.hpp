#pragma once
// A share network the game offers ("facebook", "whatsapp", "instagram", "twitter", and the
// catch-all "other"), with its Arabic label and its icons. Whether its app is installed is
// decided once, when the record is made: "other" always is, "facebook" always on iOS, and
// any other network (and "facebook" on Android) when the platform's share service finds its
// app.
#include <memory>
#include <optional>
#include <string>

class ShareNetwork {
 public:
  static std::shared_ptr<ShareNetwork> create(const std::string& name, const std::string& arabicName);

  std::string name;
  std::string arabicName;

  bool isInstalled() const { return installed_; }
  // "res/ui2/popup/<name>.png" and "res/ui2/popup/<name>_down.png"; nothing when not installed.
  std::optional<std::string> getIcon() const;
  std::optional<std::string> getDownIcon() const;

 private:
  bool installed_ = false;
};
