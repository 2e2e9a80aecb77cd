// A file read through a buffer of its own gives the bytes the file holds, wherever the reads
// and seeks fall: inside the buffer, across its end, longer than it, at and past the file's end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/buffered_file.h"

namespace lk::sdl {
namespace {

namespace fs = std::filesystem;

// Writes a patterned file for each test and compares what the buffered SDL_RWops returns with the
// same bytes kept in memory. One handle goes through the read steps in order, so each starts from
// the position the last one left. The extra 123 bytes leave a tail after five full buffers.
constexpr int kFileBytes = 5 * kFileBufferBytes + 123;

class BufferedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path = fs::temp_directory_path() / ("lk-buffered-" + std::to_string(::getpid()) + ".bin");
    // The i / 7 term breaks the 256-byte repeat that i * 131 alone would have, which helps bytes
    // from the wrong place show.
    for (int i = 0; i < kFileBytes; ++i)
      bytes.push_back(static_cast<char>((i * 131 + i / 7) % 256));
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test opens it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), kFileBytes);
  }
  void TearDown() override { fs::remove(path); }

  fs::path path;
  std::vector<char> bytes;
};

struct Step {
  const char* name;
  Sint64 offset;
  int whence;
  std::size_t size, count;
  std::size_t read;  // whole objects read
};

TEST_F(BufferedFile, ReadsGiveTheFilesBytesWhereverTheyFall) {
  const Step steps[] = {
      {"small, from the start", 0, RW_SEEK_SET, 1, 10, 10},
      {"on from there", 0, RW_SEEK_CUR, 4, 3, 3},
      {"across the buffer's end", kFileBufferBytes - 5, RW_SEEK_SET, 1, 20, 20},
      {"back before the buffer", 100, RW_SEEK_SET, 2, 50, 50},
      {"longer than the buffer", 1000, RW_SEEK_SET, 1, 3 * kFileBufferBytes, 3 * kFileBufferBytes},
      {"the last bytes", -7, RW_SEEK_END, 1, 7, 7},
      {"past the end", -3, RW_SEEK_END, 1, 10, 3},
      {"objects cut by the end", -10, RW_SEEK_END, 4, 5, 2},
      {"at the end", 0, RW_SEEK_END, 1, 5, 0},
  };
  SDL_RWops* rw = open_buffered_file(path.string());
  ASSERT_NE(rw, nullptr) << SDL_GetError();
  EXPECT_EQ(SDL_RWsize(rw), kFileBytes);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Sint64 at = SDL_RWseek(rw, s.offset, s.whence);
    ASSERT_GE(at, 0);
    EXPECT_EQ(SDL_RWtell(rw), at);
    std::vector<char> got(s.size * s.count, '\0');
    ASSERT_EQ(SDL_RWread(rw, got.data(), s.size, s.count), s.read);
    // With 10 bytes left and five objects of 4 asked for, the read reports 2 objects, yet all 10
    // bytes must arrive and the position must move by 10, not 8.
    std::size_t n = std::min<std::size_t>(got.size(), static_cast<std::size_t>(kFileBytes - at));
    EXPECT_TRUE(
        std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n), bytes.begin() + at));
    EXPECT_EQ(SDL_RWtell(rw), at + static_cast<Sint64>(n));
  }
  EXPECT_LT(SDL_RWseek(rw, -1, RW_SEEK_SET), 0);
  EXPECT_EQ(SDL_RWwrite(rw, "x", 1, 1), 0u);
  EXPECT_EQ(SDL_RWclose(rw), 0);
}

TEST_F(BufferedFile, AMissingFileFailsAsSDLsOwnOpeningDoes) {
  const std::string missing = (path.string() + ".missing");
  EXPECT_EQ(open_buffered_file(missing), nullptr);
  // Copied, since SDL_GetError returns SDL's own buffer, which the next failure overwrites.
  const std::string ours = SDL_GetError();
  EXPECT_EQ(SDL_RWFromFile(missing.c_str(), "rb"), nullptr);
  EXPECT_EQ(ours, SDL_GetError());
}

}  // namespace
}  // namespace lk::sdl
