// Content files: every error names the file, the JSON pointer and what was expected.
#include "platform/content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/ui.h"
#include "support/probe.h"

namespace lk::test {
namespace {

namespace fs = std::filesystem;

// A content directory for one test, with a single scene listed that the test writes itself. The
// process id and a count shared by all instances keep the directories apart. Declare it before the
// World that reads it, so that the World is destroyed first.
struct TempRoot {
  fs::path dir;
  TempRoot() {
    dir = fs::temp_directory_path() /
          ("lk-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    write("build.json", R"({"scenes": ["scenes/S.json"]})");
  }
  ~TempRoot() { fs::remove_all(dir); }
  static int& counter() {
    static int c = 0;
    return c;
  }
  // Creates no directories. Only the root, scenes and prefabs exist, and a stream opened anywhere
  // else would fail silently and leave the file missing.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

struct BadCase {
  const char* scene_objects;  // the "objects" list of scene S
  const char* message;        // expected suffix after "<file>:"
};

class ContentErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(ContentErrors, NamesFilePointerAndExpectation) {
  TempRoot root;
  root.write("scenes/S.json",
             std::string(R"({"name": "S", "objects": )") + GetParam().scene_objects + "}");
  // Written for every case, though only the one with "set" instances it. That error must still
  // point into the scene file, because the bad override is there and not in the prefab.
  root.write("prefabs/p.json", R"({"name": "P", "components": [{"type": "Probe"}]})");
  World w(root.dir.string());
  try {
    w->start(0);
    // FAIL returns from the test, so the check after the handler is reached only when an error was
    // caught.
    FAIL() << "no error";
  } catch (const ContentError& e) {
    std::string msg = e.what();
    std::string file = (root.dir / "scenes/S.json").string();
    EXPECT_EQ(msg, file + ":" + GetParam().message);
  }
  EXPECT_TRUE(w->objects().empty());  // never a half-loaded scene
}

// Each scene has one fault, so there is one right message. In the button cases the Probe is listed
// after the Button that targets it, and the expected errors concern the call and its argument, so
// the target must resolve whatever the component order. JSON true does not pass as an integer.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentErrors,
    ::testing::Values(
        BadCase{R"([{"name": "A", "components": [{"type": "Nope"}]}])",
                R"(/objects/0/components/0/type: a known component type, got "Nope")"},
        BadCase{
            R"([{"name": "A", "components": [{"type": "Probe", "fields": {"count": "fast"}}]}])",
            R"(/objects/0/components/0/fields/count: expected an integer, got "fast")"},
        BadCase{R"([{"name": "A", "components": [{"type": "Probe", "fields": {"speed": 1}}]}])",
                R"(/objects/0/components/0/fields/speed: Probe has no field "speed")"},
        BadCase{R"([{"name": "A", "colour": 1}])", R"(/objects/0/colour: unknown key "colour")"},
        BadCase{
            R"([{"name": "A", "components": [{"type": "Probe", "fields": {"other": {"object": "Z"}}}]}])",
            R"(/objects/0/components/0/fields/other: no object at path "Z")"},
        BadCase{
            R"([{"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"object": "A", "component": "Probe"}, "call": "Fly"}]}}, {"type": "Probe"}]}])",
            R"(/objects/0/components/0/fields/onClick/0/call: Probe has no operation "Fly")"},
        BadCase{
            R"([{"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": {"object": "A", "component": "Probe"}, "call": "Add", "arg": "x"}]}}, {"type": "Probe"}]}])",
            R"(/objects/0/components/0/fields/onClick/0/arg: expected an integer, got "x")"},
        BadCase{R"([{"instance": "p", "set": {"Probe": {"count": true}}}])",
                R"(/objects/0/set/Probe/count: expected an integer, got true)"},
        BadCase{
            R"([{"name": "A", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"sprite": "no/such"}}}]}])",
            R"(/objects/0/components/0/fields/sprite: no sprite named "no/such")"},
        BadCase{R"([{"name": "A", "layer": 40}])",
                R"(/objects/0/layer: expected an integer layer 0..31, got 40)"}));

// A clip is named without its kind and is a WAV file (the page's content root carries its own,
// smaller WAVs under the same names); a file of another kind is not taken for it.
struct ClipCase {
  std::vector<const char*> files;  // under audio/
  const char* found;               // the file the clip "beep" resolves to, "" for none
};

class ClipFiles : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipFiles, AClipIsItsWav) {
  TempRoot root;
  fs::create_directories(root.dir / "audio");
  for (const char* f : GetParam().files) root.write(std::string("audio/") + f, "sound");
  World w(root.dir.string());
  const ClipAsset* clip = w->content().clip("beep");
  if (std::string(GetParam().found).empty()) {
    EXPECT_EQ(clip, nullptr);
    return;
  }
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "beep");
  EXPECT_EQ(clip->path, (root.dir / "audio" / GetParam().found).string());
}

INSTANTIATE_TEST_SUITE_P(Table, ClipFiles,
                         ::testing::Values(ClipCase{{"beep.wav"}, "beep.wav"},
                                           ClipCase{{"beep.ogg"}, ""},
                                           ClipCase{{"beep.wav", "beep.ogg"}, "beep.wav"},
                                           ClipCase{{"beep.mp3", "other.ogg"}, ""}));

