/*
 * Finds the nearest hit by clipping the ray against each renderer's axis-aligned world box, one
 * pair of parallel planes at a time.
 */
#include "engine/render/Physics.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  std::optional<RaycastHit> best;
  for (MeshRenderer* r : MeshRenderer::All()) {
    if (!r->isActiveAndEnabled() || !r->mesh()) continue;
    GameObject* g = r->gameObject();
    if (!(layerMask & (1 << g->layer()))) continue;
    glm::vec3 lo, hi;
    r->WorldBounds(lo, hi);
    // The part of the ray inside the box, narrowed axis by axis. Starting at 0 ignores boxes
    // behind the origin, and an origin inside a box hits at distance 0.
    float t0 = 0.0f, t1 = maxDistance;
    bool miss = false;
    for (int a = 0; a < 3 && !miss; ++a) {
      float d = ray.direction[a];
      // A ray parallel to these planes never crosses them, so it misses unless its origin lies
      // between them; this also avoids dividing by nearly zero.
      if (std::abs(d) < 1e-8f) {
        if (ray.origin[a] < lo[a] || ray.origin[a] > hi[a]) miss = true;
        continue;
      }
      float ta = (lo[a] - ray.origin[a]) / d, tb = (hi[a] - ray.origin[a]) / d;
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) miss = true;
    }
    if (miss) continue;
    // t0 counts in lengths of ray.direction, so it is a world distance only for a unit direction.
    // On a tie the earlier renderer stays.
    if (!best || t0 < best->distance) best = RaycastHit{g, t0, ray.origin + ray.direction * t0};
  }
  return best;
}

}  // namespace eng
