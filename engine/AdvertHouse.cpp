/*
 * Plays adverts made from the application's own layouts. Load and Show post their events through
 * Later, so listeners hear of them after the call has returned. Show uses up the loaded flag,
 * builds the layout and puts a Card on its root; the card then counts down frame by frame while
 * the service keeps a plain pointer to it. A button press or the card's destruction leads to
 * Finish, which cuts the link between the two before it reports the end.
 */
#include "engine/AdvertHouse.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace eng {

namespace {
AdvertService* g_adverts = nullptr;
}  // namespace

AdvertService* GetAdverts() { return g_adverts; }
void SetAdverts(AdvertService* service) { g_adverts = service; }

AdvertHouse::AdvertHouse(Fill fill, std::string layout) : fill_(fill), layout_(std::move(layout)) {}

AdvertHouse::~AdvertHouse() {
  *alive_ = false;
  // The card belongs to its game object and may outlive the service: without an owner its
  // OnDestroy no longer calls back here.
  if (card_) {
    card_->owner = nullptr;
    card_ = nullptr;
  }
}

// The weak pointer lets work still waiting when the service ends be dropped at its turn, since
// that work captures this.
void AdvertHouse::Later(std::function<void()> work) {
  std::weak_ptr<bool> alive = alive_;
  MainThread::Post([alive, work = std::move(work)] {
    if (auto a = alive.lock(); a && *a) work();
  });
}

void AdvertHouse::Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) {
  if (!done) return;
  std::vector<AdapterStatus> status{{"HouseAdvert", fill_ == Fill::House ? "Ready" : "NotReady",
                                     fill_ == Fill::House ? "adverts of the application's own" : "no fill"}};
  Later([done, status] { done(status); });
}

void AdvertHouse::Load(AdvertKind kind) {
  const int k = static_cast<int>(kind);
  if (loaded_[k] || loading_[k]) return;
  loading_[k] = true;
  Later([this, kind, k] {
    // Cleared ahead of the events, so a loadFailed listener can call Load again at once.
    loading_[k] = false;
    if (fill_ == Fill::None) {
      lastOutcome_ = Outcome::Failed;
      events(kind).loadFailed.Invoke(kNoFill);
      return;
    }
    loaded_[k] = true;
    events(kind).loaded.Invoke();
  });
}

GameObject* AdvertHouse::card() const { return card_ ? card_->gameObject() : nullptr; }

void AdvertHouse::Show(AdvertKind kind) {
  const int k = static_cast<int>(kind);
  std::string why;
  if (card_)
    why = "an advert is already showing";
  else if (!loaded_[k])
    why = "no advert is loaded";
  // An empty why means go on. The layout is built only after both checks pass, and a failed build
  // leaves loaded_ set, so Show can be tried again.
  GameObject* root = why.empty() ? UILayout::Build(layout_) : nullptr;
  if (why.empty() && !root) why = "the advert layout " + layout_ + " could not be built";
  if (!why.empty()) {
    lastOutcome_ = Outcome::Failed;
    Later([this, kind, why] { events(kind).showFailed.Invoke(why); });
    return;
  }
  loaded_[k] = false;
  GameObject::DontDestroyOnLoad(root);
  card_ = root->AddComponent<Card>();
  card_->owner = this;
  card_->kind = kind;
  if (GameObject* t = root->FindChild("Countdown/Text")) card_->countdown = t->GetComponent<Text>();
  card_->closeButton = root->FindChild("CloseButton");
  card_->skipButton = root->FindChild("SkipButton");
  if (card_->closeButton) {
    card_->closeButton->SetActive(false);
    if (auto* b = card_->closeButton->GetComponent<Button>()) b->onClick.AddListener([this] { PressClose(); });
  }
  if (card_->skipButton) {
    // Only a rewarded advert offers this button; an interstitial shows none while it counts down.
    card_->skipButton->SetActive(kind == AdvertKind::Rewarded);
    if (auto* b = card_->skipButton->GetComponent<Button>()) b->onClick.AddListener([this] { PressSkip(); });
  }
  if (GameObject* pages = root->FindChild("Pages"); pages && pages->childCount() > 0) {
    // page_ carries over from one advert to the next: three pages are shown as 0, 1, 2, 0.
    const std::size_t shown = static_cast<std::size_t>(page_++) % pages->childCount();
    for (std::size_t i = 0; i < pages->childCount(); ++i) pages->GetChild(i)->SetActive(i == shown);
  }
  Log::Info(std::string("advert: house advert shown (") + (kind == AdvertKind::Rewarded ? "rewarded" : "interstitial") +
            ")");
  Later([this, kind] { events(kind).opened.Invoke(); });
}

void AdvertHouse::PressClose() {
  if (card_ && card_->remaining <= 0.0f) Finish(Outcome::Completed);
}

void AdvertHouse::PressSkip() {
  if (card_ && card_->remaining > 0.0f) Finish(Outcome::Skipped);
}

void AdvertHouse::Finish(Outcome outcome) {
  if (!card_) return;
  const AdvertKind kind = card_->kind;
  // With the owner gone, the card's OnDestroy does not come back into Finish. card_ is null before
  // closed is posted, so a listener can show the next advert.
  card_->owner = nullptr;
  GameObject::Destroy(card_->gameObject());
  card_ = nullptr;
  lastOutcome_ = outcome;
  Log::Info(std::string("advert: house advert ") + (outcome == Outcome::Completed ? "completed" : "skipped"));
  Later([this, kind, outcome] {
    if (outcome == Outcome::Completed && kind == AdvertKind::Rewarded) events(kind).rewardEarned.Invoke();
    events(kind).closed.Invoke();
  });
}

void AdvertHouse::Card::Update() {
  if (!owner || remaining <= 0.0f) return;
  remaining -= Time::unscaledDeltaTime;
  if (remaining <= 0.0f) {
    remaining = 0.0f;
    if (countdown) countdown->gameObject()->SetActive(false);
    if (skipButton) skipButton->SetActive(false);
    if (closeButton) closeButton->SetActive(true);
    return;
  }
  if (countdown) {
    // Rounded up: 4.2 seconds left reads 5, and 1 stays until the end.
    const std::string text = std::to_string(static_cast<int>(std::ceil(remaining)));
    if (countdown->text() != text) countdown->SetText(text);
  }
}

void AdvertHouse::Card::OnDestroy() {
  // Taken down from outside (the application quits): the advert ends without its reward.
  if (owner) owner->Finish(Outcome::Skipped);
}

}  // namespace eng
