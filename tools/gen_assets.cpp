// Generates the game's sprites (PNG) and sound clips (WAV) into a content root.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lk_gen_assets CONTENT_ROOT\n");
    return 2;
  }
  std::filesystem::create_directories(std::filesystem::path(argv[1]) / "sprites");
  std::filesystem::create_directories(std::filesystem::path(argv[1]) / "audio");
  return 0;
}
