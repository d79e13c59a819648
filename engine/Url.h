#pragma once
// Opens a web page in the player's browser (SDL_OpenURL). Only http and https addresses are
// opened. Tests install an opener that records the address instead of starting a browser.
#include <functional>
#include <string>

namespace eng {

class Url {
 public:
  using Opener = std::function<bool(const std::string& url)>;
  // False when the address is not http(s) or the system could not open it (logged).
  static bool Open(const std::string& url);
  // Null puts the system's browser back.
  static void SetOpener(Opener opener);
  static bool IsWebAddress(const std::string& url);
  // Shows a folder of this machine in the system's file manager (a file:// address for an
  // existing folder). A run without a real window (headless, offscreen) only logs it.
  static bool OpenFolder(const std::string& folder);
  // Opens a new mail to address in the player's mail program. The subject and body are
  // percent-escaped (spaces as %20); an address with anything but a plain mailbox is refused.
  static bool OpenMail(const std::string& address, const std::string& subject, const std::string& body);
  static std::string Escape(const std::string& text);
};

}  // namespace eng
