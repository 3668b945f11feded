#pragma once
// The ways of getting coins that are open right now, one row each in a fixed order: rate the
// game, sign in (or, once that reward was paid, share the game), follow the game's page,
// watch a rewarded video, buy, and install an app from an offer wall. The get-coins overlay
// lists the rows; the hint and the board's coin counter count them to choose between that
// overlay and the purchase dialog.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.hpp"

namespace HintUtils {

// The offer keys in row order.
inline constexpr const char* kRate = "rate";
inline constexpr const char* kSignIn = "signin";
inline constexpr const char* kShare = "share";
inline constexpr const char* kFollow = "follow";
inline constexpr const char* kWatch = "watch";
inline constexpr const char* kBuy = "buy";
inline constexpr const char* kDownload = "download";

// Download shows only while at most this many rows come before it.
inline constexpr int kMaxRowsBeforeDownload = 4;
// The rate and follow offers are for early players: current level up to 150 and fewer than
// 50 levels brought back from the server.
inline constexpr int kEarlyMaxLevel = 150;
inline constexpr int kEarlyMaxRestored = 50;

struct Offer {
  std::string key;
  std::optional<int> amount;  // nothing: an open amount ("+ +")
};

// The open offers now, in row order.
std::vector<Offer> openOffers();
// The number of rows getAllHintButtons would build now.
int countHintButtons();

// What the caller does after a row did its own part: onClick(key, amount).
using OnClick = std::function<void(const std::string& key, std::optional<int> amount)>;

struct Rows {
  std::vector<platform::Ref<platform::Group>> rows;  // named "offer:<key>"
  double height = 0;                                 // y + (n - 0.5) x dy
};
// One row per open offer in `group`, the first centred at y, one every dy.
Rows getAllHintButtons(const platform::Ref<platform::Group>& group, OnClick onClick, double y, double dy);

// The row's own part of a tap (the rating request, the sign-in, the follow link with its
// reward, the video, the offer wall), then onClick.
void tapped(const Offer& offer, const OnClick& onClick);

}  // namespace HintUtils
