/*
 * Keeps a local player profile as key=value lines in a text file. Signing in loads the file and
 * writes it straight back, and the success of that write decides whether the player is signed in.
 * Each newly earned achievement then rewrites the whole file.
 */
#include "engine/GameServices.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/CloudSlots.h"
#include "engine/Log.h"

namespace eng {

namespace {

GameServices* g_services = nullptr;

std::string DefaultName() {
  if (const char* user = std::getenv("USER"); user && *user) return user;
  return "";
}

}  // namespace

GameServices* GetGameServices() { return g_services; }
void SetGameServices(GameServices* services) { g_services = services; }

LocalGameServices::LocalGameServices(std::filesystem::path folder, std::string playerName)
    : folder_(std::move(folder)), name_(playerName.empty() ? DefaultName() : std::move(playerName)) {}

void LocalGameServices::Read() {
  std::ifstream in(ProfilePath());
  std::string line;
  while (std::getline(in, line)) {
    // An empty "name=" line is ignored, so the name already held stays.
    if (line.rfind("name=", 0) == 0 && line.size() > 5) name_ = line.substr(5);
    if (line.rfind("achievement=", 0) == 0 && line.size() > 12) earned_.insert(line.substr(12));
  }
}

bool LocalGameServices::Write() const {
  std::string text = "name=" + name_ + "\n";
  for (const std::string& id : earned_) text += "achievement=" + id + "\n";
  return WriteFileAtomically(ProfilePath(), std::vector<uint8_t>(text.begin(), text.end()));
}

void LocalGameServices::SignIn(std::function<void(bool)> done) {
  Read();
  // The profile is made on the first sign-in; a folder that cannot be written refuses it.
  signedIn_ = Write();
  if (!signedIn_) Log::Error("game services: the profile " + ProfilePath().string() + " cannot be written");
  if (done) done(signedIn_);
}

void LocalGameServices::ReportAchievement(const std::string& id, double percent, std::function<void(bool)> done) {
  // A line break in an id would split its entry: the part after it would be read back as a line of
  // its own.
  bool ok = signedIn_ && !id.empty() && id.find('\n') == std::string::npos;
  // Progress below 100 and repeated reports succeed without being stored.
  if (ok && percent >= 100.0 && !earned_.count(id)) {
    earned_.insert(id);
    ok = Write();
    // Taken back so that memory matches the file and a later report tries the write again.
    if (!ok) earned_.erase(id);
  }
  if (done) done(ok);
}

}  // namespace eng
