// The plain driver, for builds without libFuzzer: runs a target on every file given (folders
// are read whole), so the regression corpora run in the normal test suite. With
// --mutate SECONDS it also feeds random byte-level mutants of those files for that long: a
// crude stand-in for the real fuzzer where clang is missing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::string mutate(std::string s, std::mt19937_64& rng) {
  static const char* kTokens[] = {"1e999", "-1",        "0",    "1e39",
                                  "[",     "{",         "}",    "]",
                                  "\"",    ",",         "null", "\"instance\": \"fuzz\"",
                                  "\n",    "9999999999"};
  int edits = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < edits; ++i) {
    std::size_t at = s.empty() ? 0 : rng() % s.size();
    switch (rng() % 4) {
      case 0:
        if (!s.empty()) s[at] = static_cast<char>(rng() % 256);
        break;
      case 1:
        if (!s.empty()) s.erase(at, 1 + rng() % 8);
        break;
      case 2:
        s.insert(at, kTokens[rng() % (sizeof kTokens / sizeof *kTokens)]);
        break;
      case 3:
        if (!s.empty()) s.insert(at, s.substr(rng() % s.size(), 1 + rng() % 32));
        break;
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 0;
  uint64_t seed = 1;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--mutate" && i + 1 < argc) {
      seconds = std::stod(argv[++i]);
    } else if (a == "--seed" && i + 1 < argc) {
      seed = std::stoull(argv[++i]);
    } else if (fs::is_directory(a)) {
      for (auto& e : fs::recursive_directory_iterator(a))
        if (e.is_regular_file()) inputs.push_back(e.path().string());
    } else {
      inputs.push_back(a);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  std::vector<std::string> texts;
  for (const std::string& p : inputs) {
    texts.push_back(read_file(p));
    run(texts.back());
  }
  std::printf("ran %zu inputs\n", inputs.size());
  if (seconds <= 0 || texts.empty()) return 0;
  std::mt19937_64 rng(seed);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::string m = mutate(texts[rng() % texts.size()], rng);
    // Written before the run, so a crash leaves its input behind.
    std::ofstream("driver-last-input", std::ios::binary | std::ios::trunc) << m;
    run(m);
    ++runs;
  }
  fs::remove("driver-last-input");
  std::printf("ran %ld mutants\n", runs);
  return 0;
}
