#pragma once
// The monthly island of the tests (assets/map/monthly_fixture.json): its configuration members
// (monthlyEnabled, the monthlyIslands entry and the island info) with the picture addresses moved
// onto a loopback content peer, which answers them with the pictures artgen drew into the asset
// folder (fixtures/monthly/). Put the members into the remote configuration of a test.
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "support/content_peer.hpp"

namespace monthlyfixture {

// The address prefix the fixture is written with (a server of one's own on this machine).
inline const std::string kWrittenBase = "http://127.0.0.1:8765/";

inline nlohmann::json configuration() {
  std::ifstream in(std::string(PV_SOURCE_DIR) + "/assets/map/monthly_fixture.json");
  return nlohmann::json::parse(in, nullptr, false);
}

// The configuration with every picture address on the peer, the peer serving each picture as
// image/png.
inline nlohmann::json servedBy(onlinetest::ContentPeer& peer) {
  nlohmann::json config = configuration();
  for (auto& [key, info] : config.items()) {
    if (!info.is_object() || !info.contains("parts")) continue;
    for (auto& island : info["parts"])
      for (auto& address : island.at(3)) {
        std::string file = address.get<std::string>().substr(kWrittenBase.size());
        std::ifstream pic(std::string(PV_ASSETS_DIR) + "/fixtures/monthly/" + file, std::ios::binary);
        peer.set("/" + file, {200, std::string(std::istreambuf_iterator<char>(pic), {}), "image/png"});
        address = peer.url("/" + file);
      }
  }
  return config;
}

}  // namespace monthlyfixture
