/*
 * Picks the text an upgrade panel shows from a ToastType, a level and an index, and writes it into
 * the TextElement the caller passes. The toast type is first reduced to village, special building
 * or pyramid. Village figures and special building prices are then asked of the shared `source`,
 * while pyramid figures and special building production come from Functions. `source` has to be
 * filled before its values mean anything, since an unset callback yields a default value. A toast
 * type that a method does not handle leaves the text as it was.
 */
#include "core/EgyptUpgradeController.h"

#include <charconv>

#include "core/Functions.h"

EgyptUpgradeController::Source EgyptUpgradeController::source;

namespace {

enum class Kind { None, Village, Special, Pyramid };

// Build, upgrade and max-level toasts of one family share a kind, so the name and description code
// needs no case per stage.
Kind KindOf(ToastType t) {
  switch (t) {
    case ToastType::Village_Build:
    case ToastType::Village_Upgrade:
    case ToastType::Village_MaxLevel: return Kind::Village;
    case ToastType::Special_Build:
    case ToastType::Special_Upgrade:
    case ToastType::Special_MaxLevel: return Kind::Special;
    case ToastType::Pyramid_Upgrade:
    case ToastType::Pyramid_MaxLevel: return Kind::Pyramid;
    default: return Kind::None;
  }
}

constexpr int kHotel = static_cast<int>(SpecialBuildingType::Hotel);

// An empty std::function would throw when called, so a value-initialized result stands in: 0 for
// the village count, a default Ulimf for prices.
template <typename F, typename... A>
auto Ask(const F& f, A... args) -> decltype(f(args...)) {
  if (f) return f(args...);
  return {};
}

std::string Shown(const Ulimf& u) { return Ulimf::UlimfToString(u); }

}  // namespace

std::string EgyptUpgradeController::FloatText(float value) {
  char buf[32];
  // Seven significant digits hide float noise: 1.6f - 1.5f is about 0.10000002 and prints "0.1".
  // 1234567 stays plain, while 10000000 switches to an exponent.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
  if (ec != std::errc()) return "0";
  std::string s(buf, p);
  // Exponents in the short form read "1E+07", not "1e+07".
  if (size_t e = s.find('e'); e != std::string::npos) s[e] = 'E';
  return s;
}

// A part that is zero is left out: 90 minutes gives "Mark_time" with 1 and 30, 120 gives
// "Mark_hour" with 2. A zero span ends in "Mark_min" with 0.
void EgyptUpgradeController::SetCapacityText(TextElement& text, const TimeSpan& span) {
  int hours = span.Hours();
  int minutes = span.Minutes();
  if (hours != 0 && minutes != 0)
    text.SetLocalized("Mark_time", std::to_string(hours), std::to_string(minutes));
  else if (hours != 0)
    text.SetLocalized("Mark_hour", std::to_string(hours));
  else
    text.SetLocalized("Mark_min", std::to_string(minutes));
}

void EgyptUpgradeController::GetNameText(TextElement& text, ToastType _upgradeType, int _index) {
  switch (KindOf(_upgradeType)) {
    // The index becomes part of the localization key, so index 3 reads "build_town3_name";
    // renumbering buildings means renaming keys.
    case Kind::Village: text.SetLocalized("build_town" + std::to_string(_index) + "_name"); break;
    case Kind::Special: text.SetLocalized("build_special" + std::to_string(_index) + "_name"); break;
    case Kind::Pyramid: text.SetLocalized("Pyramid_Maxlv"); break;
    case Kind::None: break;
  }
}

void EgyptUpgradeController::GetInfoText(TextElement& text, ToastType _upgradeType, int _index) {
  switch (KindOf(_upgradeType)) {
    case Kind::Village: text.SetLocalized("town_product"); break;
    // The Hotel extends offline time, the other special buildings multiply solar production, hence
    // two descriptions.
    case Kind::Special: text.SetLocalized(_index == kHotel ? "product_offline" : "product_sun_multi"); break;
    case Kind::Pyramid: text.SetLocalized("Pyramid_product"); break;
    case Kind::None: break;
  }
}

