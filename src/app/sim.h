#pragma once
// `lanekeep sim`: runs seeds of a level or of the campaign headless, as fast as the machine
// allows, one child process per run, and prints a JSON report.
#include <string>
#include <vector>

namespace lk {

// Exit code as for the game: 0 done, 2 bad command line.
int run_sim(const std::vector<std::string>& args);

}  // namespace lk
