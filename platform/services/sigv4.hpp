#pragma once
// AWS Signature Version 4 request signing (HMAC-SHA256), in both of its forms: an
// Authorization header, or a presigned address whose query carries the signature. The object
// store's writes use it with the service "s3", an unnormalised path and an unsigned or
// hashed payload.
#include <string>
#include <utility>
#include <vector>

namespace platform::sigv4 {

struct Credentials {
  std::string accessKey;
  std::string secretKey;
  std::string sessionToken;  // empty when the credentials have none
};

struct Request {
  std::string method;
  std::string path = "/";  // decoded: each segment is percent-encoded when signed
  std::vector<std::pair<std::string, std::string>> query;    // decoded names and values
  std::vector<std::pair<std::string, std::string>> headers;  // as sent; must hold Host
  // The lower-case hex SHA-256 of the body, or "UNSIGNED-PAYLOAD".
  std::string payloadHash;
};

struct Params {
  Credentials credentials;
  std::string region;
  std::string service;
  std::string amzDate;  // "YYYYMMDDTHHMMSSZ" (UTC)
  // Removes "." and ".." segments and empty segments from the path (not for s3).
  bool normalizePath = true;
  // Adds the payload hash as the signed header x-amz-content-sha256 (header signing).
  bool signBody = false;
  // Adds the session token after signing instead of signing it.
  bool omitSessionToken = false;
  int expiresSeconds = 3600;  // presigned addresses
};

struct Signed {
  std::string canonicalRequest;
  std::string stringToSign;
  std::string signature;
  // Header signing: the headers to add to the request (x-amz-date, the token and the payload
  // hash when asked, and Authorization). Query signing: the whole encoded query to send.
  std::vector<std::pair<std::string, std::string>> addHeaders;
  std::string query;
};

Signed signHeaders(const Request& request, const Params& params);
Signed signQuery(const Request& request, const Params& params);

// RFC 3986 encoding of a path ("/" kept) and of one query name or value.
std::string encodePath(const std::string& path);
std::string encodeComponent(const std::string& text);
// The amzDate form of a Unix time in seconds.
std::string amzDateOf(long long unixSeconds);

}  // namespace platform::sigv4
