#pragma once
// Sign-in with the player's account: the Google sign-in SDK and the authentication service.
namespace social::SignIn {

// Once per run: initialises the Google sign-in SDK and the authentication service, then tries
// the silent Google sign-in, waiting googleSilentSignDelayMs between at most
// maxSilentAttempts tries.
void init();
bool isInitialised();
// True once a silent sign-in answered with an account.
bool silentSignInSucceeded();

void resetForTests();

}  // namespace social::SignIn
