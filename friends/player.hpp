#pragma once
// The players the game knows in this run (friends, senders of requests, leaderboard rows):
// one object per user id.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace platform {
class Group;
}

namespace social {

class Player {
 public:
  // The player of that id, made on first use; the same object for the rest of the run.
  static std::shared_ptr<Player> get(const std::string& id);

  using Callback = std::function<void(const std::shared_ptr<Player>& player, const std::string& status)>;
  // Calls back at once with the cached player when its data is ready; otherwise, with fetch,
  // asks the user-data source and calls back with the player and the reply status when data
  // came. Makes no call when no data came.
  static void getPlayerWithData(const std::string& id, bool fetch, Callback callback);

  // Where user data comes from: the account layer installs it. It answers (later) with the
  // user's record, or null when there is none.
  using DataSource = std::function<void(const std::string& id, std::function<void(const platform::Json& data,
                                                                                 const std::string& status)>)>;
  static void setDataSource(DataSource source);

  // A player object made from a record {name, id (or userId), country, level, img, stars},
  // not kept among the players of the run (a one-off head).
  static std::shared_ptr<Player> create(const platform::Json& record);
  // The kept player of the id updated with data; without one, one is made from data (its id
  // set to userId) unless onlyIfCached.
  static void updateData(const std::string& userId, const platform::Json& data, bool onlyIfCached = false);
  // True for "local" and the signed-in user's id.
  static bool isLocalPlayerId(const std::string& userId);
  // The kept player of the id, updated from seed when given. One not kept yet is made from
  // the data at hand, else as a placeholder from seed that fills in (and updates its drawn
  // circle) when the backend answers. The local player is getCurrentPlayer().
  static std::shared_ptr<Player> getPlayer(const std::string& userId, bool allowExpired = true,
                                           const platform::Json& seed = nullptr);

  // Takes the fields of a user-data record {name, country, level, img, stars}.
  void setData(const platform::Json& data);
  bool hasData() const { return hasData_; }
  // Copies the fields of data that differ (name, rank, country, level, stars, img) and hands
  // only those to the drawn circle; answers them.
  platform::Json update(const platform::Json& data);
  // The name is present and is no guest's.
  bool isReady() const;
  // The default avatar picture of the local player or of another, big for the profile.
  std::string getDefaultAvatar(bool isBig = false) const;

  // The player of this device: the signed-in user, or "local" while nobody is signed in.
  static std::shared_ptr<Player> getCurrentPlayer();
  // The id "local" or the signed-in user's id.
  bool isMe() const;

  const std::string& getId() const { return id; }
  // The name; the guest's name "ضيف" for a name "local".
  std::string getName() const;

  std::string id;
  std::string name;
  std::string country;
  int level = 0;
  std::string img;
  int stars = 0;
  int rank = 0;
  // The friend circle drawn for the player (none when it has gone) and whether its removal
  // waits for the server's answer.
  std::weak_ptr<platform::Group> group;
  bool deleting = false;

  // Tests only: forget every player and the data source.
  static void resetForTests();

 private:
  bool hasData_ = false;
};

}  // namespace social
