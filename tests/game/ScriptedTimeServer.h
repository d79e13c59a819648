#pragma once
// A time server for game-scene tests that never reaches the network: every read fails ("offline"),
// or answers with the given Date header. Reads run at once on the calling thread; the server
// lives for the run, as the game's does.
#include <atomic>
#include <string>

#include "engine/GameObject.h"
#include "player/HttpDateClient.h"
#include "player/TimeServer.h"

inline void InstallScriptedTimeServer(const char* date = nullptr) {
  TimeServer::Io io;
  io.fetch = [date](const std::string&, const std::atomic<bool>&) {
    HttpDateResponse r;
    if (date) {
      r.ok = true;
      r.status = 200;
      r.date = date;
    } else {
      r.error = "offline";
    }
    return r;
  };
  io.runInBackground = [](TimeServer::Job job) { job(); };
  eng::GameObject* holder = eng::GameObject::Create("TimeServer");
  eng::GameObject::DontDestroyOnLoad(holder);
  holder->AddComponent<TimeServer>(io);
}
