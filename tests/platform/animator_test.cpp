/*
 * Parses animation controllers from JSON text, steps the runtime by chosen frame times and checks
 * the state, normalised time, triggers, shown frame and fired events. An advance takes at most one
 * transition, then moves time and reports the events it passed. Many steps are halves, quarters or
 * eighths of a second, which floats hold exactly, so times can be compared with plain equality.
 * The table at the end feeds in bad controllers and checks that the error names the file, the
 * place in the JSON and what was expected there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim_controller.h"
#include "platform/animator_runtime.h"
#include "platform/content_error.h"

namespace lk {
namespace {

using nlohmann::json;

// The unit controller of the content format, with events added where the tests need them.
const char* kUnit = R"({
  "parameters": { "Attack": "trigger", "IsWalking": "trigger",
                  "IsAlive": { "bool": true }, "meleMultiplier": { "float": 1 } },
  "start": "Idle",
  "states": {
    "Idle":   { "length": 1.0, "loop": true, "frames": ["idle_0"] },
    "Walk":   { "length": 1.0, "loop": true, "frames": ["walk_0", "walk_1", "walk_2", "walk_3"] },
    "Attack": { "length": 1.0, "loop": false, "speed": "meleMultiplier",
                "frames": ["attack_0", "attack_1"], "events": [ { "at": 0.5, "call": "Attack" } ] },
    "Death":  { "length": 0.5, "loop": false, "events": [ { "at": 0, "call": "Die" } ] } },
  "transitions": [
    { "from": "Any", "to": "Death", "bool": "IsAlive", "value": false },
    { "from": "Any", "to": "Attack", "trigger": "Attack", "bool": "IsAlive", "value": true },
    { "from": "Idle", "to": "Walk", "trigger": "IsWalking" },
    { "from": "Attack", "to": "Idle", "atEnd": true } ] })";

// The second argument is the name that error messages start with. The text itself must be
// well-formed JSON, or the JSON library throws before the controller's own checks run.
AnimController parse(const std::string& text) {
  return AnimController::parse(json::parse(text), "anim/t.json");
}

// Advances `frames` frames of dt and returns every call fired, in order.
std::vector<std::string> run(AnimatorRuntime& a, int frames, float dt) {
  std::vector<std::string> calls;
  std::vector<const std::string*> fired;
  for (int i = 0; i < frames; ++i) {
    // Emptied before each advance, so calls from an earlier frame are not copied a second time.
    fired.clear();
    a.advance(dt, fired);
    // Copies the names, so the result does not hang on the strings the runtime points to.
    for (const std::string* s : fired) calls.push_back(*s);
  }
  return calls;
}

using Calls = std::vector<std::string>;

// The runtime takes the controller's address, so unit_ must stay declared before a_: members are
// built in this order and destroyed in reverse.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimController unit_ = parse(kUnit);
  AnimatorRuntime a_{&unit_};
};

// Names become indices at parse time. The value -1 has two meanings: as a transition's source it
// stands for "Any", and as a lookup result it means there is no such state. A result has to be
// known good before it is used as an index, as with the names here.
TEST_F(AnimatorTest, ParsesNamesIntoIndices) {
  ASSERT_EQ(unit_.params.size(), 4u);
  const AnimParam& alive = unit_.params[static_cast<std::size_t>(unit_.param("IsAlive"))];
  EXPECT_EQ(alive.kind, AnimParamKind::Bool);
  // The default is kept as a number, so true reads as 1.
  EXPECT_EQ(alive.default_value, 1);
  EXPECT_EQ(unit_.start, unit_.state("Idle"));
  const AnimStateDef& attack = unit_.states[static_cast<std::size_t>(unit_.state("Attack"))];
  EXPECT_EQ(attack.speed_param, unit_.param("meleMultiplier"));
  ASSERT_EQ(unit_.transitions.size(), 4u);
  EXPECT_EQ(unit_.transitions[0].from, -1);
  EXPECT_FALSE(unit_.transitions[0].bool_value);
  EXPECT_EQ(unit_.transitions[3].from, unit_.state("Attack"));
  EXPECT_TRUE(unit_.transitions[3].at_end);
  EXPECT_EQ(unit_.state("Nope"), -1);
}

TEST_F(AnimatorTest, EventFiresAtItsNormalisedTimeScaledBySpeed) {
  struct Case {
    float speed;
    int frame;  // at dt 1/8 the event at 0.5 of a 1 s state fires in this frame
  };
  // Each frame adds 0.125 times the speed. At speed 1, four frames reach 0.5; at speed 2, two
  // steps of 0.25 do; at speed 0.5 it takes eight steps of 0.0625.
  for (Case c : {Case{1, 4}, Case{2, 2}, Case{0.5f, 8}}) {
    SCOPED_TRACE(c.speed);
    AnimatorRuntime a(&unit_);
    a.set_float("meleMultiplier", c.speed);
    a.set_trigger("Attack");
    // The transition is taken in the first frame, before that frame's time advances.
    EXPECT_EQ(run(a, c.frame - 1, 0.125f), Calls{});
    EXPECT_EQ(a.state_name(), "Attack");
    // Time lands exactly on 0.5 here, so an event fires on reaching its time, not just on passing
    // it.
    EXPECT_EQ(run(a, 1, 0.125f), Calls{"Attack"});
    EXPECT_EQ(a.normalized_time(), 0.5f);
  }
}

// Death lasts half a second, so each frame adds 0.25 and the fourth reaches 1. The other 17 frames
// must leave the time there and must not fire "Die" again, though IsAlive is still false and the
// transition from "Any" still holds.
TEST_F(AnimatorTest, NonLoopingStateClampsAndFiresOnce) {
  a_.set_bool("IsAlive", false);
  EXPECT_EQ(run(a_, 1, 0.125f), Calls{"Die"});  // at 0 fires on the frame it is entered
  EXPECT_EQ(run(a_, 20, 0.125f), Calls{});      // "Any" never re-enters Death
  EXPECT_EQ(a_.state_name(), "Death");
  EXPECT_EQ(a_.normalized_time(), 1.f);
  EXPECT_TRUE(a_.reached_end());
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndWaitsForItsTransition) {
  a_.set_trigger("Attack");
  run(a_, 1, 0.125f);
  EXPECT_EQ(a_.state_name(), "Attack");
  EXPECT_FALSE(a_.trigger_set("Attack"));
  // IsWalking only leads out of Idle: it stays set through the attack.
  a_.set_trigger("IsWalking");
  // The entering frame left the time at 0.125, and seven more eighths make exactly 1. Transitions
  // are judged before time moves, so the atEnd one is not taken until the next frame.
  run(a_, 7, 0.125f);
  EXPECT_EQ(a_.state_name(), "Attack");
  EXPECT_EQ(a_.normalized_time(), 1.f);
  EXPECT_TRUE(a_.trigger_set("IsWalking"));
  run(a_, 1, 0.125f);  // atEnd: back to Idle, which then advances
  EXPECT_EQ(a_.state_name(), "Idle");
  EXPECT_EQ(a_.normalized_time(), 0.125f);
  run(a_, 1, 0.125f);  // one transition per frame: Walk only now
  EXPECT_EQ(a_.state_name(), "Walk");
  EXPECT_FALSE(a_.trigger_set("IsWalking"));
}

// With IsAlive false the Attack transition does not hold, since it also needs IsAlive to be true;
// Death is taken and the trigger stays set. Once IsAlive is true again, "Any" leads out of Death
// as well, and the waiting trigger starts the attack.
TEST_F(AnimatorTest, FirstHoldingTransitionInFileOrderWins) {
  a_.set_trigger("Attack");
  a_.set_bool("IsAlive", false);
  run(a_, 1, 0.125f);
  EXPECT_EQ(a_.state_name(), "Death");
  EXPECT_TRUE(a_.trigger_set("Attack"));  // its transition was not taken
  a_.set_bool("IsAlive", true);
  run(a_, 1, 0.125f);
  EXPECT_EQ(a_.state_name(), "Attack");
}

// A trigger is a stored flag until an advance uses it, so clearing it before the next frame leaves
// nothing to act on.
TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
  a_.set_trigger("Attack");
  a_.reset_trigger("Attack");
  run(a_, 1, 0.125f);
  EXPECT_EQ(a_.state_name(), "Idle");
}

// A frame of no length is skipped whole: even a transition whose condition already holds must
// wait, and its event at time 0 with it. The first frame with a positive length then takes both.
TEST_F(AnimatorTest, ZeroDtDoesNothing) {
  a_.set_bool("IsAlive", false);
  EXPECT_EQ(run(a_, 3, 0.f), Calls{});
  EXPECT_EQ(a_.state_name(), "Idle");
  EXPECT_EQ(a_.normalized_time(), 0.f);
  EXPECT_EQ(run(a_, 1, 0.125f), Calls{"Die"});
}

// A setter with an unknown name or the wrong kind changes nothing, and a getter with an unknown
// name gives false or 0. The values are picked to show: a 0 written into IsAlive would read as
// false and send the unit to Death.
TEST_F(AnimatorTest, UnknownOrMismatchedParameterNamesAreIgnored) {
  a_.set_trigger("Nope");
  a_.set_trigger("IsAlive");             // a bool, not a trigger
  a_.set_bool("meleMultiplier", false);  // a float
  a_.set_float("IsAlive", 0);
  EXPECT_FALSE(a_.trigger_set("Nope"));
  EXPECT_TRUE(a_.get_bool("IsAlive"));
  EXPECT_EQ(a_.get_float("meleMultiplier"), 1.f);
  EXPECT_EQ(a_.get_float("Nope"), 0.f);
  run(a_, 2, 0.125f);
  EXPECT_EQ(a_.state_name(), "Idle");
}

// Four frames over one second give each a quarter. The first advance enters Walk and already moves
// to 0.25, so walk_1 is the first one seen; the fourth reaches 1, wraps to 0 and shows walk_0.
TEST_F(AnimatorTest, FramesAreShownEvenlyOverTheState) {
  a_.set_trigger("IsWalking");
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    run(a_, 1, 0.25f);
    shown.push_back(*a_.current_frame());
  }
  // Looping: after four quarter-second frames it wraps to the first frame.
  EXPECT_EQ(shown, (Calls{"walk_1", "walk_2", "walk_3", "walk_0", "walk_1"}));
  a_.set_bool("IsAlive", false);
  run(a_, 1, 0.25f);
  // A state without frames gives a null pointer, so callers must check before they dereference it.
  EXPECT_EQ(a_.current_frame(), nullptr);  // Death has no frames
}

// Two seconds overshoot the one-second state and the time is held at 1. Scaled by two frames that
// would be index 2, one past the end, so the last frame has to be shown instead.
TEST_F(AnimatorTest, NonLoopingStateEndsOnItsLastFrame) {
  a_.set_trigger("Attack");
  run(a_, 1, 2.f);
  ASSERT_NE(a_.current_frame(), nullptr);
  EXPECT_EQ(*a_.current_frame(), "attack_1");
}

// The later event is written first, so the order tests below depend on sorting by time.
const char* kLoop = R"({
  "start": "Spin",
  "states": { "Spin": { "length": 1, "loop": true,
                        "events": [ { "at": 0.75, "call": "Late" }, { "at": 0, "call": "Begin" } ] } } })";

// An event at 0 belongs to the start of a loop. The second advance passes 0.75, reaches 1 and
// wraps, so it also fires the next loop's "Begin". The third goes from 0 to 0.5 and fires nothing,
// because that "Begin" has already been reported.
TEST(AnimatorLoopTest, WrapFiresEventsEachLoopInTimeOrder) {
  AnimController c = parse(kLoop);
  AnimatorRuntime a(&c);
  EXPECT_EQ(run(a, 1, 0.5f), Calls{"Begin"});
  EXPECT_EQ(run(a, 1, 0.5f), (Calls{"Late", "Begin"}));  // 0.5 -> 1.0 wraps into the next loop
  EXPECT_EQ(a.normalized_time(), 0.f);
  EXPECT_EQ(run(a, 1, 0.5f), Calls{});
  EXPECT_EQ(run(a, 1, 0.5f), (Calls{"Late", "Begin"}));
}

TEST(AnimatorLoopTest, OneAdvanceOverSeveralLoopsFiresEachEventOncePerLoop) {
  AnimController c = parse(kLoop);
  AnimatorRuntime a(&c);
  // 2.25 seconds are two whole loops with "Begin" and "Late" each, then a quarter of a third with
  // just "Begin". The end counts as reached although the time is back at 0.25.
  EXPECT_EQ(run(a, 1, 2.25f), (Calls{"Begin", "Late", "Begin", "Late", "Begin"}));
  EXPECT_EQ(a.normalized_time(), 0.25f);
  EXPECT_TRUE(a.reached_end());

  // A huge step would otherwise mean a million loops in one call. The limit bounds the events
  // fired, here two per loop, while the time must still come out within one loop.
  const std::size_t cap = AnimatorRuntime::kMaxLoopsPerAdvance * c.states[0].events.size();
  std::vector<const std::string*> fired;
  a.advance(1e6f, fired);
  EXPECT_LE(fired.size(), cap);
  EXPECT_GE(a.normalized_time(), 0.f);
  EXPECT_LT(a.normalized_time(), 1.f);
}

TEST(AnimatorLoopTest, AtEndOfALoopingStateMeansOneLoopDone) {
  AnimController c = parse(R"({
    "start": "A",
    "states": { "A": { "length": 1, "loop": true }, "B": { "length": 1 } },
    "transitions": [ { "from": "A", "to": "B", "atEnd": true } ] })");
  AnimatorRuntime a(&c);
  // Three steps of 0.3 reach about 0.9, short of a full loop.
  run(a, 3, 0.3f);
  EXPECT_EQ(a.state_name(), "A");
  run(a, 2, 0.3f);  // crossed 1.0 in the fourth frame, leaves in the fifth
  EXPECT_EQ(a.state_name(), "B");
}

// Checks the stored order directly: sorting happens in the parser, so the runtime can walk the
// list from front to back.
TEST(AnimatorParseTest, EventsAreKeptInTimeOrder) {
  AnimController c = parse(kLoop);
  ASSERT_EQ(c.states[0].events.size(), 2u);
  EXPECT_EQ(c.states[0].events[0].call, "Begin");
  EXPECT_EQ(c.states[0].events[1].call, "Late");
}

// One row of the error table: a controller that must be rejected and the words its error must
// contain. As a part is enough, a row may stop before the end of a long message.
struct BadController {
  const char* text;
  const char* message;  // the whole error must contain this
};

// Adds nothing of its own; the base class supplies GetParam(), and each table row runs as a
// separate test.
class AnimatorParseErrorTest : public ::testing::TestWithParam<BadController> {};

// FAIL() records the failure and returns, so a controller that wrongly parses does not end up in
// the catch. An exception of another type is not caught here and fails the test too.
TEST_P(AnimatorParseErrorTest, NamesFilePointerAndExpectation) {
  try {
    parse(GetParam().text);
    FAIL() << "parsed";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Macros, because adjacent string literals are joined at compile time and constants could not be.
// They leave out the outer braces, which each row adds around its own keys.
#define LK_STATES R"("start": "A", "states": { "A": { "length": 1 } })"
// Declares one parameter of each kind, so a row can name one that exists but has the wrong kind,
// such as "B" for a speed.
#define LK_PARAMS R"("parameters": { "T": "trigger", "B": "bool", "F": "float" })"

// The part between the file name and the next colon is a JSON pointer. It is empty when the whole
// document is at fault, hence the double colon, and a slash inside a key is written ~1, so state
// "a/b" appears as a~1b. List entries are counted from 0: /frames/1 is the second frame. Apart
// from the one fault it tests, a row should be valid, or another check may report first.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimatorParseErrorTest,
    ::testing::Values(
        BadController{R"([])", "anim/t.json:: expected a controller object"},
        BadController{"{" LK_STATES R"(, "bogus": 1})", "anim/t.json:/bogus: unknown key"},
        BadController{R"({"start": "A"})", "anim/t.json:/states: expected an object of states"},
        BadController{R"({"start": "B", "states": {"A": {"length": 1}}})",
                      "anim/t.json:/start: expected a state name, got \"B\""},
        BadController{R"({"states": {"A": {"length": 1}}})",
                      "anim/t.json:: a controller needs a \"start\""},
        BadController{R"({"parameters": {"P": "int"}, )" LK_STATES "}",
                      "anim/t.json:/parameters/P: expected \"trigger\", \"bool\""},
        BadController{R"({"parameters": {"P": {"float": "x"}}, )" LK_STATES "}",
                      "anim/t.json:/parameters/P/float: expected a number, got \"x\""},
        BadController{R"({"parameters": {"P": {"bool": 1}}, )" LK_STATES "}",
                      "anim/t.json:/parameters/P/bool: expected true or false, got 1"},
        BadController{R"({"start": "A", "states": {"A": {"length": 0}}})",
                      "anim/t.json:/states/A/length: expected a length in seconds greater than 0"},
        BadController{R"({"start": "A", "states": {"A": {"loop": true}}})",
                      "anim/t.json:/states/A: a state needs a \"length\""},
        BadController{R"({"start": "A", "states": {"A": {"length": 1, "frame": []}}})",
                      "anim/t.json:/states/A/frame: unknown key in a state"},
        BadController{R"({"start": "a/b", "states": {"a/b": {"length": "1"}}})",
                      "anim/t.json:/states/a~1b/length: expected a length in seconds"},
        BadController{R"({"start": "Any", "states": {"Any": {"length": 1}}})",
                      "anim/t.json:/states/Any: \"Any\" is reserved"},
        BadController{R"({"start": "A", "states": {"A": {"length": 1, "frames": ["a", 2]}}})",
                      "anim/t.json:/states/A/frames/1: expected a sprite name, got 2"},
        BadController{
            "{" LK_PARAMS R"(, "start": "A", "states": {"A": {"length": 1, "speed": "B"}}})",
            "anim/t.json:/states/A/speed: expected the name of a float parameter, got \"B\""},
        BadController{
            R"({"start": "A", "states": {"A": {"length": 1, "events": [{"at": 1.5, "call": "X"}]}}})",
            "anim/t.json:/states/A/events/0/at: expected a normalised time 0..1, got 1.5"},
        BadController{
            R"({"start": "A", "states": {"A": {"length": 1, "events": [{"when": 1, "call": "X"}]}}})",
            "anim/t.json:/states/A/events/0/when: unknown key in an event"},
        BadController{
            R"({"start": "A", "states": {"A": {"length": 1, "events": [{"at": 0, "call": ""}]}}})",
            "anim/t.json:/states/A/events/0/call: expected an operation name"},
        BadController{"{" LK_PARAMS ", " LK_STATES
                      R"(, "transitions": [{"from": "A", "to": "Run", "trigger": "T"}]})",
                      "anim/t.json:/transitions/0/to: expected a state name, got \"Run\""},
        BadController{
            "{" LK_PARAMS ", " LK_STATES
            R"(, "transitions": [{"from": "Idle", "to": "A", "trigger": "T"}]})",
            "anim/t.json:/transitions/0/from: expected \"Any\" or a state name, got \"Idle\""},
        BadController{"{" LK_PARAMS ", " LK_STATES
                      R"(, "transitions": [{"from": "Any", "to": "A", "trigger": "B"}]})",
                      "anim/t.json:/transitions/0/trigger: expected the name of a trigger "
                      "parameter, got \"B\""},
        BadController{
            "{" LK_PARAMS ", " LK_STATES
            R"(, "transitions": [{"from": "Any", "to": "A", "bool": "T"}]})",
            "anim/t.json:/transitions/0/bool: expected the name of a bool parameter, got \"T\""},
        BadController{
            "{" LK_PARAMS ", " LK_STATES
            R"(, "transitions": [{"from": "Any", "to": "A", "trigger": "T", "value": false}]})",
            "anim/t.json:/transitions/0/value: \"value\" needs a \"bool\""},
        BadController{"{" LK_PARAMS ", " LK_STATES
                      R"(, "transitions": [{"from": "Any", "to": "A"}]})",
                      "anim/t.json:/transitions/0: a transition needs a condition"},
        BadController{"{" LK_PARAMS ", " LK_STATES
                      R"(, "transitions": [{"from": "A", "to": "A", "atEnd": 1}]})",
                      "anim/t.json:/transitions/0/atEnd: expected true or false, got 1"},
        BadController{"{" LK_STATES
                      R"(, "transitions": [{"from": "A", "to": "A", "atEnd": true, "exit": 1}]})",
                      "anim/t.json:/transitions/0/exit: unknown key in a transition"}));

#undef LK_STATES
#undef LK_PARAMS

}  // namespace
}  // namespace lk
