// Content that is broken in ways a hand edit or a damaged file produces: too deep, cyclic, out
// of range, unknown names. Each is a clean ContentError naming the file and the place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content_json.h"
#include "support/probe.h"

namespace lk::test {
namespace {

namespace fs = std::filesystem;

// A throwaway content root on disk, removed with the object. Scene index 0 is S, which a test
// writes itself, and index 1 is T, which loads cleanly and gives a test something to stand on.
// Declare it before the World that reads it, so the folder outlives the engine.
struct Root {
  fs::path dir;
  Root() {
    // The process id keeps test runs side by side apart, and the counter does the same for several
    // roots made by one process.
    static int n = 0;
    dir = fs::temp_directory_path() /
          ("lk-limits-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    write("build.json", R"({"scenes": ["scenes/S.json", "scenes/T.json"]})");
    write("scenes/T.json", R"({"name": "T", "objects": [{"name": "Fine"}]})");
  }
  ~Root() { fs::remove_all(dir); }
  // The path must be relative, since joining an absolute one would drop the root. Parent folders
  // are made on the way, which a template name with a slash needs, and writing the same file again
  // replaces its text.
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel) << text;
  }
  // The objects text is pasted in as it stands, so it must be a whole JSON list, and pointers in
  // the expected messages then begin at /objects.
  std::string scene(const std::string& objects) {
    return R"({"name": "S", "objects": )" + objects + "}";
  }
};

// The first content error of making an engine over the root and starting a scene.
std::string load_error(Root& root, int index = 0) {
  // Two levels of try, because a broken root may throw while the World is made, when there is no
  // engine left to ask, or while the scene starts, when the World still exists and can be checked
  // for leftovers.
  try {
    World w(root.dir.string());
    try {
      w->start(index);
    } catch (const ContentError& e) {
      EXPECT_TRUE(w->objects().empty());  // never a half-loaded scene
      return e.what();
    }
  } catch (const ContentError& e) {
    return e.what();
  }
  // Matches no expected message, so a load that wrongly succeeds fails the caller's comparison.
  return "no error";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(ContentLimits, DeepJsonIsRejectedBeforeAnythingWalksIt) {
  Root root;
  // This piece is 53 characters long, so the first bracket stands at column 54 and opens level 7.
  // Level 129 is then the 123rd bracket, at column 54 + 122 = 176.
  std::string line2 = R"("components": [{"type": "Probe", "fields": {"label": )";
  // The brackets are closed again and the tail shuts all six outer levels, so the text is well
  // formed and its depth is the only thing to refuse.
  root.write("scenes/S.json", "{\"name\": \"S\", \"objects\": [{\"name\": \"A\",\n" + line2 +
                                  repeat("[", 100000) + repeat("]", 100000) + "}}]}]}");
  // Line 1 opens three levels and line 2 three more before the brackets: the message points at
  // the first bracket past the limit.
  std::size_t column = line2.size() + 1 + (kMaxJsonDepth + 1 - 6) - 1;
  std::string file = (root.dir / "scenes/S.json").string();
  EXPECT_EQ(load_error(root),
            file + ":2:" + std::to_string(column) + ": nesting deeper than 128 levels");
}

TEST(ContentLimits, ObjectsNestedThroughTemplatesStopAtTheLimit) {
  Root root;
  // Eight templates of ten levels each, every one instancing the next: 80 levels in all.
  for (int i = 0; i < 8; ++i) {
    // The last template ends in a plain object, so the chain is finite and the depth limit is met,
    // not the cycle check.
    std::string inner =
        i == 7 ? R"({"name": "end"})" : R"({"instance": "p)" + std::to_string(i + 1) + R"("})";
    std::string text = inner;
    // Each wrap adds one object level but two JSON levels, an object and its list. A file reaches
    // only 21 JSON levels, far below 128, so no single file is too deep and the count has to carry
    // on across instances.
    for (int d = 0; d < 10; ++d) text = R"({"name": "n", "children": [)" + text + "]}";
    root.write("prefabs/p" + std::to_string(i) + ".json", text);
  }
  root.write("scenes/S.json", root.scene(R"([{"instance": "p0"}])"));
  std::string msg = load_error(root);
  EXPECT_NE(msg.find("objects nested deeper than 64 levels"), std::string::npos) << msg;
  // The error is placed in the template where the limit was met, not in the scene that started the
  // chain.
  EXPECT_NE(msg.find("prefabs/p"), std::string::npos) << msg;
}

// The chain lists templates only: in the second case the plain object "c" lies between b and a,
// yet does not appear. The first case is a template that instances itself, under a name with a
// folder in it.
TEST(ContentLimits, TemplateCyclesNameTheChain) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> prefabs;
    std::string chain;
  };
  std::vector<Case> cases = {
      {{{"projectiles/arrow1",
         R"({"name": "a", "children": [{"instance": "projectiles/arrow1"}]})"}},
       "projectiles/arrow1 -> projectiles/arrow1"},
      {{{"a", R"({"name": "a", "children": [{"instance": "b"}]})"},
        {"b", R"({"name": "b", "children": [{"name": "c", "children": [{"instance": "a"}]}]})"}},
       "a -> b -> a"},
  };
  for (const Case& c : cases) {
    Root root;
    for (auto& [path, text] : c.prefabs) root.write("prefabs/" + path + ".json", text);
    // The scene instances the first template of the case, so that one must also be the first name
    // in the expected chain.
    root.write("scenes/S.json", root.scene(R"([{"instance": ")" + c.prefabs[0].first + R"("}])"));
    std::string msg = load_error(root);
    EXPECT_NE(msg.find("template cycle: " + c.chain), std::string::npos) << msg;
  }
}

