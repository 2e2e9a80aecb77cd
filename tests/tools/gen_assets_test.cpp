// The art and sound generator, through its built binary: catalogue, formats, skip, determinism.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lk {
namespace {

namespace fs = std::filesystem;

// The generator sits beside the content root it fills in the build tree.
fs::path generator() {
  // The environment variable wins over the path built in at compile time.
  if (const char* env = std::getenv("LK_GEN_ASSETS_BIN")) return env;
#ifdef LK_DEFAULT_ASSETS
  return fs::path(LK_DEFAULT_ASSETS).parent_path() / "lk_gen_assets";
#else
  // With neither source the path is empty, which the fixture takes as a reason to skip.
  return {};
#endif
}

int run(const fs::path& root) {
  // The quotes keep a path with spaces in one piece, and the output is dropped because only the
  // exit code is used.
  const std::string cmd =
      std::string("'") + generator().string() + "' '" + root.string() + "' >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  // A run ended by a signal gives -1, which cannot be mistaken for an exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string, so the size checks in the tests report it
// before any header field is read.
std::string bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 00 80 gives 128. Without the
// unsigned cast a byte of 0x80 or more could be sign-extended and fill the higher bits. The caller
// makes sure that at + 4 lies within the string.
uint32_t be32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

// Reads n bytes, at most 4, lowest first, as WAV stores them. The loop starts at the last byte, so
// 22 56 becomes 0x5622, which is 22050.
uint32_t le(const std::string& s, size_t at, size_t n) {
  uint32_t v = 0;
  for (size_t i = n; i-- > 0;) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

// The generator runs once for the whole suite and the tests share its output, so a test that
// changes the root must leave it complete for the others.
class GenAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Returning here leaves root_ empty, the mark by which SetUp skips and TearDownTestSuite has
    // nothing to delete.
    if (generator().empty() || !fs::exists(generator())) return;
    // The process id keeps test processes running side by side out of each other's output;
    // anything left under the same name is cleared first.
    root_ = fs::temp_directory_path() / ("lk-gen-test-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    code_ = run(root_);
  }
  static void TearDownTestSuite() {
    if (!root_.empty()) fs::remove_all(root_);
  }
  void SetUp() override {
    if (root_.empty()) GTEST_SKIP() << "lk_gen_assets not built at " << generator();
    // A failed generator run stops each test here, before it reports a long list of missing files.
    ASSERT_EQ(code_, 0);
  }
  static fs::path root_;
  static int code_;
};
fs::path GenAssets::root_;
// Starts as a failure, so only a real run can make it 0.
int GenAssets::code_ = -1;

struct SpriteCase {
  const char* name;
  uint32_t w, h;
};

TEST_F(GenAssets, SpritesArePngsOfTheCatalogueSizes) {
  const SpriteCase cases[] = {
      {"units/archer1_idle_0", 128, 128},
      {"units/assasin4_death_0", 128, 128},
      {"units/commander2_walk_1", 144, 144},
      {"units/fairy3_attack_0", 96, 96},
      {"units/totem4_attack_1", 128, 128},
      {"enemies/grunt_walk_0", 128, 128},
      {"enemies/brute_attack_1", 160, 160},
      {"enemies/ogre_death_0", 160, 160},
      {"enemies/caster5_idle_0", 128, 128},
      {"towers/tower1", 240, 480},
      {"towers/tower10", 240, 480},
      {"projectiles/arrow3", 64, 16},
      {"projectiles/enemy_arrow1", 64, 16},
      {"projectiles/fire2", 48, 48},
      {"projectiles/fairy1", 32, 32},
      {"projectiles/mage2", 40, 40},
      {"projectiles/spell4", 40, 40},
      {"projectiles/tornado", 64, 96},
      {"projectiles/bomb", 48, 48},
      {"effects/explosion_3", 128, 128},
      {"effects/touch", 96, 96},
      {"effects/heal", 64, 64},
      {"world/lane", 2048, 1080},
      {"world/ground", 256, 64},
      {"world/menu_bg", 1280, 720},
      {"ui/white", 8, 8},
      {"ui/button_disabled", 256, 96},
      {"ui/slider_knob", 48, 48},
      {"ui/bar_fill", 128, 24},
      {"ui/level_locked", 128, 128},
      {"ui/king9", 160, 160},
      {"ui/king_mark", 160, 160},
      {"ui/icon_assasin", 96, 96},
      {"ui/icon_tower", 96, 96},
      {"ui/logo", 512, 160},
      {"ui/ad", 64, 64},
  };
  for (const SpriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = bytes(root_ / "sprites" / (std::string(c.name) + ".png"));
    // The first 24 bytes hold all that is read below: the 8-byte signature, the chunk's length and
    // type, then width at 16 and height at 20.
    ASSERT_GE(png.size(), 24u);
    // The signature's first byte is not a letter, so the comparison starts at the second.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(png, 16), c.w);
    EXPECT_EQ(be32(png, 20), c.h);
  }
}

// The page's icons sit beside sprites/, not in it: the game never draws them.
TEST_F(GenAssets, AppIconsAreSquarePngsOfTheSizesBrowsersAskFor) {
  const SpriteCase cases[] = {
      {"icon-192", 192, 192}, {"icon-512", 512, 512}, {"icon-maskable-512", 512, 512}};
  for (const SpriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = bytes(root_ / "icons" / (std::string(c.name) + ".png"));
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(be32(png, 16), c.w);
    EXPECT_EQ(be32(png, 20), c.h);
  }
}

TEST_F(GenAssets, EveryAnimatedKindHasEveryFrame) {
  const char* frames[] = {"idle_0", "walk_0", "walk_1", "attack_0", "attack_1", "death_0"};
  std::vector<std::string> bases;
  for (const char* kind : {"archer", "warrior", "assasin", "commander", "mage", "fairy", "totem"})
    for (int level = 1; level <= 4; ++level)
      bases.push_back("units/" + std::string(kind) + std::to_string(level));
  for (const char* kind : {"grunt", "brute", "knight", "ogre", "archer", "caster1", "caster2",
                           "caster3", "caster4", "caster5"})
    bases.push_back(std::string("enemies/") + kind);
  // 7 unit kinds at 4 levels and 10 enemies make 38 bases; with 6 frames each that is 228 files.
  // EXPECT lets one run list every missing one.
  for (const std::string& base : bases)
    for (const char* f : frames)
      EXPECT_TRUE(fs::exists(root_ / "sprites" / (base + "_" + f + ".png"))) << base << f;
}

TEST_F(GenAssets, ClipsArePcm16MonoAt22050) {
  const char* clips[] = {"SCIFIBUTTON", "PURCHASE",    "ArrowRelease", "WarriorAttack",
                         "Commander",   "EnemyAttack", "Bomb",         "Coin",
                         "Win",         "Lose",        "music_menu",   "music_battle"};
  for (const char* name : clips) {
    SCOPED_TRACE(name);
    const std::string wav = bytes(root_ / "audio" / (std::string(name) + ".wav"));
    // 44 bytes is the length of a plain WAV header, with the data size as its last field at 40.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(wav, 20, 2), 1u);      // PCM
    EXPECT_EQ(le(wav, 22, 2), 1u);      // mono
    EXPECT_EQ(le(wav, 24, 4), 22050u);  // rate
    EXPECT_EQ(le(wav, 34, 2), 16u);     // bits
    // The data must run to the end of the file, with no further chunk behind it.
    EXPECT_EQ(le(wav, 40, 4), wav.size() - 44);
    EXPECT_GT(le(wav, 40, 4), 1000u) << "silent or empty clip";
  }
  for (const char* music : {"music_menu", "music_battle"}) {
    const auto size = fs::file_size(root_ / "audio" / (std::string(music) + ".wav"));
    // At 44100 bytes a second the upper limit is about 9.3 s of sound, and the lower one below is
    // 6 s.
    EXPECT_LT(size, 400u * 1024);
    EXPECT_GT(size, 6u * 22050 * 2) << music << " should be a loop of several seconds";
  }
}

TEST_F(GenAssets, FontsAreCopiedWhenInstalled) {
  for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    const fs::path src = fs::path("/usr/share/fonts/truetype/dejavu") / font;
    // A machine without the font has nothing to copy, so that font is passed over rather than
    // failed.
    if (!fs::exists(src)) continue;
    EXPECT_EQ(fs::file_size(root_ / "fonts" / font), fs::file_size(src)) << font;
  }
}

TEST_F(GenAssets, SecondRunSkipsAndFreshRunIsIdentical) {
  const fs::path probe = root_ / "sprites/units/warrior3_attack_1.png";
  // The write time is taken before the second run; a rewrite with the same bytes would show only
  // here.
  const auto stamp = fs::last_write_time(probe);
  ASSERT_EQ(run(root_), 0);
  EXPECT_EQ(fs::last_write_time(probe), stamp) << "an up-to-date root was regenerated";

  // A missing file is filled in even when the stamp matches.
  fs::remove(probe);
  ASSERT_EQ(run(root_), 0);
  EXPECT_TRUE(fs::exists(probe));

  // A sibling of root_, not a folder inside it, so the walk below does not meet it; the suite's
  // clean-up does not cover it either, hence the removal at the end.
  const fs::path other = root_.string() + "-again";
  fs::remove_all(other);
  ASSERT_EQ(run(other), 0);
  size_t compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(root_)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), root_);
    // A file absent from the fresh root reads as empty and so differs from any that has content.
    // The probe takes part too, which compares a filled-in file with one from a full run.
    EXPECT_EQ(bytes(e.path()), bytes(other / rel)) << rel;
    ++compared;
  }
  // Guards against a walk that found few files and so compared almost nothing.
  EXPECT_GT(compared, 300u);
  fs::remove_all(other);
}

TEST_F(GenAssets, RejectsAMissingArgument) {
  // The command is built here because run() always passes a root.
  const std::string cmd = std::string("'") + generator().string() + "' >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  // Exactly 2 is required, so a crash (-1) or a shell that cannot find the program (127) does not
  // count as a rejection.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
}

}  // namespace
}  // namespace lk
