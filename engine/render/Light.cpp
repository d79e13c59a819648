/*
 * Keeps the enabled lights in the order they were enabled, the front one being main. The
 * destructor leaves the list too, so main never returns a destroyed light.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {
std::vector<Light*>& Lights() {
  static std::vector<Light*> list;
  return list;
}
}  // namespace

Light* Light::main() { return Lights().empty() ? nullptr : Lights().front(); }
void Light::OnEnable() {
  auto& l = Lights();
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
void Light::OnDisable() {
  auto& l = Lights();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}
Light::~Light() { OnDisable(); }

}  // namespace eng
