// Our decimal against the real System.Decimal: a few thousand operations on random and boundary
// values go through the Mono peer program in one run, and every result, text and error kind must
// match ours exactly (mantissa, scale and sign included).
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/Decimal.h"

#ifndef SANDREACH_PEER_SEED
// The seed fixes the engine's output, so with the same standard library a failing run repeats with
// the same cases in the same order. A build may define another seed to try other values.
#define SANDREACH_PEER_SEED 20261222
#endif
#ifndef SANDREACH_MONO
// An empty path makes the test fail at its first assertion instead of passing without having
// compared anything.
#define SANDREACH_MONO ""
#endif
#ifndef SANDREACH_DECIMAL_PEER
#define SANDREACH_DECIMAL_PEER ""
#endif

namespace {

// Gives lower-case digits with no prefix and no padding, so zero is "0". The cast is needed
// because uint64_t may be a different type from the one %llx reads.
std::string Hex(uint64_t v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
  return buf;
}

// Writes the four 32-bit words from low to high and then the flags, which hold scale and sign. For
// example, 0.5 is mantissa 5 at scale 1 and gives "5 0 0 10000".
std::string Bits(const Decimal& d) {
  return Hex(d.lo()) + " " + Hex(d.mid()) + " " + Hex(d.hi()) + " " + Hex(d.flags());
}

// Carries the bits as well as the text, so 1.5 and 1.50 count as different results. The leading D
// marks a decimal, as I, B and E mark integers, raw float bits and errors.
std::string Show(const Decimal& d) { return "D " + Bits(d) + " " + d.ToString(); }

// Encodes text as two hex digits per byte, so that spaces, tabs and bytes above 127 survive a line
// whose fields are split by spaces. Empty text gives an empty field.
std::string TextHex(const std::string& s) {
  std::string out;
  // The unsigned type matters: a negative char would be widened with its sign and print as eight
  // digits, which the four-byte buffer would cut short.
  for (unsigned char c : s) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02x", c);
    out += buf;
  }
  return out;
}

// Draws everything from one engine, so adding, removing or reordering a single draw changes all
// the cases that come after it.
class Generator {
 public:
  explicit Generator(uint64_t seed) : rng_(seed) {}

  uint32_t Word() { return static_cast<uint32_t>(rng_()); }
  // Both ends are included, which is why callers that pick from an array pass its size minus one.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // The draw runs from 0 to 99, so 0 percent never succeeds and 100 percent always does.
  bool Chance(int percent) { return Int(0, 99) < percent; }

