#pragma once
// A headless game with a quest controller and a table read from a small text (or the shipped
// file), for the quest tests.
#include <string>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "quests/QuestController.h"
#include "quests/QuestXml.h"
#include "tests/support/HeadlessGame.h"

namespace questtest {

// One record, by position: number, title, mission, reward (7 parts), count, target, type, next.
inline std::string Record(const std::string& type, int count, int sub, const std::string& next,
                          const std::string& reward = "<g>0</g><u>0</u><s>0</s><v>0</v><e>0</e><m>0</m><k>none</k>") {
  return "<q><n/><t>title</t><d>mission</d><r>" + reward + "</r><c>" + std::to_string(count) + "</c><s>" +
         std::to_string(sub) + "</s><y>" + type + "</y><x>" + next + "</x></q>";
}
inline std::string Table(const std::string& records) { return "<?xml version=\"1.0\"?><list>" + records + "</list>"; }

class QuestGame : public ::testing::Test {
 protected:
  testenv::HeadlessGame game;
  QuestController* quests = nullptr;
  void SetUp() override { quests = eng::GameObject::Create("QuestController")->AddComponent<QuestController>(); }
  bool Load(const std::string& xml, std::string* error = nullptr) {
    std::string e;
    bool ok = QuestXml::LoadFromText(xml, &e);
    if (error) *error = e;
    return ok;
  }
  static PlayerStat& P() { return UserData::GetPlayerData(); }
};

}  // namespace questtest
