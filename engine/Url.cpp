#include "engine/Url.h"

#include <SDL.h>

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

void Url::SetOpener(Opener opener) { OpenerSlot() = std::move(opener); }

}  // namespace eng
