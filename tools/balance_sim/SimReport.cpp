/*
 * Turns a SimResult into files in its output folder: three CSV tables, a Markdown report and two
 * PNG plots. WriteTables has to come first, because the gnuplot script from WritePlots reads
 * samples.csv from the same folder and picks its columns by number. Times are kept in seconds in
 * the CSV files and become days or readable durations in the plots and the report. Both writers
 * return false at the first failure and put a message in error when the caller passes one.
 */
#include "tools/balance_sim/SimReport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace SimReport {

namespace {

std::filesystem::path Out(const SimResult& r, const char* name) {
  return std::filesystem::path(r.options.outDir) / name;
}

std::string Fixed(double v, int digits) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", digits, v);
  return b;
}

// Six significant digits, with an exponent once the number gets large: 1234567 becomes
// 1.23457e+06. Values many powers of ten apart stay short this way, and gnuplot reads the form as
// it is.
std::string Num(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.6g", v);
  return b;
}

// The gnuplot script of the two plots; the data files sit beside it.
std::string PlotScript(const SimResult& r) {
  const double days = r.options.days;
  std::ostringstream s;
  s << "set terminal pngcairo size 1200,700 enhanced font 'DejaVu Sans,12'\n"
    << "set datafile separator ','\n"
    << "set key top left box opaque\n"
    << "set grid xtics ytics mytics lc rgb '#d8d8d8'\n"
    << "set border lc rgb '#404040'\n"
    << "set xlabel 'game days since the first launch'\n"
    << "set xrange [0:" << days << "]\n"
    << "set output 'production.png'\n";
  // Where each pyramid level was reached, as dashed lines (labelled from the first day on, where
  // they stand apart).
  for (std::size_t i = 1; i < r.pyramidAt.size(); ++i) {
    if (r.pyramidAt[i] < 0) continue;
    const double day = r.pyramidAt[i] / 86400.0;
    // The x value is in days and "graph 0" to "graph 1" spans the full height whatever the y
    // range. 216000 s at index 3 draws a line at day 2.5, labelled L4.
    s << "set arrow from " << day << ", graph 0 to " << day
      << ", graph 1 nohead dashtype 2 lw 1 lc rgb '#8a8fb8' back\n";
    if (day >= 1.0) s << "set label 'L" << i + 1 << "' at " << day << ", graph 0.04 offset 0.4,0 tc rgb '#5a5f88'\n";
  }
  // "every ::1" skips the header row. A log scale has no place for zero, so values that aren't
  // positive become 1/0, which gnuplot treats as undefined. The arrows, labels and log scale are
  // undone before the second plot, which would otherwise inherit them; there the gems get the
  // right-hand axis and the levels the range 0.5 to 8.5.
  s << "set title 'Production per second (bot: " << r.visits << " visits in " << r.options.days << " days, seed "
    << r.options.seed << ")'\n"
    << "set logscale y\n"
    << "set format y '10^{%L}'\n"
    << "set ylabel 'per second (log scale)'\n"
    << "plot 'samples.csv' every ::1 using ($1/86400):($2 > 0 ? $2 : 1/0) with lines lw 2.5 lc rgb '#d4a017' "
       "title 'gold / s', \\\n"
    << "     '' every ::1 using ($1/86400):($3 > 0 ? $3 : 1/0) with lines lw 2.5 lc rgb '#e0602a' "
       "title 'solar / s'\n"
    << "unset arrow\nunset label\n"
    << "set output 'pyramid.png'\n"
    << "set title 'Pyramid level and gems'\n"
    << "unset logscale y\n"
    << "set format y '%g'\n"
    << "set ylabel 'pyramid level'\n"
    << "set yrange [0.5:8.5]\n"
    << "set ytics 1\n"
    << "set y2label 'gems held'\n"
    << "set y2tics\n"
    << "set y2range [0:*]\n"
    << "plot 'samples.csv' every ::1 using ($1/86400):7 with steps lw 3 lc rgb '#2a6fb0' title 'pyramid level', \\\n"
    << "     '' every ::1 using ($1/86400):6 axes x1y2 with lines lw 1.5 lc rgb '#3aa055' title 'gems'\n";
  return s.str();
}

}  // namespace

// Negative input is the mark for a level never reached. Otherwise the unit grows with the value:
// 90 gives "1.5 min", 1200 "20 min", 16200 "4.5 h" and 216000 "2.5 d". Minutes lose their decimal
// from ten minutes on.
std::string Duration(double seconds) {
  if (seconds < 0) return "not reached";
  if (seconds < 3600) return Fixed(seconds / 60.0, seconds < 600 ? 1 : 0) + " min";
  if (seconds < 86400) return Fixed(seconds / 3600.0, 1) + " h";
  return Fixed(seconds / 86400.0, 1) + " d";
}

