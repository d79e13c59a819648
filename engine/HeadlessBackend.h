#pragma once
#include "engine/Backend.h"

namespace eng {

// No window and no drawing; events come only from Input::Inject* and the Application calls.
class HeadlessBackend final : public Backend {
 public:
  bool Init(const AppConfig& config) override;
  void PollEvents(Application&) override {}
  std::string Name() const override { return "headless"; }
};

}  // namespace eng
