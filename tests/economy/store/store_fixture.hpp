#pragma once
// The store's world: the coin store's fixture with a scripted phone store (the four packs at
// their test prices) and a store key pair made once per test run, whose public half is the
// deployment's storePublicKey.
#include <httplib.h>

#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "economy/coins/coins_fixture.hpp"
#include "account/comm_parse.hpp"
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
    if (apple_) {
      apple_->server.stop();
      apple_->thread.join();
      apple_.reset();
    }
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
  // A loopback backend for App Store purchases: its verification confirms the scripted
  // store's receipts (each names its own transaction) unless the transaction is in `forged`,
  // answers credited for those in `credited`, and adds to it what the game reports credited.
  struct AppleBackend {
    httplib::Server server;
    std::thread thread;
    std::mutex mu;
    std::set<std::string> credited, forged;
    std::vector<std::string> calls;  // function:transactionId
  };
  AppleBackend& useAppleBackend() {
    apple_ = std::make_unique<AppleBackend>();
    AppleBackend* b = apple_.get();
    auto answer = [b](const httplib::Request& req, httplib::Response& res, bool verify) {
      const Json p = Json::parse(req.body, nullptr, false);
      const std::string tx = p.value("transactionId", "");
      std::lock_guard lock(b->mu);
      b->calls.push_back(std::string(verify ? "verify:" : "credited:") + tx);
      const bool valid = p.value("receipt", "") == platform::native::kScriptedReceiptPrefix + tx && !b->forged.count(tx);
      Json result;
      if (verify) {
        result = Json{{"valid", valid}, {"credited", valid && b->credited.count(tx) > 0}};
      } else {
        if (valid) b->credited.insert(tx);
        result = Json{{"kept", valid}};
      }
      res.set_content(Json{{"result", result}}.dump(), "application/json");
    };
    b->server.Post("/p/functions/PV_verifyPurchase", [answer](const httplib::Request& q, httplib::Response& r) { answer(q, r, true); });
    b->server.Post("/p/functions/PV_purchaseCredited", [answer](const httplib::Request& q, httplib::Response& r) { answer(q, r, false); });
    b->server.set_keep_alive_max_count(1);
    const int port = b->server.bind_to_any_port("127.0.0.1");
    b->thread = std::thread([b] { b->server.listen_after_bind(); });
    while (!b->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    config_deployment::setForTests(Json{{"storePublicKey", storeKey().publicKeyBase64},
                                        {"graphicsPoint", "http://127.0.0.1:" + std::to_string(port) + "/p"}});
    comm_parse::resetForTests();
    return *b;
  }
  // Lets the loopback backend answer.
  void settle() {
    for (int i = 0; i < 40; ++i) rt->advance(25);
  }
  std::unique_ptr<AppleBackend> apple_;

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
