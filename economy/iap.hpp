#pragma once
// The platform's in-app store. init connects to it and learns whether it can sell.
namespace iap {

// Connects to the platform store (later calls do nothing).
void init();
// True when the store is active and can make purchases (false until it has answered).
bool isAvailable();

void resetForTests();

}  // namespace iap
