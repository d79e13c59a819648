/*
 * Copies and pastes through SDL while its video subsystem is up, and through a string in this
 * process otherwise. Each call checks again, so text stored one way isn't found the other way.
 */
#include "engine/Clipboard.h"

#include <SDL.h>

#include "engine/Log.h"

namespace eng {

namespace {
std::optional<std::string> g_local;
}

bool Clipboard::SetText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    g_local = text;
    return true;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Error(std::string("clipboard: the text was not copied: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::optional<std::string> Clipboard::GetText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return g_local;
  if (!SDL_HasClipboardText()) return std::nullopt;
  char* text = SDL_GetClipboardText();
  if (!text) return std::nullopt;
  std::string s(text);
  // SDL hands over an allocated buffer, so it is copied and then released with SDL's own free.
  SDL_free(text);
  if (s.empty()) return std::nullopt;
  return s;
}

void Clipboard::ResetForTests() { g_local.reset(); }

}  // namespace eng
