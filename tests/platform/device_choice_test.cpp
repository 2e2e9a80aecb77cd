/*
 * Checks the start-up choices of video driver, renderer and sound driver as functions of plain
 * facts. Each test passes in driver lists, flags or name strings and compares the answer, so the
 * outcomes don't depend on the display, GPU or sound setup of the machine running them. The tests
 * share only a constant list of Linux video drivers and can run in any order.
 */
#include "platform/device_choice.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

const std::vector<std::string> kLinuxDrivers = {"x11",       "wayland", "KMSDRM",
                                                "offscreen", "dummy",   "evdev"};

// A window needs both a driver that can show one and, where the platform has display variables, at
// least one of them set. A driver asked for by name overrides this: "offscreen" passes with
// neither variable set.
TEST(DeviceChoice, WindowOnlyWhereAPersonCanSeeIt) {
  struct Case {
    const char* what;
    DisplayFacts facts;
    bool window;
  } cases[] = {
      {"X11", {"", true, true, false, kLinuxDrivers}, true},
      {"Wayland", {"", true, false, true, kLinuxDrivers}, true},
      {"no display variables", {"", true, false, false, kLinuxDrivers}, false},
      {"only offscreen and dummy drivers", {"", true, true, false, {"offscreen", "dummy"}}, false},
      {"no drivers at all", {"", false, false, false, {}}, false},
      {"a platform without display variables", {"", false, false, false, {"windows"}}, true},
      {"offscreen asked for by name", {"offscreen", true, false, false, kLinuxDrivers}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty reason means a window can open; otherwise the text says why not, and is printed
    // when the check fails.
    EXPECT_EQ(no_display_reason(c.facts).empty(), c.window) << no_display_reason(c.facts);
  }
}

// The answer is a comma-separated list with x11 ahead of wayland. KMSDRM and evdev stay out of it
// even though the list offers them.
TEST(DeviceChoice, TriesOnlyTheDisplaysTheVariablesName) {
  EXPECT_EQ(video_drivers_to_try({"", true, true, false, kLinuxDrivers}), "x11");
  EXPECT_EQ(video_drivers_to_try({"", true, false, true, kLinuxDrivers}), "wayland");
  EXPECT_EQ(video_drivers_to_try({"", true, true, true, kLinuxDrivers}), "x11,wayland");
  // Empty means no list of displays to try: a driver was named, or the platform has no display
  // variables.
  EXPECT_EQ(video_drivers_to_try({"offscreen", true, true, false, kLinuxDrivers}), "");
  EXPECT_EQ(video_drivers_to_try({"", false, false, false, {"windows"}}), "");
}

TEST(DeviceChoice, OffscreenAndDummyDriversShowNoWindow) {
  EXPECT_TRUE(shows_windows("x11"));
  EXPECT_TRUE(shows_windows("wayland"));
  EXPECT_FALSE(shows_windows("offscreen"));
  EXPECT_FALSE(shows_windows("dummy"));
}

// A usable choice by the user wins even without a GPU. One that isn't in the driver list is
// ignored, so "direct3d" with a GPU gives "opengl", the first entry. Software is the fallback only
// if it is listed.
TEST(DeviceChoice, SoftwareRendererWithoutAGpu) {
  const std::vector<std::string> drivers = {"opengl", "opengles2", "software"};
  struct Case {
    const char* what;
    RendererFacts facts;
    const char* chosen;
  } cases[] = {
      {"GPU", {drivers, "", true, false, true}, "opengl"},
      {"no GPU device", {drivers, "", false, false, true}, "software"},
      {"GL forced to software", {drivers, "", true, true, true}, "software"},
      {"offscreen video driver", {drivers, "", true, false, false}, "software"},
      {"user's choice", {drivers, "opengles2", false, false, true}, "opengles2"},
      {"user's choice not built in", {drivers, "direct3d", true, false, true}, "opengl"},
      {"no software renderer", {{"opengl"}, "", false, false, true}, "opengl"},
      {"only software", {{"software"}, "", true, false, true}, "software"},
      {"nothing", {{}, "", true, false, true}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(choose_renderer(c.facts), c.chosen);
  }
}

TEST(DeviceChoice, RecognisesSoftwareRasterisers) {
  for (const char* soft :
       {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Mesa X11 swrast",
        // A browser's WebGL without a GPU.
        "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
        "driver)"})
    EXPECT_TRUE(is_software_gl(soft)) << soft;
  // The AMD string contains "LLVM" too, so that word alone must not mark a renderer as software.
  for (const char* gpu :
       {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2",
        "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)"})
    EXPECT_FALSE(is_software_gl(gpu)) << gpu;
}

TEST(DeviceChoice, SoundDriversThatFailQuietly) {
  const std::vector<std::string> drivers = {"pulseaudio", "alsa", "sndio", "pipewire",
                                            "dsp",        "disk", "dummy"};
  // Results keep the input order, and disk and dummy are left out under either flag.
  EXPECT_EQ(quiet_audio_drivers(drivers, true),
            (std::vector<std::string>{"pulseaudio", "alsa", "sndio", "pipewire", "dsp"}));
  EXPECT_EQ(quiet_audio_drivers(drivers, false),
            (std::vector<std::string>{"pulseaudio", "pipewire"}));
  EXPECT_TRUE(quiet_audio_drivers({"alsa", "dummy"}, false).empty());
}

}  // namespace
}  // namespace lk
