#pragma once
// Everything the game asks of the device that a test must be able to control: the clock,
// the time zone, the system language and chance. Game code reads time and randomness only
// through eng::GetDevice(); tests install a ManualDevice and drive it.
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace eng {

// Ticks are 100-ns steps since 0001-01-01 00:00:00.
inline constexpr int64_t kTicksPerSecond = 10'000'000;
// Ticks of 1970-01-01 00:00:00 (the Unix epoch).
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;

// A seedable source of chance with the ranges games usually want.
class Random {
 public:
  explicit Random(uint64_t seed = 0x5A4D'5245'4143'48ULL) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
  }
  // Uniform real in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(gen_);
  }
  // Uniform real in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

class Device {
 public:
  virtual ~Device() = default;
  // Universal time now, in ticks.
  virtual int64_t UtcNowTicks() = 0;
  // Offset of the device's local time zone from universal time at the given instant, in ticks.
  virtual int64_t UtcOffsetTicks(int64_t utcTicks) = 0;
  // The device language as an English name: "Korean", "English", "Japanese",
  // "ChineseSimplified", "ChineseTraditional", "Chinese" (no script told), "German", "Italian", "Spanish", "French",
  // "Portuguese", "Thai", "Russian", "Swedish", … ("Unknown" when it cannot be told).
  virtual std::string SystemLanguage() = 0;
  virtual Random& Rng() = 0;

  int64_t LocalNowTicks() {
    int64_t utc = UtcNowTicks();
    return utc + UtcOffsetTicks(utc);
  }
  int64_t UtcToLocalTicks(int64_t utc) { return utc + UtcOffsetTicks(utc); }
};

// The real device: system clock, the process's time zone (TZ), the language from LANG/LC_ALL.
class SystemDevice final : public Device {
 public:
  SystemDevice();
  int64_t UtcNowTicks() override;
  int64_t UtcOffsetTicks(int64_t utcTicks) override;
  std::string SystemLanguage() override;
  Random& Rng() override { return rng_; }

 private:
  Random rng_;
};

// A device whose clock, zone, language and seed a test sets by hand.
class ManualDevice final : public Device {
 public:
  explicit ManualDevice(int64_t utcNowTicks = kUnixEpochTicks + 1'767'225'600LL * kTicksPerSecond,  // 2026-01-01
                        int64_t utcOffsetTicks = 0, std::string language = "English", uint64_t seed = 1)
      : now_(utcNowTicks), offset_(utcOffsetTicks), language_(std::move(language)), rng_(seed) {}
  int64_t UtcNowTicks() override { return now_; }
  int64_t UtcOffsetTicks(int64_t) override { return offset_; }
  std::string SystemLanguage() override { return language_; }
  Random& Rng() override { return rng_; }

  void SetUtcNow(int64_t ticks) { now_ = ticks; }
  void AdvanceSeconds(double s) { now_ += static_cast<int64_t>(s * kTicksPerSecond); }
  void SetUtcOffset(int64_t ticks) { offset_ = ticks; }
  void SetLanguage(std::string lang) { language_ = std::move(lang); }

 private:
  int64_t now_;
  int64_t offset_;
  std::string language_;
  Random rng_;
};

// The device every part of the game reads. Defaults to the SystemDevice.
Device& GetDevice();
// Installs a device (tests); pass nullptr to go back to the system device. Not owned.
void SetDevice(Device* device);

}  // namespace eng
