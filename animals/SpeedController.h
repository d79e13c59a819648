#pragma once
// What one behaviour state of an animal does to its walk: on entering the state the path speed
// becomes the run speed or the walking speed, and the path pauses or goes on.
class AnimalController;

class SpeedController {
 public:
  bool isRunSpeed = false;
  bool isPause = false;

  void OnStateEnter(AnimalController& animal) const;
};
