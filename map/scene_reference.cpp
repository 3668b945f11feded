/*
 * Registers a pass-through scene by name and clears hidden scenes after its hide.
 */
#include "map/scene_reference.hpp"

#include "platform/core/runtime.hpp"

void scene_reference::registerScene() {
  auto& scenes = platform::Runtime::current().scenes();
  // A repeated call keeps the factory already registered.
  if (!scenes.isRegistered(kName)) scenes.registerScene(kName, [] { return std::make_unique<scene_reference>(); });
}

void scene_reference::hide(platform::ScenePhase phase) {
  // Other hide phases pass without removing anything.
  if (phase == platform::ScenePhase::Did) platform::Runtime::current().scenes().removeHidden();
}