// A file is looked for under the content root, spelled as the root joins it (with or without a
// closing slash), then under the game's own root, which may be the root itself.
TEST(Content, FilesUnderTheRootThenTheGamesOwn) {
  TempRoot root;
  fs::create_directories(root.dir / "audio");
  root.write("audio/beep.wav", "sound");
  const std::string game = LK_DEFAULT_ASSETS;
  struct Case {
    std::string root, clip, found;  // found: "" when none
  };
  const Case cases[] = {
      {root.dir.string(), "beep", (root.dir / "audio/beep.wav").string()},
      {root.dir.string() + "/", "beep",
       (fs::path(root.dir.string() + "/") / "audio/beep.wav").string()},
      {root.dir.string(), "Coin", (fs::path(game) / "audio/Coin.wav").string()},
      {game, "Coin", (fs::path(game) / "audio/Coin.wav").string()},
      {game, "beep", ""},
      {root.dir.string(), "nothing", ""},
  };
  for (const Case& c : cases) {
    World w(c.root);
    const ClipAsset* clip = w->content().clip(c.clip);
    EXPECT_EQ(clip ? clip->path : "", c.found) << c.root << " " << c.clip;
  }
}

TEST(Content, MissingAndMalformedFiles) {
  TempRoot root;
  root.write("scenes/S.json", "{ not json");
  World w(root.dir.string());
  try {
    w->start(0);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("S.json:1:4: invalid JSON"), std::string::npos)
        << e.what();
  }
  root.write("scenes/S.json", R"({"name": "S", "objects": [{"instance": "ghost"}]})");
  try {
    w->start(0);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("S.json:/objects/0/instance: no template named \"ghost\""),
              std::string::npos)
        << e.what();
  }
}

TEST(Content, BindingsCallOperationsWithTheirArguments) {
  TempRoot root;
  // The middle binding names no component, so its call goes to the object itself. P is listed
  // after the canvas, so a binding must be able to target an object that comes later in the scene.
  root.write("scenes/S.json", R"({"name": "S", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Btn", "components": [
        {"type": "RectTransform", "fields": {"size": [200, 100]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [
          {"target": {"object": "P", "component": "Probe"}, "call": "Add", "arg": 3},
          {"target": {"object": "Canvas/Btn"}, "call": "SetActive", "arg": false},
          {"target": {"object": "P", "component": "Probe"}, "call": "Add", "arg": 4}]}}]}]},
    {"name": "P", "components": [{"type": "Probe"}]}]})");
  World w(root.dir.string());
  w->start(0);
  Vec2 centre;
  // Checks the layout before the click, so that a misplaced button shows up here and not as a
  // binding that never ran.
  ASSERT_TRUE(w->ui().screen_center(*w.find("Canvas/Btn"), centre));
  EXPECT_EQ(centre, (Vec2{640, 360}));
  w->input().add_event({2, ScriptEvent::Kind::Click, "", "Canvas/Btn", {}, 0});
  w.frames(2);
  // Every binding ran, even after an earlier one hid the button.
  EXPECT_EQ(w.find("P")->get_component<Probe>()->count, 7);
  // The count of 7 needs both Add calls, 3 + 4; stopping once the button was hidden would leave 3.
  // This line shows that the call between them took effect too.
  EXPECT_FALSE(w.find("Canvas/Btn")->active_self());
}

// A background load reads its templates ahead, off the main thread: the build takes them as read
// then, and a broken one is reported exactly as a build reading it itself reports it.
TEST(ContentReadAhead, TheBuildTakesTheTemplatesReadAheadAndABrokenOneReadsAsBefore) {
  // What the build of scene S makes of template p (its label, or its error with the root cut
  // out), read ahead or not, after p's file is changed on disk or not.
  auto built = [](const char* prefab, bool ahead, const char* changed) {
    TempRoot root;
    root.write("scenes/S.json", R"({"name": "S", "objects": [{"instance": "p"}]})");
    root.write("prefabs/p.json", prefab);
    World w(root.dir.string());
    auto data = w->content().read_scene(0);
    if (ahead) w->content().read_ahead(*data);
    if (changed) root.write("prefabs/p.json", changed);
    try {
      std::vector<GameObject*> roots = w->content().build_scene(*data);
      return roots.at(0)->get_component<Probe>()->label;
    } catch (const ContentError& e) {
      std::string m = e.what();
      return m.replace(0, root.dir.string().size(), "ROOT");
    }
  };
  auto probe = [](const std::string& fields) {
    return R"({"name": "P", "components": [{"type": "Probe", "fields": )" + fields + "}]}";
  };
  const std::string good = probe(R"({"label": "as read ahead"})");
  const std::string changed = probe(R"({"label": "changed on disk"})");
  EXPECT_EQ(built(good.c_str(), true, changed.c_str()), "as read ahead");
  EXPECT_EQ(built(good.c_str(), false, changed.c_str()), "changed on disk");
  const std::string broken = probe(R"({"count": "many"})");
  const std::string error = built(broken.c_str(), false, nullptr);
  EXPECT_EQ(built(broken.c_str(), true, nullptr), error);
  EXPECT_EQ(error.rfind("ROOT/prefabs/p.json:", 0), 0u) << error;
  for (const char* unreadable : {"{not json", ""})
    EXPECT_EQ(built(unreadable, true, nullptr), built(unreadable, false, nullptr)) << unreadable;
}

}  // namespace
}  // namespace lk::test
