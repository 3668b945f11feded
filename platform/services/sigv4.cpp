/*
 * Builds AWS Signature Version 4 signatures. The path, query and headers are first put in
 * canonical form; finish joins them with the method and payload hash, hashes that text into the
 * string to sign, and signs it with a key derived from the secret. signHeaders and signQuery
 * differ in whether the signing fields go into headers or the query. Both must add the fields to
 * be signed before finish, and the signature after it.
 */
#include "platform/services/sigv4.hpp"

#include <algorithm>
#include <ctime>
#include <map>

#include "platform/services/codecs.hpp"

namespace platform::sigv4 {

namespace {

constexpr const char* kAlgorithm = "AWS4-HMAC-SHA256";

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

std::string encode(const std::string& text, bool keepSlash) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep the table index in range for values above 127: the UTF-8 letter é becomes
  // %C3%A9.
  for (unsigned char c : text) {
    if (unreserved(c) || (keepSlash && c == '/')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Trimmed, with every run of blanks (line breaks of a folded header too) as one space.
std::string canonicalValue(const std::string& v) {
  std::string out;
  bool blank = false;
  for (char c : v) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      blank = true;
      continue;
    }
    // A blank is written only once a visible character follows, so leading and trailing blanks
    // vanish.
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// Rebuilds the path from the segments it keeps: "/a/./b/../c/" becomes "/a/c/". A ".." with
// nothing left to remove is dropped, and a path that empties out becomes "/".
std::string normalized(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (seg == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segments.push_back(seg);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  for (const auto& s : segments) out += "/" + s;
  const bool trailing = !path.empty() && path.back() == '/';
  // A final dot segment stands for a directory, so "/a/b/.." gives "/a/" with its slash.
  const bool dotEnd = path.size() >= 2 && (path.ends_with("/.") || path.ends_with("/.."));
  if (out.empty() || trailing || dotEnd) out += "/";
  return out;
}

std::string scopeOf(const Params& p) {
  return p.amzDate.substr(0, 8) + "/" + p.region + "/" + p.service + "/aws4_request";
}

std::string signatureOf(const Params& p, const std::string& stringToSign) {
  // Each MAC is the key of the next, in the fixed order day, region, service, terminator, and is
  // passed on as raw bytes; only the final signature is hex. The day must match the one in
  // scopeOf.
  auto k = digest::hmacSha256("AWS4" + p.credentials.secretKey, p.amzDate.substr(0, 8));
  auto step = [&k](const std::string& data) {
    k = digest::hmacSha256(std::string(k.begin(), k.end()), data);
  };
  step(p.region);
  step(p.service);
  step("aws4_request");
  return digest::toHex(digest::hmacSha256(std::string(k.begin(), k.end()), stringToSign));
}

struct Canonical {
  std::string headers;  // "name:value\n" lines
  std::string signedNames;
};

Canonical canonicalHeaders(const std::vector<std::pair<std::string, std::string>>& headers) {
  std::map<std::string, std::string> byName;
  for (const auto& [name, value] : headers) {
    // Names that differ only in case share one entry, with values joined in the order given: "A:
    // 1" and "a: 2" become "a:1,2". The map also supplies the sorting by name.
    auto& v = byName[lower(name)];
    v += (v.empty() ? "" : ",") + canonicalValue(value);
  }
  Canonical c;
  for (const auto& [name, value] : byName) {
    c.headers += name + ":" + value + "\n";
    c.signedNames += (c.signedNames.empty() ? "" : ";") + name;
  }
  return c;
}

std::string canonicalQuery(const std::vector<std::pair<std::string, std::string>>& query) {
  std::vector<std::pair<std::string, std::string>> enc;
  for (const auto& [k, v] : query) enc.emplace_back(encodeComponent(k), encodeComponent(v));
  // Sorting comes after encoding because the two orders differ: "a-" precedes "a/" as plain text,
  // but "a%2F" precedes "a-".
  std::sort(enc.begin(), enc.end());
  std::string out;
  for (const auto& [k, v] : enc) out += (out.empty() ? "" : "&") + k + "=" + v;
  return out;
}

Signed finish(const Request& r, const Params& p, const std::string& query, const Canonical& h) {
  Signed s;
  const std::string path = encodePath(p.normalizePath ? normalized(r.path) : (r.path.empty() ? "/" : r.path));
  // h.headers already ends in a newline, so the one added after it makes the blank line the format
  // requires.
  s.canonicalRequest = r.method + "\n" + path + "\n" + query + "\n" + h.headers + "\n" + h.signedNames + "\n" +
                       r.payloadHash;
  s.stringToSign = std::string(kAlgorithm) + "\n" + p.amzDate + "\n" + scopeOf(p) + "\n" +
                   digest::sha256Hex(s.canonicalRequest);
  s.signature = signatureOf(p, s.stringToSign);
  return s;
}

}  // namespace

std::string encodePath(const std::string& path) { return encode(path, true); }
std::string encodeComponent(const std::string& text) { return encode(text, false); }

std::string amzDateOf(long long unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[20];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

Signed signHeaders(const Request& request, const Params& params) {
  auto headers = request.headers;
  std::vector<std::pair<std::string, std::string>> added{{"X-Amz-Date", params.amzDate}};
  const bool token = !params.credentials.sessionToken.empty();
  if (token && !params.omitSessionToken) added.emplace_back("X-Amz-Security-Token", params.credentials.sessionToken);
  if (params.signBody) added.emplace_back("X-Amz-Content-Sha256", request.payloadHash);
  // The fields must be among the headers before canonicalHeaders runs to be signed; added stays
  // separate because the caller already has its own headers.
  headers.insert(headers.end(), added.begin(), added.end());
  const Canonical h = canonicalHeaders(headers);
  Signed s = finish(request, params, canonicalQuery(request.query), h);
  // Here the token is sent but left out of SignedHeaders and the signature.
  if (token && params.omitSessionToken) added.emplace_back("X-Amz-Security-Token", params.credentials.sessionToken);
  added.emplace_back("Authorization", std::string(kAlgorithm) + " Credential=" + params.credentials.accessKey + "/" +
                                          scopeOf(params) + ", SignedHeaders=" + h.signedNames +
                                          ", Signature=" + s.signature);
  s.addHeaders = std::move(added);
  // Filled here too, so the caller can send the query exactly as it was signed.
  s.query = canonicalQuery(request.query);
  return s;
}

Signed signQuery(const Request& request, const Params& params) {
  const Canonical h = canonicalHeaders(request.headers);
  auto query = request.query;
  query.emplace_back("X-Amz-Algorithm", kAlgorithm);
  query.emplace_back("X-Amz-Credential", params.credentials.accessKey + "/" + scopeOf(params));
  query.emplace_back("X-Amz-Date", params.amzDate);
  query.emplace_back("X-Amz-Expires", std::to_string(params.expiresSeconds));
  query.emplace_back("X-Amz-SignedHeaders", h.signedNames);
  const bool token = !params.credentials.sessionToken.empty();
  if (token && !params.omitSessionToken) query.emplace_back("X-Amz-Security-Token", params.credentials.sessionToken);
  Signed s = finish(request, params, canonicalQuery(query), h);
  if (token && params.omitSessionToken) query.emplace_back("X-Amz-Security-Token", params.credentials.sessionToken);
  // The signature cannot cover itself, so it joins after finish; sorting again then places it
  // before X-Amz-SignedHeaders.
  query.emplace_back("X-Amz-Signature", s.signature);
  s.query = canonicalQuery(query);
  return s;
}

}  // namespace platform::sigv4
