/*
 * Keeps the list of renderers to draw and computes their world boxes. The listed_ flag mirrors
 * membership, so repeated enabling adds no duplicate and the disable, destroy and destructor paths
 * can all call Unlist.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace eng {

namespace {
std::vector<MeshRenderer*>& List() {
  static std::vector<MeshRenderer*> list;
  return list;
}
}  // namespace

MeshRenderer::~MeshRenderer() { Unlist(); }

// This is the live list: enabling or disabling a renderer while walking it invalidates the
// iterators.
const std::vector<MeshRenderer*>& MeshRenderer::All() { return List(); }

void MeshRenderer::OnEnable() {
  if (!listed_) {
    List().push_back(this);
    listed_ = true;
  }
}
void MeshRenderer::OnDisable() { Unlist(); }
void MeshRenderer::OnDestroy() { Unlist(); }

void MeshRenderer::Unlist() {
  if (!listed_) return;
  auto& l = List();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  listed_ = false;
}

void MeshRenderer::WorldBounds(glm::vec3& lo, glm::vec3& hi) const {
  if (!mesh_) {
    lo = hi = transform().position();
    return;
  }
  glm::mat4 m = transform().localToWorldMatrix();
  glm::vec3 c = (mesh_->boundsMin + mesh_->boundsMax) * 0.5f;
  glm::vec3 e = (mesh_->boundsMax - mesh_->boundsMin) * 0.5f;
  glm::vec3 wc = glm::vec3(m * glm::vec4(c, 1.0f));
  // Absolute axis columns give the box around the turned box: a unit cube turned 45 degrees about
  // y gets half-width 0.707 in x.
  glm::vec3 we = glm::abs(glm::vec3(m[0])) * e.x + glm::abs(glm::vec3(m[1])) * e.y + glm::abs(glm::vec3(m[2])) * e.z;
  lo = wc - we;
  hi = wc + we;
}

}  // namespace eng