TEST(ContentLimits, CycleMetByTheMenusAsyncLoadKeepsTheCurrentScene) {
  Root root;
  root.write("prefabs/loop.json", R"({"name": "l", "children": [{"instance": "loop"}]})");
  root.write("scenes/S.json", root.scene(R"([{"instance": "loop"}])"));
  World w(root.dir.string());
  // Start on the good scene, so that there is a current scene to keep when the load of S fails.
  w->start(1);
  auto op = w->load_scene_async(0);
  w.frames(3);
  // The failure is reported on the operation; an exception out of the frames would have ended the
  // test before this.
  EXPECT_TRUE(op->failed);
  EXPECT_EQ(w->scene_name(), "T");
  // The name alone would not show that T's objects survived the failed build.
  ASSERT_NE(w.find("Fine"), nullptr);
  // The template stays broken: a second try fails the same way, not half-loaded.
  w->load_scene(0);
  w.frames(2);
  EXPECT_EQ(w->scene_name(), "T");
}

struct RangeCase {
  const char* objects;
  const char* message;  // after "<file>:"
};

class ContentRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ContentRanges, OutOfRangeAndUnknownValuesAreErrors) {
  Root root;
  root.write("scenes/S.json", root.scene(GetParam().objects));
  // Compares the whole message, so the file, the pointer and the echoed value are all pinned.
  EXPECT_EQ(load_error(root), (root.dir / "scenes/S.json").string() + ":" + GetParam().message);
}

