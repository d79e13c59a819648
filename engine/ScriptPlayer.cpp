/*
 * Turns script text into a list of checked commands, then plays them by injecting input frame by
 * frame. Parse or Load comes first and stops at the first bad line; Start then hooks OnFrame to
 * the application's frame start. OnFrame hands the command at index_ to Play until it reports
 * done, then resets the per-command state for the next. Both halves report errors through error_:
 * once it is non-empty, failed() is true and playback stays stopped.
 */
#include "engine/ScriptPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The whole word must be a finite number: "1.5" passes, while "1.5s", "inf" and "nan" are refused.
bool Number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

std::string Trim(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// The line without its comment: '#' at the start or after a blank.
std::string StripComment(std::string_view line) {
  // A '#' inside a word is kept, so "screenshot a#1.png" stays whole while "wait 1 # pause"
  // becomes "wait 1".
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
      return Trim(line.substr(0, i));
  return Trim(line);
}

// Short form for messages: 640 prints as "640", where std::to_string would give "640.000000".
std::string Text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

// Case does not matter, and key is left untouched when the name is unknown.
bool ScriptPlayer::KeyFromName(std::string_view name, Key& key) {
  const std::string n = Lower(name);
  static const std::pair<const char*, Key> kNamed[] = {
      {"escape", Key::Escape},       {"esc", Key::Escape},   {"back", Key::Escape},
      {"return", Key::Return},       {"enter", Key::Return}, {"space", Key::Space},
      {"backspace", Key::Backspace}, {"tab", Key::Tab},      {"left", Key::Left},
      {"right", Key::Right},         {"up", Key::Up},        {"down", Key::Down},
  };
  for (const auto& [text, k] : kNamed)
    if (n == text) {
      key = k;
      return true;
    }
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
    // Relies on the letters being consecutive in Key: "c" gives Key::A + 2. The digits and
    // function keys below need the same.
    key = static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    return true;
  }
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
    key = static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
    return true;
  }
  // A lone "f" was already taken as the letter. "f5" gives Key::F1 + 4; "f13" and "f1.5" fall
  // through to false.
  if (n.size() >= 2 && n[0] == 'f') {
    double f = 0;
    if (Number(n.substr(1), f) && f >= 1 && f <= 12 && f == std::floor(f)) {
      key = static_cast<Key>(static_cast<int>(Key::F1) + static_cast<int>(f) - 1);
      return true;
    }
  }
  return false;
}

bool ScriptPlayer::Load(const std::string& path) {
  // Binary mode leaves "\r\n" line ends as they are; Trim later drops the '\r' as white space.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error_ = "script: cannot read '" + path + "'";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str());
}

