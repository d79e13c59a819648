#pragma once
// The engine's part of the test reset: every process-wide static of engine/ back to its start
// state (the device, the stored settings, the notifications, the scene registry, the caches,
// the singletons' Instance pointers). The game's ResetAllStatics() calls it last, after the
// upper layers' own resets; tests call it through the shared test main, never the game.
#include <functional>

namespace eng {

void ResetStatics();

// A static that the reset must clear and that registers itself when first set (the Instance of
// each SingletonBehaviour and PersistentSingleton type does this).
void OnResetStatics(std::function<void()> reset);

}  // namespace eng
