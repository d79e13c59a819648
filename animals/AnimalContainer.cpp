/*
 * Turns scene file entries into species controllers and keeps them in a table indexed by
 * AnimalType, through which callers reach an animal. The loader callbacks attach each controller
 * and set its type, Awake files it under that type, and the other methods work from the table.
 * Until Awake has run the slots are null and the calls on them do nothing.
 */
#include "animals/AnimalContainer.h"

#include <nlohmann/json.hpp>

#include "animals/AnimalController.h"
#include "animals/CatController.h"
#include "animals/CowController.h"
#include "animals/CrocodileController.h"
#include "animals/DogController.h"
#include "animals/ElephantController.h"
#include "animals/GiraffeController.h"
#include "animals/HorseController.h"
#include "animals/WolfController.h"
#include "engine/GameObject.h"
#include "engine/render/SceneLoader.h"
#include "game/TitleCameraMover.h"

namespace {

AnimalController* AddSpecies(eng::GameObject& g, AnimalType type) {
  switch (type) {
    case AnimalType::Cat: return g.AddComponent<CatController>();
    case AnimalType::Cow: return g.AddComponent<CowController>();
    case AnimalType::Dog_GreatDane: return g.AddComponent<DogController>();
    case AnimalType::Wolf: return g.AddComponent<WolfController>();
    case AnimalType::Horse: return g.AddComponent<HorseController>();
    case AnimalType::Giraffe: return g.AddComponent<GiraffeController>();
    case AnimalType::Elephant: return g.AddComponent<ElephantController>();
    case AnimalType::Crocodile: return g.AddComponent<CrocodileController>();
    default: return nullptr;
  }
}

}  // namespace

void AnimalContainer::RegisterSceneComponents() {
  eng::SceneLoader::RegisterComponent(
      "AnimalContainer", [](eng::GameObject& g, const nlohmann::json&) { g.AddComponent<AnimalContainer>(); });
  eng::SceneLoader::RegisterComponent("Animal", [](eng::GameObject& g, const nlohmann::json& s) {
    // A missing "type" reads as -1, which ends in the default case of AddSpecies and leaves the
    // object without a controller.
    const auto type = static_cast<AnimalType>(s.value("type", -1));
    if (AnimalController* a = AddSpecies(g, type)) {
      a->animalType = type;  // before the holder wakes: inactive animals wake when first shown
      a->pathName = s.value("path", std::string());
    }
  });
}

void AnimalContainer::Awake() {
  animals.fill(nullptr);
  for (AnimalController* a : gameObject()->GetComponentsInChildren<AnimalController>(true)) {
    const int t = static_cast<int>(a->animalType);
    // If two children share a type, the later one in the search takes the slot.
    if (t >= 0 && t < static_cast<int>(AnimalType::Count)) animals[static_cast<std::size_t>(t)] = a;
  }
}

void AnimalContainer::Initialize() {
  for (AnimalController* a : animals)
    if (a) a->Initialize();
}

// Gives null for a type outside 0 to Count - 1, and also for one with no child in the scene, so
// callers test the result before using it.
AnimalController* AnimalContainer::GetAnimalCont(AnimalType type) const {
  const int t = static_cast<int>(type);
  if (t < 0 || t >= static_cast<int>(AnimalType::Count)) return nullptr;
  return animals[static_cast<std::size_t>(t)];
}

void AnimalContainer::GetAnimal(AnimalType type) {
  if (AnimalController* a = GetAnimalCont(type)) a->GetAnimal();
}

void AnimalContainer::GetNewAnimal(AnimalType type) {
  AnimalController* a = GetAnimalCont(type);
  if (a && TitleCameraMover::Instance) TitleCameraMover::Instance->GetAnimalDirect(a->gameObject());
}
