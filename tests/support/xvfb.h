#pragma once
// A virtual display of a test's own for as long as the test runs. Each test file passes its own
// base display number, so files running side by side never share a display.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace lk::test {

inline bool xvfb_installed() {
  return std::filesystem::exists("/usr/bin/Xvfb");
}

struct Xvfb {
  std::string display;
  pid_t pid = -1;

  explicit Xvfb(int base) : display(":" + std::to_string(base + ::getpid() % 50)) {
    pid = fork();
    if (pid == 0) {
      execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
            "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::string lock = "/tmp/.X" + display.substr(1) + "-lock";
    for (int i = 0; i < 100 && !std::filesystem::exists(lock); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~Xvfb() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
};

}  // namespace lk::test
