#pragma once
// The platform's game services: a signed-in player profile and its achievements. The game asks
// through this interface only; a platform without services has none installed
// (GetGameServices() is null).
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace eng {

class GameServices {
 public:
  virtual ~GameServices() = default;
  virtual bool IsSignedIn() const = 0;
  // Signs the player in; done(true) when signed in, done(false) when it could not be.
  virtual void SignIn(std::function<void(bool ok)> done) = 0;
  // The signed-in player's name (empty while signed out or when the platform gives none).
  virtual std::string PlayerName() const = 0;
  // What the platform calls its service ("Google Play Games" and the like), for labels, and a
  // short id of it ("local") that the game may have its own localised label for.
  virtual std::string ServiceName() const = 0;
  virtual std::string ServiceId() const = 0;
  // Reports an achievement's progress in percent (100: earned); done(ok). Signed-out reports fail.
  virtual void ReportAchievement(const std::string& id, double percent, std::function<void(bool ok)> done) = 0;
  virtual bool IsAchievementEarned(const std::string& id) const = 0;
  // Shows the platform's own achievement list; false when it has none (the game shows its own).
  virtual bool ShowAchievements() { return false; }
};

// The desktop's services: a local profile kept as a small text file in a folder (beside the
// cloud slots), written atomically. Signing in makes the profile; earned achievements are kept
// in it with the time they were earned.
class LocalGameServices : public GameServices {
 public:
  explicit LocalGameServices(std::filesystem::path folder, std::string playerName = "");
  bool IsSignedIn() const override { return signedIn_; }
  void SignIn(std::function<void(bool ok)> done) override;
  std::string PlayerName() const override { return signedIn_ ? name_ : std::string(); }
  std::string ServiceName() const override { return "Local profile"; }
  std::string ServiceId() const override { return "local"; }
  void ReportAchievement(const std::string& id, double percent, std::function<void(bool ok)> done) override;
  bool IsAchievementEarned(const std::string& id) const override { return earned_.count(id) > 0; }
  std::filesystem::path ProfilePath() const { return folder_ / "profile.txt"; }
  // Signs out (tests, and a player switching profiles).
  void SignOut() { signedIn_ = false; }

 private:
  bool Write() const;
  void Read();
  std::filesystem::path folder_;
  std::string name_;
  std::set<std::string> earned_;
  bool signedIn_ = false;
};

// The services of this run; null when the platform has none. Not owned.
GameServices* GetGameServices();
void SetGameServices(GameServices* services);

}  // namespace eng
