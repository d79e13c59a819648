/*
 * Reads the command line into a LaunchOptions and works out the paths it leaves open. Parse walks
 * the arguments once and stops at the first mistake, leaving a message in error. ResolvePaths is a
 * separate step for afterwards: it fills only the paths that are still empty, first from the
 * environment, then from the executable's folder or the user's data folder.
 */
#include "engine/LaunchOptions.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {
namespace {

// The whole string must be a number: "2.5s" is refused because stod stops after three of its four
// characters. stod throws when there is no number or it is out of range, and that becomes false.
// out may have changed even when the result is false.
bool ParseDouble(const std::string& s, double& out) {
  try {
    std::size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// A variable that is set but empty counts as not set.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

}  // namespace

std::string LaunchOptions::Usage() {
  return "usage: sandreach [--headless] [--seconds N] [--screenshot FILE.png] [--data DIR]\n"
         "                 [--settings FILE] [--size WxH] [--time-server URL] [--fail-on-error-log]\n"
         "                 [--script FILE] [--script-out DIR] [--dump-state FILE.json] [--fps N]\n"
         "                 [--idle-fps N] [--msaa N] [--store none|sandbox] [--ads house|none]\n"
         "                 [--cloud DIR]\n";
}

// Starts at 1 because argv[0] is the program, not an option.
LaunchOptions LaunchOptions::Parse(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return Parse(args);
}

// Options read before a mistake keep their values in the result, so test error before using the
// rest. When an option is repeated, the last one wins.
LaunchOptions LaunchOptions::Parse(const std::vector<std::string>& args) {
  LaunchOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    bool hasInline = false;
    // Splits "--size=800x600" into name and value at the first '=', so a URL value may hold more
    // of them. Only arguments that start with "--" are split.
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = a.substr(eq + 1);
      a = a.substr(0, eq);
      hasInline = true;
    }
    // Takes the inline value, or else the next argument, moving i on so that the loop does not
    // read it as an option. The next argument is taken even if it starts with "--". An inline
    // value may be empty, which is why some options test for that afterwards.
    auto take = [&](std::string& dst) {
      if (hasInline) {
        dst = value;
        return true;
      }
      if (i + 1 >= args.size()) {
        o.error = a + " needs a value";
        return false;
      }
      dst = args[++i];
      return true;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--fail-on-error-log") {
      o.failOnErrorLog = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      std::string v;
      if (!take(v)) return o;
      // seconds starts at -1, so a negative value could not be told from an option left out.
      if (!ParseDouble(v, o.seconds) || o.seconds < 0) {
        o.error = "--seconds needs a number of seconds, not '" + v + "'";
        return o;
      }
    } else if (a == "--screenshot") {
      if (!take(o.screenshot)) return o;
      if (o.screenshot.empty()) {
        o.error = "--screenshot needs a file name";
        return o;
      }
    } else if (a == "--data") {
      // An empty value is accepted here and leaves the choice to ResolvePaths.
      if (!take(o.dataDir)) return o;
    } else if (a == "--settings") {
      if (!take(o.settingsFile)) return o;
    } else if (a == "--cloud") {
      if (!take(o.cloudDir)) return o;
      if (o.cloudDir.empty()) {
        o.error = "--cloud needs a folder";
        return o;
      }
    } else if (a == "--time-server") {
      if (!take(o.timeServer)) return o;
    } else if (a == "--script" || a == "--script-out" || a == "--dump-state") {
      // dst refers to the field itself, so take() writes straight into the result for all three
      // options.
      std::string& dst = a == "--script" ? o.script : a == "--script-out" ? o.scriptOut : o.dumpState;
      if (!take(dst)) return o;
      if (dst.empty()) {
        o.error = a + (a == "--script-out" ? " needs a folder" : " needs a file name");
        return o;
      }
    } else if (a == "--fps") {
      std::string v;
      if (!take(v)) return o;
      double fps = 0;
      // The cast cuts off the fraction, so 29.5 differs from 29 and is refused, while "60.0"
      // passes as 60.
      if (!ParseDouble(v, fps) || fps < 1 || fps > 1000 || fps != static_cast<int>(fps)) {
        o.error = "--fps needs a whole number of frames a second, not '" + v + "'";
        return o;
      }
      o.fps = static_cast<int>(fps);
    } else if (a == "--idle-fps") {
      std::string v;
      if (!take(v)) return o;
      // Fractions are allowed, and so is 0, which --fps refuses.
      if (!ParseDouble(v, o.idleFps) || o.idleFps < 0 || o.idleFps > 1000) {
        o.error = "--idle-fps needs a number of frames a second (0: off), not '" + v + "'";
        return o;
      }
    } else if (a == "--msaa") {
      std::string v;
      if (!take(v)) return o;
      double n = 0;
      if (!ParseDouble(v, n) || (n != 0 && n != 2 && n != 4 && n != 8)) {
        o.error = "--msaa takes 0, 2, 4 or 8 samples, not '" + v + "'";
        return o;
      }
      o.msaa = static_cast<int>(n);
    } else if (a == "--store") {
      if (!take(o.store)) return o;
      if (o.store != "none" && o.store != "sandbox") {
        o.error = "--store takes none or sandbox, not '" + o.store + "'";
        return o;
      }
    } else if (a == "--ads") {
      if (!take(o.ads)) return o;
      if (o.ads != "house" && o.ads != "none") {
        o.error = "--ads takes house or none, not '" + o.ads + "'";
        return o;
      }
    } else if (a == "--size") {
      std::string v;
      if (!take(v)) return o;
      auto x = v.find('x');
      int w = 0, h = 0;
      // Without an 'x', or when stoi throws, at least one of w and h stays 0 and the range check
      // below reports it.
      try {
        if (x != std::string::npos) {
          w = std::stoi(v.substr(0, x));
          h = std::stoi(v.substr(x + 1));
        }
      } catch (...) {
      }
      if (w < 16 || h < 16 || w > 16384 || h > 16384) {
        o.error = "--size needs WIDTHxHEIGHT, not '" + v + "'";
        return o;
      }
      o.width = w;
      o.height = h;
    } else {
      // Shows args[i] rather than a, so that an inline value appears in the message too.
      o.error = "unknown option '" + args[i] + "'";
      return o;
    }
  }
  return o;
}

