/*
 * Copies the colour field into the global render settings every frame, dropping its alpha.
 */
#include "game/AmbientLightController.h"

#include "engine/render/Light.h"

void AmbientLightController::Update() { eng::RenderSettings::ambientColor = glm::vec3(_ambientLightColor); }
