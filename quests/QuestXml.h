#pragma once
// The quest table, read once at launch. Lives for the whole run; until it exists the title
// scene has no quest table to wait for.
// Not built yet: reading marks it loaded.

#include "engine/PersistentSingleton.h"

class QuestXml : public eng::PersistentSingleton<QuestXml> {
 public:
  void Parsing() { isLoaded = true; }
  bool isLoaded = false;
};