bool ScriptPlayer::Parse(std::string_view text) {
  commands_.clear();
  error_.clear();
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string line = StripComment(text.substr(pos, eol - pos));
    // Steps over the newline. After the last line this is text.size() + 1, which ends the loop.
    pos = eol + 1;
    ++lineNo;
    if (line.empty()) continue;

    std::istringstream words(line);
    std::string name;
    words >> name;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    // Unlike args, this keeps the blanks between words, so an object path or file name may contain
    // spaces.
    const std::string rest = Trim(std::string_view(line).substr(name.size()));
    // Returns false so that a branch can report and leave in one statement. Commands from earlier
    // lines stay in commands_.
    auto fail = [&](const std::string& what) {
      error_ = "script:" + std::to_string(lineNo) + ": " + what;
      return false;
    };
    std::vector<double> nums;
    // Reads count arguments into nums, or returns false if one is absent or no number. The checks
    // below call it before they look at nums, and rely on || stopping there.
    auto numbers = [&](std::size_t from, std::size_t count) {
      nums.clear();
      for (std::size_t i = from; i < from + count; ++i) {
        double v = 0;
        if (i >= args.size() || !Number(args[i], v)) return false;
        nums.push_back(v);
      }
      return true;
    };

    Command c;
    c.line = lineNo;
    const std::string cmd = Lower(name);
    if (cmd == "wait") {
      if (args.size() != 1 || !numbers(0, 1) || nums[0] < 0)
        return fail("wait needs a number of seconds, as in 'wait 1.5'");
      c.kind = Command::Kind::Wait;
      c.seconds = nums[0];
    } else if (cmd == "tap") {
      if (args.empty()) return fail("tap needs a point X Y or the path of an interface object");
      double probe = 0;
      // The first word alone decides: "tap 640 360" is a point, and "tap 3 Stars" is an error, not
      // a path, because "3" reads as a number.
      if (Number(args[0], probe)) {
        if (args.size() != 2 || !numbers(0, 2)) return fail("tap needs a point X Y or the path of an interface object");
        c.kind = Command::Kind::TapPoint;
        c.from = glm::vec2(nums[0], nums[1]);
      } else {
        c.kind = Command::Kind::TapObject;
        c.text = rest;
      }
    } else if (cmd == "drag") {
      if ((args.size() != 4 && args.size() != 5) || !numbers(0, args.size()))
        return fail("drag needs X1 Y1 X2 Y2 and maybe SECONDS, as in 'drag 640 360 400 300 0.5'");
      c.kind = Command::Kind::Drag;
      c.from = glm::vec2(nums[0], nums[1]);
      c.to = glm::vec2(nums[2], nums[3]);
      c.seconds = args.size() == 5 ? nums[4] : 0.5;
      if (c.seconds < 0) return fail("drag needs a duration of zero seconds or more");
    } else if (cmd == "wheel") {
      // The size limit keeps the later cast to int in range, and bounds the length of the turn,
      // since each notch takes a frame.
      if ((args.size() != 1 && args.size() != 3) || !numbers(0, args.size()) || nums[0] == 0 ||
          nums[0] != std::floor(nums[0]) || std::abs(nums[0]) > 1000)
        return fail("wheel needs a whole number of notches other than 0, and maybe X Y, as in 'wheel 3 640 360'");
      c.kind = Command::Kind::Wheel;
      c.notches = static_cast<int>(nums[0]);
      if (args.size() == 3) {
        c.hasPoint = true;
        c.from = glm::vec2(nums[1], nums[2]);
      }
    } else if (cmd == "pinch") {
      if ((args.size() != 4 && args.size() != 5) || !numbers(0, args.size()) || nums[2] <= 0 || nums[3] <= 0)
        return fail("pinch needs X Y, two finger distances above 0 and maybe SECONDS, as in 'pinch 640 360 100 300'");
      c.kind = Command::Kind::Pinch;
      c.from = glm::vec2(nums[0], nums[1]);
      // Not a point here: x is the finger distance at the start and y the one at the end.
      c.to = glm::vec2(nums[2], nums[3]);
      c.seconds = args.size() == 5 ? nums[4] : 0.5;
      if (c.seconds < 0) return fail("pinch needs a duration of zero seconds or more");
    } else if (cmd == "key") {
      if (args.size() != 1) return fail("key needs one key name, as in 'key escape'");
      if (!KeyFromName(args[0], c.key)) return fail("unknown key '" + args[0] + "'");
      c.kind = Command::Kind::Key;
    } else if (cmd == "screenshot") {
      if (rest.empty()) return fail("screenshot needs a file name, as in 'screenshot map.png'");
      // Five characters at least, so a bare ".png" is refused; "Map.PNG" passes because the ending
      // is compared in lower case.
      if (rest.size() < 5 || Lower(rest.substr(rest.size() - 4)) != ".png")
        return fail("screenshot writes PNG files: the name must end in .png, not '" + rest + "'");
      c.kind = Command::Kind::Screenshot;
      c.text = rest;
    } else if (cmd == "quit") {
      if (!args.empty()) return fail("quit takes nothing after it");
      c.kind = Command::Kind::Quit;
    } else {
      return fail("unknown command '" + name + "'");
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

bool ScriptPlayer::takesScreenshots() const {
  return std::any_of(commands_.begin(), commands_.end(),
                     [](const Command& c) { return c.kind == Command::Kind::Screenshot; });
}

int ScriptPlayer::currentLine() const { return index_ < commands_.size() ? commands_[index_].line : 0; }

glm::vec2 ScriptPlayer::ToInput(glm::vec2 p) {
  // The same conversion as the platform's mouse events.
  const float sx = Screen::windowWidth > 0 ? float(Screen::width) / Screen::windowWidth : 1.0f;
  // With a 1280x720 window on a 2560x1440 surface both scales are 2, so (640, 180) becomes (1280,
  // 1440 - 360) = (1280, 1080). A window size of zero falls back to a scale of 1.
  const float sy = Screen::windowHeight > 0 ? float(Screen::height) / Screen::windowHeight : 1.0f;
  return glm::vec2(p.x * sx, float(Screen::height) - p.y * sy);
}

std::string ScriptPlayer::OutputPath(const std::string& name) const {
  namespace fs = std::filesystem;
  fs::path p(name);
  if (p.is_absolute() || outputDir_.empty()) return p.string();
  return (fs::path(outputDir_) / p).string();
}

void ScriptPlayer::Start(Application& app, bool quitAtEnd) {
  app_ = &app;
  quitAtEnd_ = quitAtEnd;
  if (failed()) return;
  Log::Info("script: " + std::to_string(commands_.size()) + " commands");
  // The callback holds this, so the player must stay at the same address while subscribed.
  frameSub_ = app.frameStarted.Subscribe([this] { OnFrame(); });
}

// Setting error_ is what halts OnFrame. Play still has to return false afterwards, so that index_
// stays on the failed command.
void ScriptPlayer::Fail(const Command& c, const std::string& what) {
  error_ = "script:" + std::to_string(c.line) + ": " + what;
  Log::Error(error_);
  if (app_) app_->Quit();
}

bool ScriptPlayer::InsideWindow(const Command& c, glm::vec2 p) {
  // The right and bottom edges are exclusive: in a 1280 pixel wide window x = 1279 is inside and
  // 1280 is not. Callers need only return, as the failure is already reported.
  if (p.x >= 0 && p.y >= 0 && p.x < Screen::windowWidth && p.y < Screen::windowHeight) return true;
  Fail(c, "point (" + Text(p.x) + ", " + Text(p.y) + ") is outside the " + std::to_string(Screen::windowWidth) + "x" +
              std::to_string(Screen::windowHeight) + " window");
  return false;
}

void ScriptPlayer::OnFrame() {
  if (finished_ || failed() || !app_) return;
  // Several commands can pass in one frame: a finished one hands over at once, and the next gets
  // its first Play call in the same frame.
  while (index_ < commands_.size()) {
    const Command& c = commands_[index_];
    const bool done = Play(c);
    if (failed()) return;
    if (!done) return;
    ++index_;
    // Play takes frame_ 0 as the start of a command, so this must be reset before the next one
    // runs.
    frame_ = 0;
    released_ = false;
    shotState_ = 0;
    // Without this the loop would go on to play the commands written after a quit.
    if (finished_) return;  // quit
  }
  // An empty script gets here on its first frame.
  finished_ = true;
  Log::Info("script: done");
  if (quitAtEnd_) app_->Quit();
}

bool ScriptPlayer::Play(const Command& c) {
  const int f = frame_++;
  const double now = Time::unscaledTime;
  // Durations count from the command's own first frame, not from the start of the script.
  if (f == 0) startTime_ = now;
  switch (c.kind) {
    // The small allowance absorbs rounding: ten steps of 0.1 add up to slightly less than 1 and
    // would otherwise cost an extra frame. "wait 0" is done on its first frame.
    case Command::Kind::Wait: return now - startTime_ + 1e-9 >= c.seconds;

    case Command::Kind::TapPoint:
    case Command::Kind::TapObject:
      if (f == 0) {
        if (c.kind == Command::Kind::TapPoint) {
          if (!InsideWindow(c, c.from)) return false;
          target_ = ToInput(c.from);
        } else {
          GameObject* g = GameObject::Find(c.text, true);
          if (!g) {
            Fail(c, "no object '" + c.text + "'");
            return false;
          }
          if (!g->activeInHierarchy()) {
            Fail(c, "object '" + c.text + "' is inactive");
            return false;
          }
          Graphic* graphic = g->GetComponent<Graphic>();
          if (!graphic) {
            Fail(c, "object '" + c.text + "' is not an interface element (it has no graphic)");
            return false;
          }
          const auto quad = EventSystem::ScreenQuad(*graphic);
          // The mean of the corners is the centre even when the element is rotated: x values 100,
          // 300, 300 and 100 give 200.
          target_ = (quad[0] + quad[1] + quad[2] + quad[3]) * 0.25f;
          // Only what the player could touch: the element itself (or a part of it) must be on top.
          GameObject* hit = EventSystem::Raycast(target_);
          bool ours = false;
          // Climbs from the object hit towards the root, so a label inside a button counts as the
          // button. With no hit the loop does not run and ours stays false.
          for (GameObject* h = hit; h && !ours; h = h->parent()) ours = h == g;
          if (!ours) {
            Fail(c, "object '" + c.text + "' cannot be touched at its centre: " +
                        (hit ? "'" + hit->Path() + "' is over it" : std::string("nothing there catches touches")));
            return false;
          }
        }
        // The pointer moves first so that the press lands on the target. The release comes a frame
        // later at the same stored position, even if the object has moved by then.
        Input::InjectMouseMove(target_);
        Input::InjectMouseButton(0, true);
        return false;
      }
      if (f == 1) {
        Input::InjectMouseMove(target_);
        Input::InjectMouseButton(0, false);
        return false;
      }
      // The third frame injects nothing, which keeps the release apart from the next command's
      // input.
      return true;

    case Command::Kind::Drag: {
      if (f == 0) {
        // With both ends inside the rectangle every point between them is too, so the later moves
        // need no check.
        if (!InsideWindow(c, c.from) || !InsideWindow(c, c.to)) return false;
        Input::InjectMouseMove(ToInput(c.from));
        Input::InjectMouseButton(0, true);
        return false;
      }
      if (released_) return true;
      // For 'drag 640 360 400 300 0.5', 0.25 seconds in gives t = 0.5 and the point (520, 330).
      // Zero seconds avoids the division and goes to the end on the second frame.
      const double t = c.seconds > 0 ? (now - startTime_) / c.seconds : 1.0;
      if (t < 1.0) {
        Input::InjectMouseMove(ToInput(glm::mix(c.from, c.to, static_cast<float>(t))));
        return false;
      }
      // Frames seldom land exactly on t = 1, so the end point is set explicitly before the
      // release.
      Input::InjectMouseMove(ToInput(c.to));
      Input::InjectMouseButton(0, false);
      released_ = true;
      return false;
    }

    case Command::Kind::Wheel: {
      if (f == 0 && c.hasPoint) {
        if (!InsideWindow(c, c.from)) return false;
        Input::InjectMouseMove(ToInput(c.from));
      }
      // 'wheel 3' sends notches on frames 0, 1 and 2 and finishes on frame 3; only the sign sets
      // the direction.
      if (f < std::abs(c.notches)) {
        Input::InjectMouseWheel(glm::vec2(0.0f, c.notches > 0 ? 1.0f : -1.0f));
        return false;
      }
      return true;  // a frame without a notch ends the turn
    }

    case Command::Kind::Pinch: {
      auto fingers = [&](float distance, TouchPhase phase) {
        // The fingers lie level, half the distance to each side: 100 around x = 640 puts them at
        // 590 and 690.
        const glm::vec2 half(distance * 0.5f, 0.0f);
        Input::InjectTouch(0, phase, ToInput(c.from - half));
        Input::InjectTouch(1, phase, ToInput(c.from + half));
      };
      if (f == 0) {
        // The wider of the two distances is checked, which covers every position in between
        // whether the fingers spread or close.
        const glm::vec2 half(std::max(c.to.x, c.to.y) * 0.5f, 0.0f);
        if (!InsideWindow(c, c.from - half) || !InsideWindow(c, c.from + half)) return false;
        touchWas_ = Input::touchSupported();
        Input::SetTouchSupported(true);
        fingers(c.to.x, TouchPhase::Began);
        return false;
      }
      if (released_) {
        // Restored a frame after the lift, so that the frame with the ended touches still counts
        // as a touch screen.
        Input::SetTouchSupported(touchWas_);
        return true;
      }
      const double t = c.seconds > 0 ? (now - startTime_) / c.seconds : 1.0;
      if (t < 1.0) {
        // Linear between the two distances: from 100 to 300, halfway through gives 200.
        fingers(c.to.x + (c.to.y - c.to.x) * static_cast<float>(t), TouchPhase::Moved);
        return false;
      }
      fingers(c.to.y, TouchPhase::Ended);
      released_ = true;
      return false;
    }

    case Command::Kind::Key:
      if (f == 0) {
        Input::InjectKey(c.key, true);
        return false;
      }
      if (f == 1) {
        Input::InjectKey(c.key, false);
        return false;
      }
      return true;

    case Command::Kind::Screenshot:
      if (f == 0) {
        // Set before the request because the callback may run before the call returns; set
        // afterwards, it would overwrite the result.
        shotState_ = 1;
        const std::string path = OutputPath(c.text);
        app_->ScreenshotThisFrame(path, [this](bool ok) { shotState_ = ok ? 2 : 3; });
        if (shotState_ == 3) Fail(c, "screenshot '" + path + "' failed (nothing is drawn in this run?)");
        return false;
      }
      // Waits as many frames as the drawing takes, with no time limit.
      if (shotState_ == 1) return false;  // not drawn yet
      if (shotState_ == 3) {
        Fail(c, "screenshot '" + OutputPath(c.text) + "' could not be written");
        return false;
      }
      return true;

    case Command::Kind::Quit:
      Log::Info("script: quit at line " + std::to_string(c.line));
      // Marks the script finished so that OnFrame stops here; unlike the normal end, this quits
      // whatever quitAtEnd_ says.
      finished_ = true;
      app_->Quit();
      return true;
  }
  return true;
}

}  // namespace eng