// Several values would slip through a careless narrowing: 4294967304 is 2^32 + 8 and would pass as
// layer 8, and 18446744073709551615 is 2^64 - 1 and would become -1. 3.5e38 fits a double but is
// just past the largest float, about 3.4e38. A wrong value is reported at its field, an unknown
// key at the key itself.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentRanges,
    ::testing::Values(
        RangeCase{
            R"([{"name": "A", "components": [{"type": "CircleCollider2D", "fields": {"radius": 1e39}}]}])",
            "/objects/0/components/0/fields/radius: expected a number within float range, got "
            "1e+39"},
        RangeCase{R"([{"name": "A", "position": [1, 3.5e38, 0]}])",
                  "/objects/0/position: expected a vector of numbers within float range, got "
                  "[1,3.5e+38,0]"},
        RangeCase{
            R"([{"name": "A", "components": [{"type": "Image", "fields": {"color": [1, 1, 1e300, 1]}}]}])",
            "/objects/0/components/0/fields/color: expected a colour [r, g, b, a], got "
            "[1,1,1e+300,1]"},
        RangeCase{
            R"([{"name": "A", "components": [{"type": "Probe", "fields": {"count": 18446744073709551615}}]}])",
            "/objects/0/components/0/fields/count: expected a 32-bit integer, got "
            "18446744073709551615"},
        RangeCase{R"([{"name": "A", "layer": 4294967304}])",
                  "/objects/0/layer: expected an integer layer 0..31, got 4294967304"},
        RangeCase{
            R"([{"name": "A", "components": [{"type": "Rigidbody2D", "fields": {"bodyType": "Floating"}}]}])",
            "/objects/0/components/0/fields/bodyType: expected one of \"Static\", \"Kinematic\", "
            "\"Dynamic\", got \"Floating\""},
        RangeCase{
            R"([{"name": "A", "components": [{"type": "Canvas", "fields": {"renderMode": "Screen"}}]}])",
            "/objects/0/components/0/fields/renderMode: expected one of \"Overlay\", \"World\", "
            "got \"Screen\""},
        RangeCase{
            R"([{"name": "A", "components": [{"type": "Text", "fields": {"alignment": "Middle"}}]}])",
            "/objects/0/components/0/fields/alignment: expected one of \"Left\", \"Center\", "
            "\"Right\", got \"Middle\""},
        RangeCase{
            R"([{"name": "A", "components": [{"type": "Probe", "fields": {"other": {"object": "A", "hint": 1}}}]}])",
            "/objects/0/components/0/fields/other/hint: unknown key \"hint\""},
        RangeCase{
            R"([{"name": "A", "components": [{"type": "Probe", "fields": {"peer": {"object": "A", "component": "Probe", "x": 0}}}]}])",
            "/objects/0/components/0/fields/peer/x: unknown key \"x\""},
        RangeCase{
            R"([{"name": "A", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"sprite": "a", "size": 2}}}]}])",
            "/objects/0/components/0/fields/sprite/size: unknown key \"size\""},
        RangeCase{
            R"([{"name": "A", "components": [{"type": "AudioSource", "fields": {"outputAudioMixerGroup": {"mixer": "main", "group": "sfx"}}}]}])",
            "/objects/0/components/0/fields/outputAudioMixerGroup/group: unknown key \"group\""}));

TEST(ContentLimits, HugeNumbersAnywhereAreAClearError) {
  Root root;
  root.write("scenes/S.json",
             "{\"name\": \"S\",\n \"objects\": [{\"name\": \"A\", \"zzz\": 1e999}]}");
  EXPECT_EQ(load_error(root),
            (root.dir / "scenes/S.json").string() + ":2:35: number out of range: 1e999");
}

// A number overflows a double through its exponent or, without one, through 309 digits or more
// before its point; underflow and long fractions are fine.
TEST(ContentLimits, NumbersOutOfADoublesRangeWithOrWithoutAnExponent) {
  // 309 nines are about 1e309, past the largest double of about 1.8e308; 308 nines are about 1e308
  // and still fit.
  const std::string nines(309, '9'), fine_digits(308, '9'), zeros(400, '0');
  struct Case {
    std::string number;
    bool refused;
  };
  const Case cases[] = {{"1e999", true},
                        {"-1E400", true},
                        {"1.8e+308", true},
                        {nines, true},
                        {"-" + nines + ".5", true},
                        {"1.7e308", false},
                        {fine_digits, false},
                        {"-" + fine_digits, false},
                        {"0." + zeros + "1", false},
                        {"1e-999", false},
                        {"12.5", false}};
  for (const Case& c : cases) {
    // The text before the number is ten characters long, hence column 11 in every message. A sign
    // counts as part of the number.
    const std::string text = "{\"a\": [1, " + c.number + "]}";
    std::string error;
    try {
      parse_content_json(text, "f.json");
    } catch (const ContentError& e) {
      error = e.what();
    }
    // An accepted number leaves the error empty. A refused one is quoted in full as it was
    // written, even at over 300 digits; only the trace is cut.
    EXPECT_EQ(error, c.refused ? "f.json:1:11: number out of range: " + c.number : "")
        << c.number.substr(0, 20);
  }
}

