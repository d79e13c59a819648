/*
 * Turns the quest file into the controller's table. Parsing reads the file, LoadFromText parses
 * the XML, and DataParsing walks the records, building both containers locally and handing them
 * over only when everything has passed, so a failed load leaves the controller's table as it was.
 * Errors travel up as false with a message, which Parsing stores and logs; on success it sets
 * isLoaded and calls the scene manager. A QuestController has to exist beforehand.
 */
#include "quests/QuestXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "core/Decimal.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/CISceneManager.h"
#include "quests/QuestController.h"
#include "ui/PopupUIController.h"

using EgyptQuest::QuestData;
using EgyptQuest::QuestForm;

namespace {

struct TypeText {
  const char* text;
  QuestType type;
};
// The file's type texts; four differ from the enumeration names.
constexpr TypeText kTypes[] = {
    {"Daily_Upgrade", QuestType::Daily_Upgrade},         {"Daily_Gacha", QuestType::Daily_Gacha},
    {"Daily_Animal", QuestType::Daily_Animal},           {"Daily_Nile", QuestType::Daily_Nile},
    {"Daily_Offline", QuestType::Daily_Offline},         {"Daily_Autotap", QuestType::Daily_AutoTap},
    {"Daily_Manualtap", QuestType::Daily_ManualTap},     {"Daily_Festival", QuestType::Daily_Festival},
    {"Daily_Capture", QuestType::Daily_Capture},         {"Daily_Complete", QuestType::Daily_Complete},
    {"Pyramid_Upgrade", QuestType::Pyramid_Upgrade},     {"SpecialBuilding_Build", QuestType::Special_Build},
    {"Village_Build", QuestType::Village_Build},         {"SpecialBuilding_Upgrade", QuestType::Special_Upgrade},
    {"Village_Add_Level", QuestType::Village_Add_Level},
};

// Matches the whole text, capitals included; what no match means is left to the caller.
std::optional<QuestType> TypeOf(std::string_view text) {
  for (const TypeText& t : kTypes)
    if (text == t.text) return t.type;
  return std::nullopt;
}

// The text of a position: an element's own text, or a text or comment node's value.
std::string TextOf(const pugi::xml_node& n) {
  if (n.type() == pugi::node_element) return n.child_value();
  return n.value();
}

std::vector<pugi::xml_node> Children(const pugi::xml_node& n) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c : n.children()) out.push_back(c);
  return out;
}

// A 32-bit integer written plainly (optional '-'), the same whatever the device's number format.
bool ParseInt(std::string_view s, int32_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up: "12" passes, while "12a", "+5" and a number too large for 32
  // bits fail.
  return ec == std::errc() && p == s.data() + s.size();
}

// Converts texts to values and words the errors. Fail returns false, so a caller can report and
// give up in one expression. The error string may be null.
class Reader {
 public:
  explicit Reader(std::string* error) : error_(error) {}
  bool Fail(int record, const std::string& what) {
    if (error_) *error_ = std::string(QuestXml::ResourcePath) + ": record " + std::to_string(record) + ": " + what;
    return false;
  }
  bool Int(int record, const std::string& text, const char* what, int32_t& out) {
    return ParseInt(text, out) || Fail(record, std::string(what) + " \"" + text + "\" is not a whole number");
  }
  // Amount "0" with unit "0" means no reward and leaves both outputs untouched. "1.5" with unit
  // "0" becomes the plain number 1.5, while a unit in capital letters is handed to Ulimf along
  // with the number.
  bool Amount(int record, const std::string& amount, const std::string& unit, const char* what, bool& is, Ulimf& out) {
    if (unit == "0" && amount == "0") return true;
    // Plain numbers with '.' only: a ',' would be read as digit grouping ("1,5" as 15).
    std::optional<Decimal> value;
    if (amount.find(',') == std::string::npos) value = Decimal::TryParse(amount);
    if (!value) return Fail(record, std::string(what) + " amount \"" + amount + "\" is not a number");
    if (unit != "0") {
      const bool letters = std::all_of(unit.begin(), unit.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
      if (!letters) return Fail(record, std::string(what) + " unit \"" + unit + "\" is unknown");
      out = Ulimf(unit, *value);
    } else {
      out = Ulimf(*value);
    }
    is = true;
    return true;
  }

 private:
  std::string* error_;
};

// Names the quests of the first cycle in the chain, or nothing when there is none.
std::optional<std::vector<int32_t>> FindCycle(const std::vector<QuestData>& list) {
  // A depth-first walk: meeting a quest that is still on the path closes a circle, so 0 -> 1 -> 2
  // -> 1 gives 1, 2, 1. Follow-ups are used as indexes without a check and must already lie inside
  // the list.
  std::vector<int> mark(list.size(), 0);  // 0 new, 1 on the path, 2 done
  std::vector<int32_t> path;
  std::optional<std::vector<int32_t>> found;
  std::function<void(int32_t)> visit = [&](int32_t id) {
    mark[static_cast<size_t>(id)] = 1;
    path.push_back(id);
    if (const auto& next = list[static_cast<size_t>(id)].nextUnlockQuest)
      for (int32_t n : *next) {
        if (found) return;
        if (mark[static_cast<size_t>(n)] == 1) {
          auto from = std::find(path.begin(), path.end(), n);
          found = std::vector<int32_t>(from, path.end());
          found->push_back(n);
          return;
        }
        // A quest marked 2 was followed to its end without a circle and isn't walked again.
        if (mark[static_cast<size_t>(n)] == 0) visit(n);
      }
    path.pop_back();
    mark[static_cast<size_t>(id)] = 2;
  };
  for (int32_t id = 0; id < static_cast<int32_t>(list.size()) && !found; ++id)
    if (mark[static_cast<size_t>(id)] == 0) visit(id);
  return found;
}

}  // namespace

