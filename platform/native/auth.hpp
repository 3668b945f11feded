#pragma once
// The authentication service: sign-in with a Google or Apple credential, a social token or anonymously; the signed-in user's uid, e-mail, display name and photo; the token for the database REST interface. Also Sign in with Apple.
// Operations (arguments -> answer):
//   "init": {}
//   "signInWithGoogle": {idToken, accessToken}
//   "signInWithApple": {identityToken, nonce}
//   "signInWithToken": {provider, token}
//   "signInAnonymously": {}
//   "signOut": {}
//   "isSignedIn": {} -> {result}
//   "user": {} -> {uid, email, displayName, photoURL}
//   "setDisplayName": {name}
//   "idToken": {} -> {token}
//   "appleSignIn": {scope} -> credential
//   "appleCredentialState": {user} -> {state "authorized"|...}
// The desktop answers "not available" for now: the account subsystem brings it.
#include "platform/native/service.hpp"

namespace platform::native {

class Auth : public OpService {
 public:
  static std::unique_ptr<Auth> makeDesktop();
};

using DesktopAuth = NotAvailable<Auth>;
using ScriptedAuth = ScriptedOps<Auth>;

inline std::unique_ptr<Auth> Auth::makeDesktop() { return std::make_unique<DesktopAuth>("auth"); }

}  // namespace platform::native
