#pragma once
// Plays a small text script of timed input against the running application, through the same
// input injection the platform's events use, so a headless run can be driven and checked from
// outside. One command a line; blank lines and lines (or line ends) starting with '#' are
// ignored. Points are window pixels with the origin at the top-left corner, like a screenshot.
//   wait SECONDS                  let SECONDS of unscaled game time pass
//   tap X Y                       left button down and up at a point
//   tap PATH/TO/OBJECT            the same at the centre of an interface element found by path
//                                 (it must exist, be active and be the topmost element there)
//   drag X1 Y1 X2 Y2 [SECONDS]    button down at the first point, moved over the frames of
//                                 SECONDS (default 0.5) to the second, released there
//   wheel N [X Y]                 N wheel notches (> 0 away from the user), one a frame, at the
//                                 pointer's place or at a point
//   pinch X Y FROM TO [SECONDS]   two fingers side by side around a point, FROM pixels apart,
//                                 moved to TO pixels apart over SECONDS (default 0.5) and lifted;
//                                 the device counts as a touch screen while they are down
//   key NAME                      a key pressed and released (escape or back, return, space, ...)
//   screenshot NAME.png           the next frame drawn, as a PNG (relative to the output folder)
//   quit                          ends the run like closing the window
// Each command takes the frames it needs and the next starts on the frame after. A parse error
// or a failed command stops the script with "script:LINE: what" (the application is asked to
// quit).
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Input.h"

namespace eng {

class Application;

class ScriptPlayer {
 public:
  struct Command {
    enum class Kind { Wait, TapPoint, TapObject, Drag, Wheel, Pinch, Key, Screenshot, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0.0;
    glm::vec2 from{0.0f}, to{0.0f};  // window pixels, origin top-left (a pinch: its distances in to)
    bool hasPoint = false;
    int notches = 0;
    Key key = Key::Unknown;
    std::string text;  // the object path or the file name
  };

  // Reads a script. False with error() set ("script:LINE: what") when a line is not understood.
  bool Parse(std::string_view text);
  bool Load(const std::string& path);
  const std::vector<Command>& commands() const { return commands_; }
  // Whether some command needs drawn frames.
  bool takesScreenshots() const;

  // Relative screenshot names are taken from this folder (empty: the working folder).
  void SetOutputDir(std::string dir) { outputDir_ = std::move(dir); }
  // Plays the script from the application's next frame. quitAtEnd: the application is asked to
  // quit once the last command is done.
  void Start(Application& app, bool quitAtEnd);

  bool started() const { return app_ != nullptr; }
  bool finished() const { return finished_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // The line of the command being played (0 before the first or after the last).
  int currentLine() const;

  static bool KeyFromName(std::string_view name, Key& key);
  // A script point (window pixels, top-left origin) as an input position (drawing pixels,
  // bottom-left origin).
  static glm::vec2 ToInput(glm::vec2 windowPoint);

 private:
  Event<>::Subscription frameSub_;
  void OnFrame();
  // One frame of the current command: true when it is done (the next may start this frame).
  bool Play(const Command& c);
  void Fail(const Command& c, const std::string& what);
  bool InsideWindow(const Command& c, glm::vec2 p);
  std::string OutputPath(const std::string& name) const;

  std::vector<Command> commands_;
  std::string error_;
  std::string outputDir_;
  Application* app_ = nullptr;
  bool quitAtEnd_ = true;
  bool finished_ = false;
  std::size_t index_ = 0;
  // State of the command being played.
  int frame_ = 0;
  double startTime_ = 0.0;
  glm::vec2 target_{0.0f};  // input position of a tap
  bool released_ = false;
  bool touchWas_ = false;  // the device's touch flag before a pinch
  int shotState_ = 0;      // 0 none, 1 asked, 2 written, 3 failed
};

}  // namespace eng