bool QuestXml::DataParsing(const pugi::xml_document& document, std::string* error) {
  QuestController* controller = QuestController::Instance;
  if (!controller) {
    if (error) *error = "there is no quest controller to hold the table";
    return false;
  }
  std::vector<QuestData> questList;
  std::map<QuestType, QuestForm> daily;
  Reader r(error);

  // The declaration is kept as a node, so it takes position 0 and the list of records position 1.
  std::vector<pugi::xml_node> top = Children(document);
  if (top.size() < 2) return r.Fail(0, "the quest list must follow the XML declaration");
  int recordNo = 0;
  for (pugi::xml_node record : top[1].children()) {
    // Every child node counts, so a comment between records is taken for a record with no parts
    // and fails the load.
    const int at = recordNo++;
    std::vector<pugi::xml_node> c = Children(record);
    // Extra parts are tolerated, missing ones are not. Part 0 isn't read.
    if (c.size() < 8) return r.Fail(at, "has " + std::to_string(c.size()) + " parts, 8 are needed");
    std::vector<pugi::xml_node> rw = Children(c[3]);
    if (rw.size() < 7) return r.Fail(at, "its reward has " + std::to_string(rw.size()) + " parts, 7 are needed");

    QuestData data;
    QuestForm& form = data.questForm;
    form.questTitle = TextOf(c[1]);
    form.missionScript = TextOf(c[2]);
    EgyptQuest::Reward& reward = form.reward;
    if (!r.Amount(at, TextOf(rw[0]), TextOf(rw[1]), "gold", reward.isGold, reward.gold)) return false;
    if (!r.Amount(at, TextOf(rw[2]), TextOf(rw[3]), "solar", reward.isSolar, reward.solar)) return false;
    const std::string kind = TextOf(rw[6]);
    // A text that matches none of the four means no extra reward, and its minutes aren't read at
    // all.
    RewardType other = kind == "opet"    ? RewardType::Opet
                       : kind == "gold"  ? RewardType::Gold
                       : kind == "solar" ? RewardType::Solar
                       : kind == "auto"  ? RewardType::Auto
                                         : RewardType::None;
    if (other != RewardType::None) {
      int32_t minutes = 0;
      if (!r.Int(at, TextOf(rw[5]), "the timed reward's minutes", minutes)) return false;
      reward.otherRewardType = other;
      // Stored as a span of time: 90 becomes an hour and a half.
      reward.otherReward = TimeSpan(0, 0, minutes, 0);
    }
    const std::string gem = TextOf(rw[4]);
    if (gem != "0") {
      if (!r.Int(at, gem, "gems", reward.gem)) return false;
      reward.isGem = true;
    }
    if (!r.Int(at, TextOf(c[4]), "the target", form.questCount)) return false;
    if (!r.Int(at, TextOf(c[5]), "the target's number", form.subInfo)) return false;
    const std::string next = TextOf(c[7]);
    if (next != "-1") {
      data.nextUnlockQuest.emplace();
      std::string_view rest = next;
      while (true) {
        // "3,4" yields 3, then 4 with no comma left, which ends the loop. A trailing comma leaves
        // an empty text, which fails as a number.
        size_t comma = rest.find(',');
        int32_t id = 0;
        if (!r.Int(at, std::string(rest.substr(0, comma)), "a follow-up quest", id)) return false;
        data.nextUnlockQuest->push_back(id);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
    }
    // The type is looked at last, so even a record of unknown type must have readable numbers or
    // the load fails.
    const std::string typeText = TextOf(c[6]);
    std::optional<QuestType> type = TypeOf(typeText);
    if (!type) {
      eng::Log::Warning(std::string(ResourcePath) + ": record " + std::to_string(at) + ": type \"" + typeText +
                        "\" is unknown; the record is left out");
      continue;
    }
    form.questType = *type;
    // Daily quests are filed by type. Any other gets its position in questList as its id, so daily
    // and left-out records use up no id.
    if (EgyptQuest::CategoryOf(*type) == QuestCategorize::Daily) {
      if (daily.count(*type)) return r.Fail(at, "a second daily quest of type " + typeText);
      // form refers into data, which isn't used again after this move.
      daily.emplace(*type, std::move(form));
    } else {
      questList.push_back(std::move(data));
    }
  }

  // Follow-ups that name no quest of the table are left out, with a line in the log.
  const int32_t size = static_cast<int32_t>(questList.size());
  // Has to wait until the list is complete, since a follow-up may name a quest further down the
  // file.
  for (int32_t id = 0; id < size; ++id) {
    auto& next = questList[static_cast<size_t>(id)].nextUnlockQuest;
    if (!next) continue;
    std::erase_if(*next, [&](int32_t n) {
      if (n >= 0 && n < size) return false;
      eng::Log::Warning(std::string(ResourcePath) + ": quest " + std::to_string(id) + " names follow-up " +
                        std::to_string(n) + ", which is not in the table; skipped");
      return true;
    });
  }
  // Comes after the removal above, as the walk indexes by follow-up. In a circle, claims could
  // keep reopening each other's quests.
  if (auto cycle = FindCycle(questList)) {
    std::string ids;
    for (int32_t id : *cycle) ids += (ids.empty() ? "" : " -> ") + std::to_string(id);
    if (error) *error = std::string(ResourcePath) + ": the quest chain runs in a circle: " + ids;
    return false;
  }
  controller->SetTable(std::move(questList), std::move(daily));
  return true;
}

bool QuestXml::LoadFromText(std::string_view xml, std::string* error) {
  pugi::xml_document doc;
  // Declarations and comments are kept: records are read by position.
  unsigned flags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;
  // The text is read as UTF-8, with no guessing from its first bytes.
  pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_utf8);
  if (!res) {
    if (error) *error = std::string(ResourcePath) + ": " + res.description() + " at byte " + std::to_string(res.offset);
    return false;
  }
  return DataParsing(doc, error);
}

void QuestXml::Parsing() {
  const auto file = eng::Resources::DataRoot() / (std::string(ResourcePath) + ".xml");
  std::ifstream in(file, std::ios::binary);
  std::string error;
  bool ok = false;
  // A file that can't be opened takes the same failure path below as broken content.
  if (!in) {
    error = std::string(ResourcePath) + ".xml cannot be opened";
  } else {
    std::ostringstream buf;
    buf << in.rdbuf();
    ok = LoadFromText(buf.str(), &error);
  }
  if (!ok) {
    // The title never moves on with a broken table; the player is told why.
    lastError = error;
    eng::Log::Error("quest table not loaded: " + error);
    if (PopupUIController* popup = PopupUIController::Get())
      popup->SetOnUI_ChangeKey("", "quest_table_broken", "Button_confirm", nullptr).SetIsCloseButtuon(false);
    return;
  }
  // lastError is emptied and isLoaded set before CheckAvailable runs, so whatever it reads of them
  // shows a finished load.
  lastError.clear();
  isLoaded = true;
  CISceneManager::CheckAvailable();
}
