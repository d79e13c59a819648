#pragma once
// Progress of a scene load spread over several frames, for a loading bar.
namespace eng {

class AsyncOperation {
 public:
  // 0 .. 0.9 while loading; 1 once the new scene is active.
  float progress = 0.0f;
  bool isDone = false;
  // When false the load stops at 0.9 and waits until it is set again.
  bool allowSceneActivation = true;
};

}  // namespace eng
