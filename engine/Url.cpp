/*
 * Hands web, folder and mail addresses to the system through SDL_OpenURL after checking them. The
 * three open methods follow the same path: bad input is refused with a warning and false, then the
 * address goes to the installed opener, whose answer is returned, or else to SDL. The opener is
 * one slot for the whole process.
 */
#include "engine/Url.h"

#include <SDL.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/Log.h"

namespace eng {
namespace {

Url::Opener& OpenerSlot() {
  static Url::Opener opener;
  return opener;
}

}  // namespace

bool Url::IsWebAddress(const std::string& url) {
  const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  // No spaces or control characters: the address goes to the system's handler as it stands.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return scheme && url.size() > 8;
}

bool Url::Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("not a web address, not opened: '" + url + "'");
    return false;
  }
  if (OpenerSlot()) return OpenerSlot()(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("could not open " + url + ": " + SDL_GetError());
    return false;
  }
  Log::Info("opened " + url);
  return true;
}

bool Url::OpenFolder(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(folder, ec);
  // The error_code overloads make a missing path come out as false instead of throwing.
  if (ec || !std::filesystem::is_directory(p, ec)) {
    Log::Warning("not a folder, not opened: '" + folder + "'");
    return false;
  }
  // Each name percent-encoded, so spaces and other characters reach the file manager intact.
  std::string url = "file://";
  for (const auto& part : p.relative_path()) url += "/" + Escape(part.string());
  if (OpenerSlot()) return OpenerSlot()(url);
  const Application* app = Application::Current();
  if (!app || app->config().video != AppConfig::Video::Window) {
    Log::Info("folder not opened in a run without a window: " + p.string());
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("could not open " + p.string() + ": " + SDL_GetError());
    return false;
  }
  Log::Info("opened " + p.string());
  return true;
}

std::string Url::Escape(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first, then the low four: a space (0x20) gives %20. Reading bytes as
      // unsigned keeps those from 0x80 up from giving a negative index.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool Url::OpenMail(const std::string& address, const std::string& subject, const std::string& body) {
  const size_t at = address.find('@');
  // Needs exactly one @ with text on both sides: "a@b" passes, "a@" and "a@b@c" do not.
  bool plain =
      at != std::string::npos && at > 0 && at + 1 < address.size() && address.find('@', at + 1) == std::string::npos;
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F || c == '?' || c == '&' || c == '#' || c == '%' || c == '/' || c == ':') plain = false;
  if (!plain) {
    Log::Warning("not a mail address, not opened: '" + address + "'");
    return false;
  }
  // The address goes in unescaped, which is why characters such as ? and & are refused above: they
  // could start a field of their own. Escape prevents the same in the subject and body.
  const std::string url = "mailto:" + address + "?subject=" + Escape(subject) + "&body=" + Escape(body);
  if (OpenerSlot()) return OpenerSlot()(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("could not open a mail to " + address + ": " + SDL_GetError());
    return false;
  }
  Log::Info("opened a mail to " + address);
  return true;
}

void Url::SetOpener(Opener opener) { OpenerSlot() = std::move(opener); }

}  // namespace eng
