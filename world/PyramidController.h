#pragma once
// The pyramid on the map: its eight level models.
// Not built yet: it only keeps which level's model it shows.

#include "core/GameTypes.h"
#include "engine/SingletonBehaviour.h"

class PyramidController : public eng::SingletonBehaviour<PyramidController> {
 public:
  // Shows the model of the current pyramid level (the record's).
  void PyramidModelSetting();

  // The level whose model is shown; None until the first setting.
  Pyramid_Level modelLevel = Pyramid_Level::None;
};