TEST(ContentLimits, UnknownTopKeysOfBuildAndPhysicsFiles) {
  {
    Root root;
    // T is a sound scene, so the stray key is the only thing that can fail.
    root.write("build.json", R"({"scenes": ["scenes/T.json"], "scene": []})");
    EXPECT_EQ(load_error(root),
              (root.dir / "build.json").string() + ":/scene: unknown key \"scene\"");
  }
  // The first text has an unknown key and the second a layer beyond 31. Both pointers start with
  // "/ignore", since "/ignored" does as well, so one search serves for both.
  for (const char* text : {R"({"ignore": [], "ignored": []})", R"({"ignore": [[8, 40]]})"}) {
    Root root;
    root.write("physics.json", text);
    root.write("scenes/S.json", root.scene("[]"));
    std::string msg = load_error(root);
    EXPECT_NE(msg.find((root.dir / "physics.json").string() + ":/ignore"), std::string::npos)
        << msg;
  }
}

// A reference names a file under its own folder of the content root: one that climbs out of
// it is refused, a missing one is named where it is referred to, and a huge name is cut.
TEST(ContentLimits, ReferencesStayInsideTheRootAndAreNamedWhereTheyAre) {
  // A name this long is cut in the message to 77 characters and three dots, 80 in all.
  const std::string huge(100000, 'x');
  struct Case {
    std::string objects;
    std::string message;  // after "<scene file>:"
  };
  // A path that climbs out and an absolute one get the same refusal, which speaks of leaving the
  // root and not of a missing file. The kinds of reference differ because each one is resolved
  // under its own folder.
  const std::vector<Case> cases = {
      {R"([{"instance": "../../../../x/outside"}])",
       R"(/objects/0/instance: "../../../../x/outside" leaves the content root)"},
      {R"([{"name": "A", "components": [{"type": "TouchControl", "fields": {"effect": {"prefab": "../../../../x/outside"}}}]}])",
       R"(/objects/0/components/0/fields/effect: "../../../../x/outside" leaves the content root)"},
      {R"([{"name": "A", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"sprite": "/etc/x"}}}]}])",
       R"(/objects/0/components/0/fields/sprite: "/etc/x" leaves the content root)"},
      {R"([{"name": "A", "components": [{"type": "Animator", "fields": {"controller": {"controller": "../../c"}}}]}])",
       R"(/objects/0/components/0/fields/controller: "../../c" leaves the content root)"},
      {R"([{"instance": "ghost"}])", R"(/objects/0/instance: no template named "ghost")"},
      {R"([{"name": "A", "components": [{"type": "TouchControl", "fields": {"effect": {"prefab": "ghost"}}}]}])",
       R"(/objects/0/components/0/fields/effect: no template named "ghost")"},
      {R"([{"name": "A", "components": [{"type": "Animator", "fields": {"controller": {"controller": "ghost"}}}]}])",
       R"(/objects/0/components/0/fields/controller: no controller named "ghost")"},
      {R"([{"instance": ")" + huge + R"("}])",
       "/objects/0/instance: no template named \"" + std::string(77, 'x') + "...\""},
  };
  for (const Case& c : cases) {
    // Cut, so that the huge name does not flood the output of a failure.
    SCOPED_TRACE(c.objects.substr(0, 200));
    Root root;
    root.write("scenes/S.json", root.scene(c.objects));
    EXPECT_EQ(load_error(root), (root.dir / "scenes/S.json").string() + ":" + c.message);
  }
}

TEST(ContentLimits, SceneListEntriesStayInsideTheRootAndAMissingOneIsNamedThere) {
  Root root;
  root.write("build.json", R"({"scenes": ["scenes/T.json", "../outside/S.json"]})");
  // Scene 0 is the good T, so the entry is refused although it is not the scene being started.
  EXPECT_EQ(load_error(root), (root.dir / "build.json").string() +
                                  R"(:/scenes/1: "../outside/S.json" leaves the content root)");
  root.write("build.json", R"({"scenes": ["scenes/T.json", "scenes/Gone.json"]})");
  // Index 1 asks for the missing entry itself. Each call makes a new World, so the rewritten list
  // is read afresh.
  EXPECT_EQ(load_error(root, 1),
            (root.dir / "build.json").string() + R"(:/scenes/1: no file "scenes/Gone.json")");
}

}  // namespace
}  // namespace lk::test
