// The signer against the published Signature Version 4 vectors: every case's canonical
// request, string to sign and signature, signed in a header and in a presigned query.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/services/codecs.hpp"
#include "platform/services/http.hpp"
#include "platform/services/json.hpp"
#include "platform/services/sigv4.hpp"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Reads in binary and in one piece so that the bytes reach the comparisons unchanged. A file that
// cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// request.txt: "METHOD path[?query] HTTP/1.1", header lines (a line starting with a blank
// continues the one before), a blank line and the body.
sigv4::Request parseRequest(const std::string& text) {
  sigv4::Request r;
  std::vector<std::string> lines;
  std::size_t pos = 0, bodyAt = std::string::npos;
  while (pos <= text.size()) {
    const std::size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The blank line counts as the end of the headers only once a line has been collected, so even
    // an empty text leaves one entry for lines.at(0) below.
    if (line.empty() && !lines.empty()) {
      bodyAt = nl == std::string::npos ? text.size() : nl + 1;
      break;
    }
    lines.push_back(line);
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  const std::string& first = lines.at(0);
  // The target lies between the first and the last blank, so a path may hold blanks itself: "GET
  // /a b HTTP/1.1" has them at 3 and 8 and gives "/a b".
  const std::size_t sp = first.find(' '), last = first.rfind(' ');
  r.method = first.substr(0, sp);
  std::string target = first.substr(sp + 1, last - sp - 1);
  const std::size_t q = target.find('?');
  // Without a '?' q is npos and the whole target is the path. The path is kept as written, while
  // the names and values of the query are decoded.
  r.path = target.substr(0, q);
  if (q != std::string::npos) {
    std::string query = target.substr(q + 1);
    std::size_t start = 0;
    // A trailing '&' still gives one more pair: "a=1&" ends up as ("a", "1") and ("", "").
    while (start <= query.size() && !query.empty()) {
      const std::size_t amp = query.find('&', start);
      const std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
      const std::size_t eq = pair.find('=');
      r.query.emplace_back(http::urlDecode(pair.substr(0, eq)),
                           eq == std::string::npos ? "" : http::urlDecode(pair.substr(eq + 1)));
      if (amp == std::string::npos) break;
      start = amp + 1;
    }
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (!l.empty() && (l[0] == ' ' || l[0] == '\t')) {
      // The line break and the leading blanks stay in the value, which leaves the folding to the
      // signer under test. A header must have come before.
      r.headers.back().second += "\n" + l;
      continue;
    }
    const std::size_t colon = l.find(':');
    r.headers.emplace_back(l.substr(0, colon), l.substr(colon + 1));
  }
  const std::string body = bodyAt == std::string::npos ? "" : text.substr(bodyAt);
  r.payloadHash = digest::sha256Hex(body);
  return r;
}

sigv4::Params paramsOf(const Json& c) {
  sigv4::Params p;
  p.credentials.accessKey = c["credentials"]["access_key_id"];
  p.credentials.secretKey = c["credentials"]["secret_access_key"];
  p.credentials.sessionToken = c["credentials"].value("token", "");
  p.region = c["region"];
  p.service = c["service"];
  std::string ts = c["timestamp"];  // 2015-08-30T12:36:00Z
  std::string d;
  // Dropping '-' and ':' turns 2015-08-30T12:36:00Z into 20150830T123600Z.
  for (char ch : ts)
    if (ch != '-' && ch != ':') d += ch;
  p.amzDate = d;
  p.normalizePath = c.value("normalize", true);
  p.signBody = c.value("sign_body", false);
  p.omitSessionToken = c.value("omit_session_token", false);
  p.expiresSeconds = c.value("expiration_in_seconds", 3600);
  return p;
}

}  // namespace

TEST(SigV4, EveryPublishedVectorSignsExactly) {
  const fs::path root = fs::path(PV_SHARED_TESTDATA) / "sigv4";
  // An empty setting would leave the relative path "sigv4", which could match a folder of the
  // working directory, so it is tested separately.
  if (std::string(PV_SHARED_TESTDATA).empty() || !fs::is_directory(root))
    GTEST_SKIP() << "the shared signer vectors are not beside this checkout";
  int cases = 0;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (!entry.is_directory() || !fs::exists(entry.path() / "request.txt")) continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const Json context = Json::parse(readFile(entry.path() / "context.json"));
    const auto request = parseRequest(readFile(entry.path() / "request.txt"));
    const auto params = paramsOf(context);
    for (const std::string form : {"header", "query"}) {
      // A case may come with one form only; a form without a signature file is passed over.
      if (!fs::exists(entry.path() / (form + "-signature.txt"))) continue;
      SCOPED_TRACE(form);
      const auto s = form == "header" ? sigv4::signHeaders(request, params) : sigv4::signQuery(request, params);
      // The three values are compared in the order they build on each other, so the first mismatch
      // shows the step that went wrong.
      EXPECT_EQ(s.canonicalRequest, readFile(entry.path() / (form + "-canonical-request.txt")));
      EXPECT_EQ(s.stringToSign, readFile(entry.path() / (form + "-string-to-sign.txt")));
      EXPECT_EQ(s.signature, readFile(entry.path() / (form + "-signature.txt")));
    }
    ++cases;
  }
  // A folder without a single case would otherwise pass with nothing tested.
  EXPECT_GT(cases, 0);
}

TEST(SigV4, HeaderFormCarriesTheSignatureAndTheDate) {
  sigv4::Request r{"PUT", "/bucket/pelorVansk/profileImage/اسم 1", {}, {{"Host", "store.test"}}, "UNSIGNED-PAYLOAD"};
  sigv4::Params p{{"AK", "SK", ""}, "fra1", "s3", "20250307T140509Z", false, true};
  const auto s = sigv4::signHeaders(r, p);
  // The path is encoded byte by byte as UTF-8 and the blank becomes %20, while the slashes stay.
  EXPECT_NE(s.canonicalRequest.find("\n/bucket/pelorVansk/profileImage/%D8%A7%D8%B3%D9%85%201\n"), std::string::npos);
  // Stops here on any other count, because the lines below index the three headers.
  ASSERT_EQ(s.addHeaders.size(), 3u);
  EXPECT_EQ(s.addHeaders[0], (std::pair<std::string, std::string>{"X-Amz-Date", "20250307T140509Z"}));
  EXPECT_EQ(s.addHeaders[1], (std::pair<std::string, std::string>{"X-Amz-Content-Sha256", "UNSIGNED-PAYLOAD"}));
  // The credential scope takes only the day, the first eight characters of the date, and the
  // signed header names are in lower case and sorted.
  EXPECT_EQ(s.addHeaders[2].second, "AWS4-HMAC-SHA256 Credential=AK/20250307/fra1/s3/aws4_request, "
                                    "SignedHeaders=host;x-amz-content-sha256;x-amz-date, Signature=" + s.signature);
  EXPECT_EQ(sigv4::amzDateOf(1741356309), "20250307T140509Z");
}
