#pragma once
// The standard messages of the game, all shown in the one message dialog. Their actions call
// the classes they concern directly (the application, the shop, the scene loader, the quests).
#include <functional>
#include <string>

#include "core/DateTime.h"

class PopupFunction {
 public:
  // Empties the back-button stack and puts the quit prompt at its bottom.
  static void Initialized();
  static void ExitGame();
  static void CheckNetworking(bool isExit);
  static void NoAds();
  static void Review();
  static void SaveNoti(std::function<void()> saveData, const DateTime& dateTime);
  static void LoadNoti(std::function<void()> loadData, std::function<void()> cancelAction, const DateTime& dateTime);
  static void SaveSuccess();
  static void SaveFailed();
  static void LoadSuccess();
  static void LoadFailed();
  static void PushNoti(bool isNoti);
  static void LackOfGem();
  static void LackOfGem(std::function<void()> okAction);
  static void GemUse(int gemAmount, const std::string& itemName, std::function<void()> buyAction);

  // "yyyy/MM/dd", "HH:mm:ss" and "yyyy-MM-dd" of a date-time.
  static std::string DateText(const DateTime& d, char separator = '/');
  static std::string TimeText(const DateTime& d);
};