  Decimal Value() {
    static const Decimal kSpecial[] = {
        Decimal(),
        Decimal(1),
        Decimal(-1),
        Decimal::MaxValue(),
        Decimal::MinValue(),
        Decimal::FromBits(0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFF, 0),          // Max - 1
        Decimal::FromBits(0, 0, 1, 0),                                     // 2^64
        Decimal::FromBits(0, 1, 0, 0),                                     // 2^32
        Decimal::FromBits(5, 0, 0, 1u << 16),                              // 0.5
        Decimal::FromBits(5, 0, 0, Decimal::SignMask | (1u << 16)),        // -0.5
        Decimal::FromBits(0, 0, 0, Decimal::SignMask),                     // -0
        Decimal::FromBits(0, 0, 0, 2u << 16),                              // 0.00
        Decimal::FromBits(0, 0, 0, Decimal::SignMask | (28u << 16)),       // -0.0000...
        Decimal::FromBits(1, 0, 0, 28u << 16),                             // 1e-28
        Decimal::FromBits(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 28u << 16),  // 7.9228...
        Decimal::FromBits(3, 0, 0, 0),
        Decimal::FromBits(7, 0, 0, 0),
        Decimal::FromBits(25, 0, 0, 2u << 16),   // 0.25
        Decimal::FromBits(15, 0, 0, 1u << 16),   // 1.5
        Decimal::FromBits(150, 0, 0, 2u << 16),  // 1.50
        Decimal::FromBits(1000, 0, 0, 0),
        Decimal::FromBits(999, 0, 0, 0),
        Decimal::FromBits(0x7FFFFFFF, 0, 0, 0),
        Decimal::FromBits(0x80000000, 0, 0, Decimal::SignMask),
        Decimal::FromBits(0x80000000, 0, 0, 0),
        Decimal::FromBits(0x55555555, 0x55555555, 0x55555555, 0),
        Decimal::FromBits(0x33333333, 0x33333333, 0x33333333, 28u << 16),
    };
    // Out of ten equally likely kinds, one gives special values and zeros, three give small
    // amounts, one gives numbers ending in 5, and the remaining five give mantissas of random
    // width.
    int kind = Int(0, 9);
    // Drawn before the kinds branch. The special values ignore it because they carry a sign of
    // their own.
    uint32_t sign = Chance(40) ? Decimal::SignMask : 0u;
    if (kind == 0) {
      if (Chance(60)) return kSpecial[Int(0, int(std::size(kSpecial)) - 1)];
      return Decimal::FromBits(0, 0, 0, sign | (uint32_t(Int(0, 28)) << 16));  // zeros of every scale and sign
    }
    if (kind <= 3) {  // amounts as the game has them: small integers and a few decimals
      int scale = Int(0, 4);
      // The mantissa has at most eight digits, so 12345678 at scale 4 becomes 1234.5678.
      return Decimal::FromBits(Word() % 100'000'000u, 0, 0, sign | (uint32_t(scale) << 16));
    }
    if (kind == 4) {  // exact halves at some scale: x5 at scale s
      // The largest result is 99999 * 10 + 5 = 999995, which fits in one word. A draw of 123 gives
      // 1235, and at scale 1 that is 123.5.
      uint32_t m = (Word() % 100'000u) * 10 + 5;
      return Decimal::FromBits(m, 0, 0, sign | (uint32_t(Int(1, 6)) << 16));
    }
    // Random width mantissa, any scale.
    int width = Int(1, 96);
    uint32_t w[3] = {Word(), Word(), Word()};
    // Keeps the lowest width bits across the three words. With width 40 the first word stays
    // whole, the second keeps 8 bits through the mask 0xFF, and the third becomes 0 because 40 -
    // 64 is clamped to 0.
    for (int i = 0; i < 3; ++i) {
      int keep = std::clamp(width - 32 * i, 0, 32);
      // A full word is handled apart because shifting a 32-bit value by 32 is undefined. The
      // highest kept bit may itself be 0, so the width is an upper limit.
      w[i] = keep == 32 ? w[i] : (keep == 0 ? 0 : (w[i] & ((1u << keep) - 1)));
    }
    if (Chance(10)) w[2] = 0xFFFFFFFF;  // near 2^96
    return Decimal::FromBits(w[0], w[1], w[2], sign | (uint32_t(Int(0, 28)) << 16));
  }

  // The string may start with zeros, and a count of 0 gives an empty string, so callers can
  // produce text such as "12." with nothing after the point.
  std::string Digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char('0' + Int(0, 9));
    return s;
  }

