#pragma once
// The eight animals of the game scene, by AnimalType (the children of "AnimalContainer" in the
// scene file, each with its species controller).
#include <array>

#include "core/GameTypes.h"
#include "engine/SingletonBehaviour.h"

class AnimalController;

class AnimalContainer : public eng::SingletonBehaviour<AnimalContainer> {
 public:
  std::array<AnimalController*, static_cast<std::size_t>(AnimalType::Count)> animals{};

  // The scene file's "Animal" component ({"type": n, "path": "Path_..."}) makes the species'
  // controller, and "AnimalContainer" this holder.
  static void RegisterSceneComponents();

  void Awake() override;
  // Places the unlocked animals on their paths and restores their reward timers.
  void Initialize();
  // The gacha's new animal shown on the map.
  void GetAnimal(AnimalType type);
  // The camera flies to the new animal.
  void GetNewAnimal(AnimalType type);
  AnimalController* GetAnimalCont(AnimalType type) const;
};
