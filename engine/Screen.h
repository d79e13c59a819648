#pragma once
// Size of the drawing surface in pixels and the part of it not covered by notches or rounded
// corners. Set by the back end (headless: the configured size, all of it safe).
namespace eng {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

class Screen {
 public:
  static inline int width = 1280;
  static inline int height = 720;
  // Window size in screen units (can differ from width/height on high-density displays).
  static inline int windowWidth = 1280;
  static inline int windowHeight = 720;
  static inline float dpi = 96.0f;
  // Origin bottom-left, like touch positions.
  static inline Rect safeArea{0, 0, 1280, 720};

  static void Set(int pixelWidth, int pixelHeight, int windowW, int windowH) {
    width = pixelWidth;
    height = pixelHeight;
    windowWidth = windowW;
    windowHeight = windowH;
    safeArea = Rect{0, 0, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
  }
};

}  // namespace eng
