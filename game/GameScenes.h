#pragma once
// The builders of the two scenes, registered by name with the engine.
namespace eng {
class Scene;
}

namespace GameScenes {

// Registers "Scenes/00_CIScene" and "Scenes/01_GameScene".
void Register();

// The objects every scene may need that live for the whole run (created once).
void EnsurePersistentManagers();

void BuildTitleScene(eng::Scene& scene);
void BuildGameScene(eng::Scene& scene);

}  // namespace GameScenes
