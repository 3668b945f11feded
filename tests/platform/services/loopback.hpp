#pragma once
// Loopback HTTP(S) peers for the client tests: cpp-httplib servers on 127.0.0.1 with a free
// port, and a throw-away certificate authority made at test time.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace pvtest {

// A loopback port that was free a moment ago and has nobody listening: connections to it
// are refused.
inline int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Releases handlers that hang on purpose, so that a server can stop.
class Gate {
 public:
  // Waits until opened or `ms` passed; true when opened.
  bool wait(int ms) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return open_; });
  }
  void open() {
    std::lock_guard lock(mu_);
    open_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool open_ = false;
};

class Loopback {
 public:
  explicit Loopback(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : server_(std::move(server)) {
    // One request per connection, so that stopping never waits for an idle keep-alive.
    server_->set_keep_alive_max_count(1);
  }
  ~Loopback() { stop(); }

  httplib::Server& server() { return *server_; }

  void start() { startOn(0); }
  // On a given port (0: any free one), as a stand-in on one of the test backend's fixed ports
  // needs; the port, or -1 when it is taken. Its closed connections must not keep the
  // backend's own servers off the port (httplib's default is SO_REUSEPORT alone, which node's
  // listen does not share), hence SO_REUSEADDR too.
  int startOn(int port) {
    server_->set_socket_options([](socket_t sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    });
    port_ = port ? (server_->bind_to_port("127.0.0.1", port) ? port : -1) : server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return port_;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
  }
  void stop() {
    gate.open();
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
  }
  int port() const { return port_; }
  std::string url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
  }

  Gate gate;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

// A CA and a server certificate for 127.0.0.1 signed by it, in memory.
struct TestPki {
  EVP_PKEY* caKey = nullptr;
  X509* caCert = nullptr;
  EVP_PKEY* serverKey = nullptr;
  X509* serverCert = nullptr;

  TestPki() {
    caKey = EVP_EC_gen("P-256");
    serverKey = EVP_EC_gen("P-256");
    caCert = make(caKey, caKey, nullptr, "pelorvansk test CA", true);
    serverCert = make(serverKey, caKey, caCert, "127.0.0.1", false);
  }
  ~TestPki() {
    X509_free(caCert);
    X509_free(serverCert);
    EVP_PKEY_free(caKey);
    EVP_PKEY_free(serverKey);
  }
  TestPki(const TestPki&) = delete;
  TestPki& operator=(const TestPki&) = delete;

  std::string caPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, caCert);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return pem;
  }

 private:
  static void addExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }

  static X509* make(EVP_PKEY* key, EVP_PKEY* signer, X509* issuer, const char* cn, bool ca) {
    static long serial = 1;
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    if (ca) {
      addExt(cert, issuer, NID_basic_constraints, "critical,CA:TRUE");
      addExt(cert, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
      addExt(cert, issuer, NID_basic_constraints, "critical,CA:FALSE");
      addExt(cert, issuer, NID_subject_alt_name, "IP:127.0.0.1");
      addExt(cert, issuer, NID_ext_key_usage, "serverAuth");
    }
    X509_sign(cert, signer, EVP_sha256());
    return cert;
  }
};

}  // namespace pvtest
