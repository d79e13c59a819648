#pragma once
// The simulator's report: report.md (time to each pyramid level, gems, what was bought when),
// the CSV files behind it and PNG plots of the curves drawn by gnuplot.
#include <string>

#include "tools/balance_sim/BalanceSimulation.h"

namespace SimReport {

// "3 min", "4.5 h", "5.2 d": a stretch of game time as the balance report writes it.
std::string Duration(double seconds);

// Writes every file into result.options.outDir; false (with a message) when one cannot be.
bool WriteTables(const SimResult& result, std::string* error);
// Draws the plots from the CSV files; false when gnuplot is missing or fails.
bool WritePlots(const SimResult& result, std::string* error);

}  // namespace SimReport