std::string LaunchOptions::ExecutableDir(const std::string& argv0) {
  std::error_code ec;
  // The kernel keeps this link to the running binary, so it works even when argv[0] is a bare name
  // found through PATH. Elsewhere argv0 is resolved against the working folder.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) {
    if (argv0.empty()) return {};
    self = fs::absolute(argv0, ec);
    if (ec) return {};
  }
  return self.parent_path().string();
}

std::string LaunchOptions::DefaultSettingsFile() {
  fs::path base;
  // The XDG rules say that a relative path here is to be ignored, so it falls through to HOME.
  if (const char* xdg = Env("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else if (const char* home = Env("HOME")) {
    base = fs::path(home) / ".local" / "share";
  } else {
    // With neither variable usable, the settings go under the working folder.
    base = fs::current_path();
  }
  return (base / "sandreach" / "settings.db").string();
}

// Call it after Parse: a path given on the command line is not empty and so takes precedence over
// the environment.
void LaunchOptions::ResolvePaths(const std::string& exePath, const std::string& sourceDataDir) {
  std::error_code ec;
  if (dataDir.empty()) {
    if (const char* env = Env("SANDREACH_DATA")) {
      dataDir = env;
    } else {
      const std::string exeDir = ExecutableDir(exePath);
      fs::path beside = fs::path(exeDir) / "data";
      // An empty exeDir would turn beside into plain "data", which would be looked up in the
      // working folder. Passing ec makes a failed lookup count as "no such folder" instead of
      // throwing.
      if (!exeDir.empty() && fs::is_directory(beside, ec))
        dataDir = beside.string();
      else
        dataDir = sourceDataDir;
    }
  }
  if (settingsFile.empty()) {
    if (const char* env = Env("SANDREACH_SETTINGS"))
      settingsFile = env;
    else
      settingsFile = DefaultSettingsFile();
  }
}

}  // namespace eng