  // Text for the parser: well-formed numbers with the decorations it accepts, long digit strings
  // that must round, and broken text.
  std::string ParseText() {
    switch (Int(0, 9)) {
      case 0: return Value().ToString();
      case 1: {  // thousands separators and white space
        std::string s = std::to_string(Word() % 10'000'000u);
        // Works from the right, so an insertion doesn't move the places still to come. "1234567"
        // becomes "1234,567" at 4 and then "1,234,567" at 1; three digits or fewer get no comma.
        for (int i = int(s.size()) - 3; i > 0; i -= 3) s.insert(size_t(i), ",");
        return std::string(size_t(Int(0, 2)), ' ') + s + "." + Digits(Int(0, 3)) + std::string(size_t(Int(0, 2)), '\t');
      }
      case 2:  // long digit strings: rounding past 28 decimals or 29 digits
        return Digits(Int(1, 3)) + "." + Digits(Int(25, 35));
      case 3: {  // exact tie after the last kept digit
        // Makes 28 decimals and then a 5, which is half a unit of the last place that can be kept.
        // Added zeros leave the tie exact, while a final 1 lifts it just above half, so the two
        // rounding paths are both reached.
        std::string s = "0." + Digits(27);
        s += char('0' + Int(0, 9));
        s += "5";
        if (Chance(50)) s += std::string(size_t(Int(1, 5)), '0');
        if (Chance(30)) s += "1";
        return s;
      }
      case 4:  // around the largest value
        // The first number is 2^96 - 1, the largest mantissa, and the second is one more. A
        // fraction after the first tests whether rounding up carries it over the limit.
        return std::string(Chance(50) ? "79228162514264337593543950335" : "79228162514264337593543950336") +
               (Chance(50) ? "." + Digits(Int(1, 3)) : "");
      // The largest value has 29 digits, so these lengths fall on both sides of what fits.
      case 5: return Digits(Int(28, 31));
      case 6: {  // signs, leading or trailing
        std::string n = Digits(Int(1, 6)) + "." + Digits(Int(0, 4));
        static const char* forms[] = {"-%s", "+%s", "%s-", "%s+", " -%s ", "%s - ", "- %s", "--%s", "-%s-"};
        char buf[128];
        // Each form holds exactly one %s, and the index range must match the number of forms. The
        // number has at most 11 characters, so the buffer has room to spare.
        std::snprintf(buf, sizeof buf, forms[Int(0, 8)], n.c_str());
        return buf;
      }
      case 7: {  // zeros with a scale
        std::string s = Chance(50) ? "0" : "-0";
        // Up to 35 zeros, which goes past the largest scale of 28, so the parser must also settle
        // the scale of a zero that has too many decimals.
        if (Chance(80)) s += "." + std::string(size_t(Int(0, 35)), '0');
        return s;
      }
      case 8: {
        // Some entries, such as "00012.500", are ordinary numbers; what counts is that both sides
        // give the same answer. The literal with hex escapes is cut before its 5 because the
        // escape would otherwise swallow that digit.
        static const char* bad[] = {"",
                                    " ",
                                    ".",
                                    ",5",
                                    "1e5",
                                    "1.2.3",
                                    "abc",
                                    "1 2",
                                    "5.",
                                    ".5",
                                    "1,",
                                    "1,,2",
                                    "(5)",
                                    "0x10",
                                    "1_000",
                                    "\xe2\x88\x92"
                                    "5",
                                    "00012.500",
                                    "-.0",
                                    "1,234.5,6",
                                    "+-1"};
        return bad[Int(0, int(std::size(bad)) - 1)];
      }
      default: return "0.0000000000000000000000000" + Digits(Int(1, 6));
    }
  }

  float Float() {
    switch (Int(0, 3)) {
      case 0: {
        static const float f[] = {1.15f, 0.0001f, 0.1f,         0.3f, 1e-28f, 5e-29f, 1e-40f,     7.9e28f,
                                  8e28f, -0.0f,   123456789.0f, 0.5f, 2.5f,   1e7f,   9999999.0f, 0.05f};
        return f[Int(0, int(std::size(f)) - 1)];
      }
      // Gives floats close to short decimals, for example 12345 / 1000 for 12.345, where rounding
      // to few digits should bring the short form back.
      case 1: return float(Int(-100000, 100000)) / float(std::pow(10, Int(0, 5)));
      default: {
        uint32_t bits = Word();
        uint32_t exp = uint32_t(Int(127 - 100, 127 + 100));
        // Keeps the sign and the 23 fraction bits and replaces the exponent. With a field of 27 to
        // 227 the result is never NaN, infinite or subnormal, yet it reaches from 2^-100 to almost
        // 2^101, so both overflow and rounding to zero occur.
        bits = (bits & 0x807FFFFFu) | (exp << 23);
        return std::bit_cast<float>(bits);
      }
    }
  }

