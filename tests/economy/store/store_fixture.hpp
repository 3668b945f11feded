#pragma once
// The store's world: the coin store's fixture with a scripted phone store (the four packs at
// their test prices) and a store key pair made once per test run, whose public half is the
// deployment's storePublicKey.
#include <memory>
#include <string>
#include <vector>

#include "economy/coins/coins_fixture.hpp"
#include "economy/iap.hpp"
#include "foundation/config/config_deployment.hpp"
#include "platform/native/purchases.hpp"
#include "platform/services/signatures.hpp"

class StoreTest : public CoinsTest {
 protected:
  using Transaction = platform::native::StoreTransaction;

  static const platform::signatures::KeyPair& storeKey() {
    static const auto pair = platform::signatures::generateRsa(2048);
    return *pair;
  }
  void SetUp() override {
    CoinsTest::SetUp();
    iap::resetForTests();
    config_deployment::setForTests(Json{{"storePublicKey", storeKey().publicKeyBase64}});
    store = &platform::native::install<platform::native::Purchases>(std::make_unique<Store>());
    store->signingKey = storeKey().privateKeyPem;
    for (const auto& p : iap::kPacks) store->products[p.defaultId] = std::string("SAR ") + p.key;
  }
  void TearDown() override {
    iap::resetForTests();
    config_deployment::setForTests(Json::object());
    CoinsTest::TearDown();
  }

  // The store layer started and settled (prices loaded, owned purchases checked on Android).
  void start() {
    iap::init();
    rt->advance(iap::kConsumeDelayMs + 20);
  }
  // The game is killed and starts again: the store keeps what it keeps, the game reads its
  // files anew.
  void restart() {
    store->restart();
    iap::resetForTests();
    reopen();
    start();
  }
  static std::string id(int pack) { return iap::kPacks[pack].defaultId; }  // 0 = spins ... 3 = 1000 coins
  bool waitShows() const {
    for (int i = 1; auto c = rt->stage().topLayer()->child(i); ++i)
      if (c->name == "wait") return true;
    return false;
  }

  // Records, at every finish, whether the credit was already on disk.
  struct Store : platform::native::ScriptedPurchases {
    void finishTransaction(const Transaction& t) override {
      creditedAtFinish.push_back(iap::wasCredited(t.identifier) &&
                                 !comm_datasaver::create(iap::kCreditedStore)->changed());
      ScriptedPurchases::finishTransaction(t);
    }
    std::vector<bool> creditedAtFinish;
  };
  Store* store = nullptr;
};
