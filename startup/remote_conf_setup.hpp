#pragma once
// The start-up step of the configuration, run once by main before the configuration is
// read: the remote source is initialised, then the backend client (which reads its address
// and credentials from the configuration), then a fetch of remote values is started with a
// cache time of ParseTTL hours. Nothing waits for the fetch: until it completes every
// member reads its built-in default (or the values the service already holds).
namespace comm::remoteConfSetup {

// Runs the step; later calls do nothing.
void run();

// Tests only: lets run() run again.
void resetForTests();

}  // namespace comm::remoteConfSetup
