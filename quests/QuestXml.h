#pragma once
// The quest table, read once at launch from the packaged "Data/sandreach_quest0": the daily
// quest definitions and the chain of build and upgrade quests, filed in the quest controller.
// Records are read by position only (element names are free). Lives for the whole run; the
// title waits for isLoaded. A table that cannot be read is reported at the title and the game
// does not start on it.
#include <string>
#include <string_view>

#include "engine/PersistentSingleton.h"

namespace pugi {
class xml_document;
}

class QuestXml : public eng::PersistentSingleton<QuestXml> {
 public:
  static constexpr const char* ResourcePath = "Data/sandreach_quest0";

  bool isLoaded = false;
  std::string lastError;  // why the last parse failed

  // Reads the packaged file into the quest controller and lets the title move on.
  void Parsing();
  void Initialized() { Parsing(); }
  // The same from a text (tests, tools); false with *error set when the table is refused.
  static bool LoadFromText(std::string_view xml, std::string* error);
  // Builds the table from a parsed document into the quest controller's containers.
  static bool DataParsing(const pugi::xml_document& document, std::string* error);
};
