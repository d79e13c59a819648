/*
 * Passes the configured width and height to Screen as both size pairs, then reports success.
 */
#include "engine/HeadlessBackend.h"

#include "engine/Application.h"
#include "engine/Screen.h"

namespace eng {

bool HeadlessBackend::Init(const AppConfig& config) {
  Screen::Set(config.width, config.height, config.width, config.height);
  return true;
}

}  // namespace eng