  double Double() {
    switch (Int(0, 3)) {
      case 0: {
        static const double d[] = {1.15, 0.0001, 0.1,           1.0 / 3.0, 1e-28, 5e-29, 7.9e28,
                                   8e28, -0.0,   123456789.123, 0.5,       2.5,   1e15,  999999999999999.0,
                                   1e-5};
        return d[Int(0, int(std::size(d)) - 1)];
      }
      // The subtraction is done in 64 bits, so it gives the full signed range from -2^31 to 2^31 -
      // 1 without wrapping.
      case 1: return double(int64_t(Word()) - int64_t(1u << 31)) / std::pow(10, Int(0, 9));
      default: {
        uint64_t bits = (uint64_t(Word()) << 32) | Word();
        uint64_t exp = uint64_t(Int(1023 - 100, 1023 + 100));
        // The same method as for floats, with the exponent in bits 52 to 62. The field stays
        // between 923 and 1123, so NaN and infinity cannot come out.
        bits = (bits & 0x800FFFFFFFFFFFFFull) | (exp << 52);
        return std::bit_cast<double>(bits);
      }
    }
  }

 private:
  std::mt19937_64 rng_;
};

// Turns the three decimal errors into the matching .NET exception names, so a failure is compared
// as a line like other results. Another type of exception passes through and fails the test.
template <class F>
std::string Capture(F&& f) {
  try {
    return f();
  } catch (const DecimalOverflowError&) {
    return "E OverflowException";
  } catch (const DecimalDivideByZeroError&) {
    return "E DivideByZeroException";
  } catch (const DecimalFormatError&) {
    return "E FormatException";
  }
}

// The two strings are paired with the peer's output by position alone, so one case must lead to
// exactly one output line.
struct Case {
  std::string line;      // what the peer gets
  std::string expected;  // what we compute
};

// Builds 17567 cases: 10667 from the random pairs, 1200 from quotients, 2500 from single values,
// 2000 from parsing and 1200 from floats and doubles. Our result is computed at once, before the
// peer runs.
std::vector<Case> MakeCases() {
  Generator g(SANDREACH_PEER_SEED);
  std::vector<Case> cases;
  auto binary = [&](const char* op, const Decimal& a, const Decimal& b, auto fn) {
    // The operation runs inside Capture, so an error it throws becomes the expected text. For 0.5
    // + 1 the line is "add 5 0 0 10000 1 0 0 0" and the expected text is "D f 0 0 10000 1.5".
    cases.push_back({std::string(op) + " " + Bits(a) + " " + Bits(b), Capture([&] { return fn(a, b); })});
  };
  auto unary = [&](const char* op, const Decimal& a, auto fn) {
    cases.push_back({std::string(op) + " " + Bits(a), Capture([&] { return fn(a); })});
  };
  for (int i = 0; i < 2000; ++i) {
    Decimal a = g.Value(), b = g.Value();
    binary("add", a, b, [](auto x, auto y) { return Show(x + y); });
    binary("sub", a, b, [](auto x, auto y) { return Show(x - y); });
    binary("mul", a, b, [](auto x, auto y) { return Show(x * y); });
    binary("div", a, b, [](auto x, auto y) { return Show(x / y); });
    binary("cmp", a, b, [](auto x, auto y) { return "I " + std::to_string(Decimal::Compare(x, y)); });
    if (i % 3 == 0) binary("mod", a, b, [](auto x, auto y) { return Show(x % y); });
  }
  // Quotients that need rounding, and division results fed back in.
  for (int i = 0; i < 300; ++i) {
    Decimal a = Decimal(g.Int(1, 1000)), b = Decimal(g.Int(1, 1000));
    binary("div", a, b, [](auto x, auto y) { return Show(x / y); });
    // Runs outside Capture, which is possible because both operands lie between 1 and 1000: the
    // divisor isn't zero and the quotient can't overflow.
    Decimal q = a / b;
    Decimal c = g.Value();
    binary("mul", q, c, [](auto x, auto y) { return Show(x * y); });
    binary("add", q, c, [](auto x, auto y) { return Show(x + y); });
    binary("div", c, q, [](auto x, auto y) { return Show(x / y); });
  }
  for (int i = 0; i < 500; ++i) {
    Decimal a = g.Value();
    unary("trunc", a, [](auto x) { return Show(x.Truncate()); });
    unary("floor", a, [](auto x) { return Show(x.Floor()); });
    unary("toint", a, [](auto x) { return "I " + std::to_string(x.ToInt32()); });
    // Comparing the bit pattern catches a difference in the last bit or in the sign of zero, which
    // printed text could hide.
    unary("todbl", a, [](auto x) { return "B " + Hex(std::bit_cast<uint64_t>(x.ToDouble())); });
    unary("toflt", a, [](auto x) { return "B " + Hex(std::bit_cast<uint32_t>(x.ToFloat())); });
  }
  for (int i = 0; i < 2000; ++i) {
    std::string text = g.ParseText();
    cases.push_back({"parse " + TextHex(text), Capture([&] { return Show(Decimal::Parse(text)); })});
  }
  for (int i = 0; i < 600; ++i) {
    float f = g.Float();
    // The float travels as its bits, so no text conversion on either side can change the input.
    cases.push_back({"fromf " + Hex(std::bit_cast<uint32_t>(f)), Capture([&] { return Show(Decimal::FromFloat(f)); })});
    double d = g.Double();
    cases.push_back(
        {"fromd " + Hex(std::bit_cast<uint64_t>(d)), Capture([&] { return Show(Decimal::FromDouble(d)); })});
  }
  return cases;
}

}  // namespace

