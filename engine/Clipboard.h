#pragma once
// The system clipboard, for texts the player carries to another place (a saved game as text).
// Without a video system (a headless run) the clipboard is one held by this process, so a run
// can still copy and paste.
#include <optional>
#include <string>

namespace eng {

class Clipboard {
 public:
  // False when the system refused the text.
  static bool SetText(const std::string& text);
  // The clipboard's text; nullopt when it holds none.
  static std::optional<std::string> GetText();
  static void ResetForTests();
};

}  // namespace eng