void EgyptUpgradeController::GetProduct(TextElement& text, ToastType _upgradeType, int _level, int _index) {
  switch (KindOf(_upgradeType)) {
    // _level is not used for villages; the callback answers for the village's current level.
    case Kind::Village: text.SetLocalized("Time_persec", Shown(Ask(source.villageGoldProduction, _index))); break;
    case Kind::Special:
      if (_index == kHotel)
        SetCapacityText(text, Functions::GetDormantTime(_level));
      else
        text.SetLocalized("Mark_multi", FloatText(Functions::GetSpecialBuidlingSolarBuff(_level)));
      break;
    case Kind::Pyramid: {
      // The max-level toast shows level 7 whatever _level the caller passes.
      int level = _upgradeType == ToastType::Pyramid_MaxLevel ? 7 : _level;
      text.SetLocalized("Time_persec", Functions::SolarPowerProduction(level).ToDisplayString());
      break;
    }
    case Kind::None: break;
  }
}

// For special buildings and the pyramid, _level is the level being reached, and the gain is its
// value minus that of the level below.
void EgyptUpgradeController::GetProductIncreaseProduct(TextElement& text, ToastType _upgradeType, int _level,
                                                       int _index) {
  switch (_upgradeType) {
    case ToastType::Village_Upgrade:
      text.SetLocalized("Mark_plussec", Shown(Ask(source.villageUpgradeProduct, _index)));
      return;
    case ToastType::Special_Upgrade:
      if (_index == kHotel) {
        // GetDormantTime gives zero below level 1, so reaching level 1 shows the whole capacity as
        // gain.
        SetCapacityText(text, Functions::GetDormantTime(_level) - Functions::GetDormantTime(_level - 1));
      } else {
        float gain =
            Functions::GetSpecialBuidlingSolarBuff(_level) - Functions::GetSpecialBuidlingSolarBuff(_level - 1);
        text.SetLocalized("Mark_multi", FloatText(gain));
      }
      return;
    case ToastType::Pyramid_Upgrade: {
      Ulimf gain = Functions::SolarPowerProduction(_level) - Functions::SolarPowerProduction(_level - 1);
      text.SetLocalized("Mark_plussec", gain.ToDisplayString());
      return;
    }
    // Build and max-level toasts have no step to compare, so they show full production.
    default: GetProduct(text, _upgradeType, _level, _index);
  }
}

void EgyptUpgradeController::GetSingleCostText(TextElement& text, ToastType _upgradeType, int, int _index) {
  if (_upgradeType == ToastType::Village_Build) {
    // The count includes the village about to be built, so 1 means none stands yet, matching the
    // zero price of VillageBuildGoldPrice for counts below 2.
    if (Ask(source.houseVillageCount) == 1)
      text.SetLocalized("Button_freebuild");
    else
      text.SetText(Shown(Ask(source.villageBuildPrice)));
  } else if (_upgradeType == ToastType::Special_Upgrade) {
    text.SetText(Shown(Ask(source.specialUpgradePrice, _index)));
  }
}

// Gold goes into text1 and solar into text2 in each case; callers must pass the elements in that
// order.
void EgyptUpgradeController::GetDoubleCostText(TextElement& text1, TextElement& text2, ToastType _upgradeType,
                                               int _level, int _index) {
  switch (_upgradeType) {
    case ToastType::Village_Upgrade:
      text1.SetText(Shown(Ask(source.villageUpgradeGoldPrice, _index)));
      text2.SetText(Shown(Ask(source.villageUpgradeSolarPrice, _index)));
      break;
    case ToastType::Special_Build:
      text1.SetText(Shown(Ask(source.specialGoldPrice, _index)));
      text2.SetText(Shown(Ask(source.specialSolarPrice, _index)));
      break;
    case ToastType::Pyramid_Upgrade:
      text1.SetText(Functions::GetPyramidUpgradeGoldPrice(_level).ToDisplayString());
      text2.SetText(Functions::GetPyramidUpgradeSolarPowerPrice(_level).ToDisplayString());
      break;
    default: break;
  }
}
