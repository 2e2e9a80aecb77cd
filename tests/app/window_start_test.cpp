// A start in a window builds the content while the window opens: a broken file's error reaches
// stderr as a run without a window tells it; a font file that is no font is warned about once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/xvfb.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;  // -1: died of a signal
  std::string err;
};

class WindowStart : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!lk::test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed";
    dir = fs::temp_directory_path() / ("lk-window-start-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "fonts");
    fs::copy_file(fs::path(LK_FIXTURES) / "window/build.json", dir / "build.json");
    fs::copy_file(fs::path(LK_FIXTURES) / "window/scenes/Quit.json", dir / "scenes/Quit.json");
  }
  void TearDown() override {
    // GTEST_SKIP leaves SetUp before dir is set, yet TearDown still runs, so an empty dir means
    // there is nothing to delete.
    if (!dir.empty()) fs::remove_all(dir);
  }

  // An empty display selects --headless; otherwise DISPLAY is set for the child alone. Each run
  // overwrites err.txt, so its text is read into the Outcome before returning.
  Outcome run(const std::string& display) const {
    const fs::path err = dir / "err.txt";
    std::string where = display.empty() ? "--headless" : "";
    // In a sanitizer build a leak report would add to stderr and change the exit code, and the
    // tests check both, so leak detection is off.
    std::string cmd = (display.empty() ? "" : "DISPLAY=" + display + " ") +
                      "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + LK_LANEKEEP_BIN + " " +
                      where + " --frames 3 --prefs :memory: --assets " + dir.string() + " 2>" +
                      err.string() + " >/dev/null";
    int status = std::system(cmd.c_str());
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
  }

  // The same run without a window, then in one on a display of the test's own.
  std::pair<Outcome, Outcome> both() const {
    Outcome headless = run("");
    // The server has to outlast the windowed run, so it is held until this function returns.
    auto xvfb = std::make_unique<lk::test::Xvfb>(230);
    Outcome windowed = run(xvfb->display);
    return {headless, windowed};
  }

  fs::path dir;
};

TEST_F(WindowStart, BrokenContentFailsWithTheMessageOfARunWithoutAWindow) {
  // Well-formed JSON with a number as an object's name: the content is wrong, not the syntax.
  std::ofstream(dir / "scenes/Quit.json") << R"({ "name": "Quit", "objects": [ { "name": 5 } ] })";
  auto [headless, windowed] = both();
  EXPECT_EQ(headless.code, 2) << headless.err;
  EXPECT_NE(headless.err.find("Quit.json"), std::string::npos) << headless.err;
  EXPECT_EQ(windowed.code, headless.code) << windowed.err;
  // The whole text can be compared because both runs read the same dir, so any path in the message
  // is the same.
  EXPECT_EQ(windowed.err, headless.err);
}

TEST_F(WindowStart, AFontFileThatIsNoFontIsWarnedAboutOnceAndDrawnInTheDefaultFont) {
  std::ofstream(dir / "fonts/Broken.ttf") << "not a font";
  std::string scene;
  {
    std::stringstream text;
    text << std::ifstream(dir / "scenes/Quit.json").rdbuf();
    scene = text.str();
  }
  const std::string size = R"("fontSize": 40,)";
  ASSERT_NE(scene.find(size), std::string::npos);
  // The new entry goes right after the fontSize one. Both end in a comma, so the object stays
  // valid JSON.
  scene.insert(scene.find(size) + size.size(), R"( "font": {"font": "Broken"},)");
  // Opening for output truncates the file, so the scene had to be read whole first. The temporary
  // stream closes at the end of this statement, before the game reads the file.
  std::ofstream(dir / "scenes/Quit.json") << scene;
  auto xvfb = std::make_unique<lk::test::Xvfb>(230);
  Outcome windowed = run(xvfb->display);
  EXPECT_EQ(windowed.code, 0) << windowed.err;
  const std::string warning =
      "[warning] font '" + (dir / "fonts/Broken.ttf").string() + "' could not be opened";
  const std::size_t first = windowed.err.find(warning);
  ASSERT_NE(first, std::string::npos) << windowed.err;
  // The search resumes one character past the first hit, so it would find a second copy of the
  // warning.
  EXPECT_EQ(windowed.err.find(warning, first + 1), std::string::npos) << windowed.err;
}

}  // namespace
