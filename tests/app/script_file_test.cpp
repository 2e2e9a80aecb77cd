// The files --input and --replay read: an endless or oversized one is refused before it is held,
// and a long legal one costs a few times its size in memory, not its JSON tree's.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Ran {
  int code;
  std::string err;
  long peak_kb;  // the run's largest resident size
};

// Runs the binary headless for a few frames with `args`, measuring its memory.
Ran run(const std::string& args) {
  const std::string err =
      (fs::temp_directory_path() / ("lk-script-file-" + std::to_string(::getpid()) + ".err"))
          .string();
  const std::string cmd =
      std::string("exec ") + LK_LANEKEEP_BIN + " --headless --frames 3 " + args + " 2>" + err;
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  std::stringstream ss;
  ss << std::ifstream(err).rdbuf();
  fs::remove(err);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str(), usage.ru_maxrss};
}

struct TmpFile {
  fs::path path;
  explicit TmpFile(const std::string& name)
      : path(fs::temp_directory_path() / ("lk-script-file-" + std::to_string(::getpid()) + name)) {}
  ~TmpFile() { fs::remove(path); }
  std::string str() const { return path.string(); }
};

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer's memory is not the game's.
#define LK_MEASURES_MEMORY 0
#else
#define LK_MEASURES_MEMORY 1
#endif

TEST(ScriptFile, AnEndlessOrOversizedFileIsRefused) {
  TmpFile sparse("-sparse.json");
  std::ofstream(sparse.path) << "[";
  fs::resize_file(sparse.path, (64u << 20) + 1);
  std::vector<std::string> files = {sparse.str()};
  if (fs::exists("/dev/zero")) files.push_back("/dev/zero");
  for (const std::string& file : files) {
    for (const char* option : {"--input", "--replay"}) {
      SCOPED_TRACE(std::string(option) + " " + file);
      const bool replay = option == std::string("--replay");
      Ran r = run(std::string(option) + " " + file + (replay ? "" : " --frames 3"));
      EXPECT_EQ(r.code, 2) << r.err;
      EXPECT_NE(r.err.find(std::string(option) + " " + file + ": larger than 64 MB"),
                std::string::npos)
          << r.err;
      if (LK_MEASURES_MEMORY) {
        EXPECT_LT(r.peak_kb, 200 * 1024) << "read to the limit, no further";
      }
    }
  }
}

// A recording as --record writes one (indented by one), its events written as text: this
// process stays small, and a forked child starts out as large as it is.
void write_recording(const fs::path& path, int events) {
  std::ofstream out(path);
  out << "{\n \"recording\": 1,\n \"seed\": 7,\n \"size\": [\n  1280,\n  720\n ],\n"
         " \"ads\": \"finished\",\n \"dt\": 0.016666666666666666,\n \"frames\": 3,\n"
         " \"events\": [";
  for (int i = 0; i < events; ++i)
    out << (i ? "," : "") << "\n  {\n   \"frame\": " << i / 2 + 1 << ",\n   \""
        << (i % 2 ? "release" : "press") << "\": [\n    428.5,\n    652.0\n   ]\n  }";
  out << "\n ]\n}\n";
}

TEST(ScriptFile, ALongRecordingTakesAFewTimesItsSize) {
  if (!LK_MEASURES_MEMORY) GTEST_SKIP() << "a sanitizer's memory is not the game's";
  TmpFile small("-small.json"), big("-big.json");
  write_recording(small.path, 0);
  write_recording(big.path, 200000);
  const double size_kb = static_cast<double>(fs::file_size(big.path)) / 1024;
  for (const char* option : {"--input", "--replay"}) {
    SCOPED_TRACE(option);
    Ran base = run(std::string(option) + " " + small.str());
    ASSERT_EQ(base.code, 0) << base.err;
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    if (self.ru_maxrss >= base.peak_kb)
      GTEST_SKIP() << "this process (" << self.ru_maxrss << " KB) hides a child's memory";
    Ran r = run(std::string(option) + " " + big.str());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_LT(static_cast<double>(r.peak_kb - base.peak_kb), 4 * size_kb)
        << "file " << size_kb << " KB";
  }
}

}  // namespace