bool WriteTables(const SimResult& r, std::string* error) {
  auto fail = [&](const std::filesystem::path& p) {
    if (error) *error = "cannot write " + p.string();
    return false;
  };
  {
    const auto p = Out(r, "samples.csv");
    std::ofstream f(p);
    // PlotScript refers to these columns by position (1 to 3, 6 and 7), so a new column belongs at
    // the end unless the script changes too.
    f << "seconds,gold_per_second,solar_per_second,gold,solar,gems,pyramid_level\n";
    for (const SimSample& s : r.samples)
      f << Fixed(s.t, 1) << ',' << Num(s.secGold) << ',' << Num(s.secSolar) << ',' << Num(s.gold) << ',' << Num(s.solar)
        << ',' << s.gems << ',' << s.pyramidLevel << '\n';
    // A stream that failed to open stays failed through the writes, so this one test covers
    // opening as well.
    if (!f) return fail(p);
  }
  {
    const auto p = Out(r, "purchases.csv");
    std::ofstream f(p);
    f << "seconds,kind,what,level,price\n";
    // The price is text as shown to the player and goes in quotes, so a comma in it doesn't split
    // the field.
    for (const SimPurchase& b : r.purchases)
      f << Fixed(b.t, 1) << ',' << b.kind << ',' << b.what << ',' << b.level << ",\"" << b.price << "\"\n";
    if (!f) return fail(p);
  }
  {
    const auto p = Out(r, "pyramid.csv");
    std::ofstream f(p);
    f << "level,seconds\n";
    // Level 1 is included here, unlike in the report's table, and a level not reached leaves its
    // field empty instead of showing -1.
    for (std::size_t i = 0; i < r.pyramidAt.size(); ++i)
      f << i + 1 << ',' << (r.pyramidAt[i] < 0 ? std::string() : Fixed(r.pyramidAt[i], 1)) << '\n';
    if (!f) return fail(p);
  }
  const auto p = Out(r, "report.md");
  std::ofstream f(p);
  f << "# Balance simulation: " << r.options.days << " days, seed " << r.options.seed << "\n\n"
    << "The real game scene played headless by a bot on " << r.visits << " visits (" << Duration(r.playedSeconds)
    << " in the game, " << r.taps << " taps, " << r.actions << " actions), " << r.frames << " frames in "
    << Fixed(r.wallSeconds, 2) << " s of wall time.\n\n"
    << "## Time to each pyramid level\n\n| level | reached after |\n|---|---|\n";
  for (std::size_t i = 1; i < r.pyramidAt.size(); ++i)
    f << "| " << i + 1 << " | " << Duration(r.pyramidAt[i]) << " |\n";
  f << "\n## Production\n\n| day | gold / s | solar / s | pyramid level |\n|---|---|---|---|\n";
  double nextDay = 0;
  for (const SimSample& s : r.samples)
    if (s.t >= nextDay) {
      f << "| " << Fixed(s.t / 86400.0, 2) << " | " << Num(s.secGold) << " | " << Num(s.secSolar) << " | "
        << s.pyramidLevel << " |\n";
      // Moves the mark to the next midnight-like boundary counted from the launch, so each day
      // shows its first sample only. A sample at day 1.4 sets it to 2 * 86400 = 172800; days
      // without a sample get no row.
      nextDay = (static_cast<int>(s.t / 86400.0) + 1) * 86400.0;
    }
  if (!r.samples.empty()) {
    const SimSample& s = r.samples.back();
    f << "| " << Fixed(s.t / 86400.0, 2) << " (end) | " << Num(s.secGold) << " | " << Num(s.secSolar) << " | "
      << s.pyramidLevel << " |\n";
  }
  f << "\n## Gems\n\nEarned " << r.gemsEarned << ", spent " << r.gemsSpent << ", held at the end " << r.finalGems
    << ".\n\n## What was bought when\n\n| time | kind | what | level | price |\n|---|---|---|---|---|\n";
  // Collected rewards are left out of this table but stay in purchases.csv.
  for (const SimPurchase& b : r.purchases)
    if (b.kind != "collect")
      f << "| " << Duration(b.t) << " | " << b.kind << " | " << b.what << " | " << b.level << " | " << b.price
        << " |\n";
  f << "\nPlots: production.png (gold and solar per second, log scale), pyramid.png (level and gems).\n";
  if (r.errorLines) f << "\nThe game logged " << r.errorLines << " error line(s) (sim.log).\n";
  if (!f) return fail(p);
  return true;
}

bool WritePlots(const SimResult& r, std::string* error) {
  const auto script = Out(r, "plots.gnuplot");
  {
    // The block closes the script, and so flushes it, before gnuplot opens it.
    std::ofstream f(script);
    f << PlotScript(r);
    if (!f) {
      if (error) *error = "cannot write " + script.string();
      return false;
    }
  }
  const std::string dir = std::filesystem::absolute(r.options.outDir).string();
  std::string quoted = "'";
  // Inside single quotes the shell takes everything literally except the quote itself, which is
  // closed, escaped and reopened: it's becomes 'it'\''s'.
  for (char c : dir) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  // The script names its files without a folder, hence the cd. Error output joins the pipe so that
  // it can go into the message below.
  const std::string cmd = "cd " + quoted + " && gnuplot plots.gnuplot 2>&1";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) {
    if (error) *error = "gnuplot could not be started";
    return false;
  }
  std::string said;
  char buf[256];
  while (std::fgets(buf, sizeof buf, pipe)) said += buf;
  // The output was read to its end first, so gnuplot can't block on a full pipe. The status is
  // also nonzero when the cd fails or the shell finds no gnuplot.
  const int rc = ::pclose(pipe);
  if (rc != 0) {
    if (error) *error = "gnuplot failed (is gnuplot-nox installed?): " + said;
    return false;
  }
  return true;
}

}  // namespace SimReport
