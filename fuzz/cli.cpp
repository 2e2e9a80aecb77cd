// The command line: arguments are the input's lines.
#include "app/cli.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = lk::fuzz::as_text(data, size);
  std::vector<std::string> args;
  std::string arg;
  for (char c : text) {
    if (c == '\n') {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += c;
    }
  }
  // A last line without a newline still counts, but an empty tail does not: "a\n\nb" gives "a", ""
  // and "b", while "a\n" gives just "a".
  if (!arg.empty()) args.push_back(arg);
  try {
    // Refusing bad arguments with invalid_argument is the expected answer.
    lk::parse_options(args);
  } catch (const std::invalid_argument&) {
  } catch (const std::exception& ex) {
    lk::fuzz::finding(ex.what());
  }
  return 0;
}
