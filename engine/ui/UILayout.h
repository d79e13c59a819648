#pragma once
// Builds interface objects from a layout file under data/UI: the tree of elements with their
// anchors, sizes and positions, and on each the image, text (by localisation key), button,
// canvas group, canvas, scroll view or animator it carries. Panels are described there, not by
// positions written into code. The format is documented in data/UI/README.md.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace eng {

class GameObject;
class Button;
class Text;

class UILayout {
 public:
  // Builds the layout of resource "UI/<name>" under parent (a root when null); null when the
  // file is missing or malformed (logged).
  static GameObject* Build(std::string_view name, GameObject* parent = nullptr);
  // The same from a document held in memory.
  static GameObject* BuildFromString(std::string_view xml, GameObject* parent = nullptr);

  // Called for every text that names a localisation key, after it is made (the localisation
  // layer installs it so that the text follows the language). With outline, the text wants
  // the language's outline look.
  using TextKeyHook = std::function<void(Text& text, const std::string& key, bool outline)>;
  static void SetTextKeyHook(TextKeyHook hook);
  // Called for every button with all attributes of its <button> element, so that the game
  // layer can add its press feedback and its own attributes.
  using Attributes = std::map<std::string, std::string>;
  using ButtonHook = std::function<void(Button& button, const Attributes& attributes)>;
  static void SetButtonHook(ButtonHook hook);

  // "#RRGGBB" or "#RRGGBBAA" to a colour; fallback when malformed.
  static bool ParseColor(std::string_view s, float out[4]);
};

}  // namespace eng
