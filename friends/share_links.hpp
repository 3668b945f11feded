#pragma once
// What the share cards need of the layers above the services: the picture's upload (the
// account layer's image upload) and the card's short link (the short-link client, on a path
// of the player's own: the user id, "/" and the card's path; a taken path is tried again with
// a new random tail). Start-up installs it.
#include <functional>
#include <optional>
#include <string>

#include "services/share_utils.hpp"

namespace ShareLinks {
void install();
// The card's link (nothing for a guest, or when every try failed).
void buildCardLink(const ShareUtils::LinkRequest& request, std::function<void(std::optional<std::string>)> done);
}
