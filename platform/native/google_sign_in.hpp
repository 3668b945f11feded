#pragma once
// The Google sign-in SDK: init, interactive and silent sign-in, re-authorisation, current user, sign-out; answers {isError, status, error, needsReauthorization, idToken, accessToken, name}.
// Operations (arguments -> answer):
//   "init": {iosId, androidId}
//   "signIn": {}
//   "silentSignIn": {}
//   "reauthorize": {}
//   "currentUser": {}
//   "signOut": {}
// The desktop answers "not available" for now: the account subsystem brings it.
#include "platform/native/service.hpp"

namespace platform::native {

class GoogleSignIn : public OpService {
 public:
  static std::unique_ptr<GoogleSignIn> makeDesktop();
};

using DesktopGoogleSignIn = NotAvailable<GoogleSignIn>;
using ScriptedGoogleSignIn = ScriptedOps<GoogleSignIn>;

inline std::unique_ptr<GoogleSignIn> GoogleSignIn::makeDesktop() { return std::make_unique<DesktopGoogleSignIn>("google-sign-in"); }

}  // namespace platform::native
