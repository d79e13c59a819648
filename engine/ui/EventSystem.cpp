/*
 * Turns touch or mouse input into presses, clicks and scroll drags. Update follows one pointer and
 * feeds it through Down, Move and Up, which share the press state: the button, the scroll view and
 * the last point. Down finds its targets with Raycast, which walks the root canvases from the top
 * and tests elements as quads in screen pixels. A press may start on a button inside a scroll
 * view; both are remembered until travel past the threshold gives it to the scroll view. The
 * object also owns the interface renderer and passes it on through a parked slot when it is
 * destroyed.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/StaticReset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRenderer.h"

namespace eng {

namespace {

// The interface renderer of a scene that went, kept for the next scene's event system: the
// pictures and texts both scenes show (the title card over the first frames of the game) stay
// on the GPU instead of being read and uploaded again, and nothing is left behind on the GPU.
struct ParkedRenderer {
  uint64_t application = 0;
  std::unique_ptr<UIRenderer> renderer;
};
ParkedRenderer& Parked() {
  // Never destroyed at exit: by then no GL context is current to delete its objects in.
  static ParkedRenderer* parked = new ParkedRenderer;
  // The comma expression yields true, so the static's one-time initialisation registers the reset
  // hook once, however often Parked is called.
  static const bool registered = (OnResetStatics([] {
                                    if (parked->renderer) parked->renderer->OnGraphicsLost();
                                    *parked = {};
                                  }),
                                  true);
  (void)registered;
  return *parked;
}

std::unique_ptr<UIRenderer> TakeRenderer(const Application& app) {
  ParkedRenderer& p = Parked();
  std::unique_ptr<UIRenderer> r = std::move(p.renderer);
  if (r && p.application != app.serial()) {
    r->OnGraphicsLost();  // an earlier application's: its context and objects are gone
    r.reset();
  }
  // Empties the slot whether or not its renderer was usable, so one renderer is never handed out
  // twice.
  p = {};
  return r ? std::move(r) : std::make_unique<UIRenderer>();
}

glm::mat4 ProjectionFor(const Canvas& root) {
  if (root.renderMode == Canvas::RenderMode::WorldSpace) return Canvas::WorldProjection() * Canvas::WorldView();
  return glm::mat4(1.0f);  // screen canvases are already in pixels
}

glm::vec2 ToScreen(const Canvas& root, const glm::mat4& m, glm::vec2 local) {
  glm::vec4 p = m * glm::vec4(local, 0.0f, 1.0f);
  if (root.renderMode == Canvas::RenderMode::ScreenSpaceOverlay) return {p.x, p.y};
  glm::vec4 c = ProjectionFor(root) * p;
  // A point at or behind the camera plane has no valid projection, and dividing by w would mirror
  // it into view; it is sent far off screen instead.
  if (c.w <= 0.0f) return {-1e9f, -1e9f};
  glm::vec2 ndc = glm::vec2(c) / c.w;
  return {(ndc.x * 0.5f + 0.5f) * Screen::width, (ndc.y * 0.5f + 0.5f) * Screen::height};
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool InQuad(const std::array<glm::vec2, 4>& q, glm::vec2 p) {
  // Either winding (a mirrored scale flips it).
  int pos = 0, neg = 0;
  // Inside a convex quad the point lies on the same side of each edge. For the square (0,0) to
  // (10,10), (5,5) gives 50 four times, while (15,5) gives 50 on the first edge and -50 on the
  // second, so it is outside. A point on an edge gives zero, which counts for neither side.
  for (int i = 0; i < 4; ++i) {
    float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
    if (c > 0) ++pos;
    if (c < 0) ++neg;
  }
  return pos == 0 || neg == 0;
}

std::array<glm::vec2, 4> QuadOf(const RectTransform& rt, Canvas& root) {
  glm::mat4 m = rt.ToCanvasSpace();
  UIRect r = rt.LocalRect();
  return {ToScreen(root, m, r.min), ToScreen(root, m, {r.max.x, r.min.y}), ToScreen(root, m, r.max),
          ToScreen(root, m, {r.min.x, r.max.y})};
}

// Collect starts at the root canvas's object, so this walk is what notices a canvas group above
// it.
bool BlocksRaycasts(const GameObject* g) {
  for (; g; g = g->parent()) {
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && !cg->blocksRaycasts) return false;
    if (auto* c = g->GetComponent<Canvas>(); c && !c->enabled()) return false;
  }
  return true;
}

// Depth-first in drawing order; the last hit is the topmost.
void Collect(GameObject* g, glm::vec2 p, Canvas& root, GameObject*& hit) {
  if (!g->activeInHierarchy()) return;
  if (auto* c = g->GetComponent<Canvas>(); c && !c->enabled()) return;
  if (auto* cg = g->GetComponent<CanvasGroup>(); cg && !cg->blocksRaycasts) return;
  if (auto* sr = g->GetComponent<ScrollRect>()) {
    // Elements clipped away by a scroll view cannot be touched.
    if (RectTransform* view = sr->viewRect(); view && !InQuad(QuadOf(*view, root), p)) return;
  }
  if (auto* gr = g->GetComponent<Graphic>(); gr && gr->raycastTarget && gr->isActiveAndEnabled())
    if (RectTransform* rt = g->GetComponent<RectTransform>(); rt && InQuad(QuadOf(*rt, root), p)) hit = g;
  // Children are visited after their parent and in order, so a later hit overwrites an earlier
  // one.
  for (std::size_t i = 0; i < g->childCount(); ++i) Collect(g->GetChild(i), p, root, hit);
}

// Nested canvases are left out because Collect reaches them through their root.
std::vector<Canvas*> RootsTopFirst() {
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::All())
    if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->gameObject()->isDestroyPending()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  return roots;
}

template <class T>
T* InParents(GameObject* g) {
  for (; g; g = g->parent())
    if (T* t = g->GetComponent<T>(); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::Ensure() {
  if (Instance && Instance->IsAlive()) return Instance;
  GameObject* go = GameObject::Create("EventSystem");
  GameObject::DontDestroyOnLoad(go);
  go->AddComponent<EventSystem>();
  // Instance is filled in by OnEngineCreate, which must have run by the time AddComponent returns.
  return Instance;
}

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

bool EventSystem::OnEngineCreate() {
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  // The interface draws after the world.
  if (Application* app = Application::Current()) {
    renderer_ = TakeRenderer(*app);
    app->AddRenderer(renderer_.get(), 100);
  }
  return true;
}

void EventSystem::OnDestroy() {
  // An instance that was refused in OnEngineCreate must not clear the pointer to the live one.
  if (Instance == this) Instance = nullptr;
  if (!renderer_) return;
  Application* app = Application::Current();
  if (!app) return;
  // The application was given a plain pointer, so the renderer is taken off its list before
  // ownership moves.
  app->RemoveRenderer(renderer_.get());
  // A scene change hands the renderer on; at quit it goes here, while the context is there.
  if (!app->shuttingDown()) Parked() = {app->serial(), std::move(renderer_)};
}

std::array<glm::vec2, 4> EventSystem::ScreenQuad(const Graphic& g) {
  RectTransform* rt = g.rectTransform();
  Canvas* root = nullptr;
  for (GameObject* p = g.gameObject(); p; p = p->parent())
    if (Canvas* c = p->GetComponent<Canvas>()) root = c;
  if (!rt || !root) return {};
  return QuadOf(*rt, *root);
}

bool EventSystem::Contains(const Graphic& g, glm::vec2 p) {
  if (!InQuad(ScreenQuad(g), p)) return false;
  Canvas* root = nullptr;
  for (GameObject* q = g.gameObject(); q; q = q->parent())
    if (Canvas* c = q->GetComponent<Canvas>()) root = c;
  for (GameObject* q = g.gameObject()->parent(); q && root; q = q->parent())
    if (auto* sr = q->GetComponent<ScrollRect>())
      if (RectTransform* view = sr->viewRect(); view && !InQuad(QuadOf(*view, *root), p)) return false;
  return true;
}

GameObject* EventSystem::Raycast(glm::vec2 p) {
  for (Canvas* root : RootsTopFirst()) {
    GameObject* hit = nullptr;
    Collect(root->gameObject(), p, *root, hit);
    // A hit under a group that lets touches through does not end the search; the next canvas down
    // gets its turn.
    if (hit && BlocksRaycasts(hit)) return hit;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverUI(glm::vec2 p) { return Raycast(p) != nullptr; }

void EventSystem::Down(glm::vec2 p) {
  down_ = true;
  dragging_ = false;
  downAt_ = last_ = p;
  GameObject* hit = Raycast(p);
  pressObject_ = hit;
  Button* b = InParents<Button>(hit);
  pressButton_ = (b && b->IsInteractable()) ? b : nullptr;
  dragTarget_ = InParents<ScrollRect>(hit);
  // Called last, so that handlers run with the targets of the press already stored.
  if (Button* pb = pressButton_.Get()) pb->PointerDown();
}

void EventSystem::Move(glm::vec2 p) {
  if (!down_) return;
  ScrollRect* sr = dragTarget_.Get();
  if (sr && !dragging_ && glm::length(p - downAt_) >= dragThreshold) {
    dragging_ = true;
    // A drag is not a click: the button under the finger lets go.
    if (Button* b = pressButton_.Get()) b->PointerUp(false);
    pressButton_.Reset();
    sr->BeginDrag();
    // Rewinds to the press point so the first drag step includes the travel spent reaching the
    // threshold: 12 pixels against a threshold of 10 moves the content by all 12.
    last_ = downAt_;
  }
  if (Button* b = pressButton_.Get(); b && !dragging_ && b->isPointerInside()) {
    bool over = false;
    // The hit may be a child of the button, such as its label, so the ancestors are searched too.
    for (GameObject* g = Raycast(p); g; g = g->parent())
      if (g == b->gameObject()) over = true;
    if (!over) b->PointerExit();
  }
  if (dragging_ && sr) {
    Canvas* c = sr->gameObject()->GetComponentInParent<Canvas>();
    // Pointer travel is in pixels and Drag is given canvas units: 30 pixels at scale 1.5 become 20
    // units.
    float s = c ? c->rootCanvas()->scaleFactor() : 1.0f;
    sr->Drag((p - last_) / s);
  }
  last_ = p;
}

void EventSystem::Up(glm::vec2 p, bool canceled) {
  if (!down_) return;
  down_ = false;
  if (ScrollRect* sr = dragTarget_.Get(); sr && dragging_) sr->EndDrag();
  if (Button* b = pressButton_.Get()) {
    bool over = false;
    if (!canceled)
      for (GameObject* g = Raycast(p); g; g = g->parent())
        if (g == b->gameObject()) over = true;
    // A cancelled press still reaches PointerUp, so the button loses its tint and reports the
    // release, but without a click.
    b->PointerUp(over);
  }
  pressButton_.Reset();
  dragTarget_.Reset();
  pressObject_.Reset();
  dragging_ = false;
}

void EventSystem::Update() {
  // A finger still being followed keeps this branch active even when the touch list is empty, so
  // the check below can end its press.
  if (Input::touchSupported() && (Input::touchCount() > 0 || fingerId_ >= 0)) {
    bool seen = false;
    for (const Touch& t : Input::touches()) {
      if (fingerId_ < 0 && t.phase == TouchPhase::Began) {
        fingerId_ = t.fingerId;
        Down(t.position);
        seen = true;
        continue;
      }
      if (t.fingerId != fingerId_) continue;
      seen = true;
      if (t.phase == TouchPhase::Moved) Move(t.position);
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        // The final position may differ from the last one handled, so it goes through Move first;
        // that can still turn the press into a drag and prevent a click.
        Move(t.position);
        Up(t.position, t.phase == TouchPhase::Canceled);
        fingerId_ = -1;
      }
    }
    // The followed finger vanished without an end phase, so its press is cancelled at the last
    // known point.
    if (!seen && fingerId_ >= 0) {
      Up(last_, true);
      fingerId_ = -1;
    }
    return;
  }
  glm::vec2 p = Input::mousePosition();
  if (Input::GetMouseButtonDown(0))
    Down(p);
  else if (down_)
    Move(p);
  // Not part of the chain above, so a press and release within one frame still make a click.
  if (Input::GetMouseButtonUp(0)) Up(p, false);
}

}  // namespace eng