TEST(DecimalPeer, EveryOperationMatchesMono) {
  const std::string mono = SANDREACH_MONO;
  const std::string peer = SANDREACH_DECIMAL_PEER;
  // CMake's find_program leaves a value ending in NOTFOUND when it finds nothing, so that text is
  // refused as well as an empty path.
  ASSERT_TRUE(!mono.empty() && mono.find("NOTFOUND") == std::string::npos && std::filesystem::exists(mono))
      << "mono is needed for this test (Debian package mono-runtime, see scripts/packages.txt)";
  ASSERT_TRUE(std::filesystem::exists(peer)) << "peer program not built: " << peer;

  std::vector<Case> cases = MakeCases();
  // The process id keeps test runs that go on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("sandreach-decimal-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto input = dir / "ops.txt";
  {
    // The inner scope closes the stream, so the whole file is on disk before the peer opens it.
    std::ofstream out(input);
    for (const auto& c : cases) out << c.line << '\n';
  }
  // Mono gets the temp folder as its home, so the run never touches the user's settings.
  std::string cmd = "HOME='" + dir.string() + "' '" + mono + "' '" + peer + "' '" + input.string() + "'";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string all;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) all.append(buf, n);
  // Called once the output has been read to its end, so the peer can't be left waiting on a full
  // pipe. The status is 0 only for a normal exit with code 0.
  int status = ::pclose(pipe);
  // Comes before the status check because a failing ASSERT returns at once and would leave the
  // folder behind.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(status, 0) << "peer failed";

  std::istringstream lines(all);
  std::string line;
  size_t i = 0, mismatches = 0;
  while (std::getline(lines, line) && i < cases.size()) {
    // The counter goes up only for lines that differ. The first 25 are printed in full, and the
    // rest still count towards the total below.
    if (line != cases[i].expected && ++mismatches <= 25)
      ADD_FAILURE() << cases[i].line << "\n  mono: " << line << "\n  ours: " << cases[i].expected;
    ++i;
  }
  EXPECT_EQ(i, cases.size()) << "peer gave fewer lines than operations";
  EXPECT_EQ(mismatches, 0u) << "of " << cases.size() << " operations";
}
