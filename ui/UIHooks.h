#pragma once
// What the interface shell needs from the layers above it (tutorial, sound, scenes, shop,
// quests, platform). Each is installed by the layer that owns it at start; until then the
// defaults below apply, so the shell works on its own (and in tests).
#include <cstdint>
#include <functional>
#include <string>

struct UIHooks {
  // The tutorial's touch gate (a Tutorial_Touchable value; 0 = None, no restriction).
  static inline std::function<int32_t()> tutorialTouchable;
  // Whether the tutorial is complete (true until the tutorial exists).
  static inline std::function<bool()> isTutorialComplete;
  // One-shot sound by resource path.
  static inline std::function<void(const std::string& path, float volume)> playSound;
  // Leaves the application (default: ask the running application to quit).
  static inline std::function<void()> quitApplication;
  // Opens the game's own store listing (review request).
  static inline std::function<void()> openStorePage;
  // Opens the shop at its gem section.
  static inline std::function<void()> openGemShop;
  // After a cloud load was confirmed: clear the timed events, reload the game scene, reset the
  // quests' cleared flags.
  static inline std::function<void()> onCloudLoadConfirmed;

  static int32_t TutorialTouchable() { return tutorialTouchable ? tutorialTouchable() : 0; }
  static bool TutorialComplete() { return isTutorialComplete ? isTutorialComplete() : true; }
  static void PlaySound(const std::string& path, float volume) {
    if (playSound) playSound(path, volume);
  }
  static void Quit();
  static void ResetAll();
};
