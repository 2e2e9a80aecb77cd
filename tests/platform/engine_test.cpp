// Scene objects and behaviours: hook order, activation, cloning, destruction, scene swaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/content.h"
#include "support/probe.h"

namespace lk::test {
namespace {

using Lines = std::vector<std::string>;

// Returns the lines that end in hook, in their original order. The size test comes first because
// the subtraction is unsigned and would wrap for a line shorter than the hook. It also drops a
// line that equals the hook, so something must precede it: with ":start", "a:start" is kept and
// "a:enable" is not.
Lines only(const Lines& all, const std::string& hook) {
  Lines out;
  for (auto& l : all)
    if (l.size() > hook.size() && l.compare(l.size() - hook.size(), hook.size(), hook) == 0)
      out.push_back(l);
  return out;
}

TEST(EngineHooks, SceneLoadRunsCreateThenEnableByExecutionOrderThenSceneOrder) {
  World w;
  w->start("Start");
  // Early class first, late class last; inactive objects and disabled behaviours get what the
  // table says (create only for the disabled one, nothing for the hidden one).
  Lines expected{"child-early:create", "child-early:enable", "a:create",      "a:enable",
                 "b-disabled:create",  "keeper:create",      "keeper:enable", "thing1:create",
                 "thing1:enable",      "part:create",        "part:enable",   "a-late:create",
                 "a-late:enable"};
  EXPECT_EQ(trace(), expected);
  trace().clear();
  w.frames(1);
  // Start belongs to the first frame, not to the load. "b-disabled" is missing here because create
  // alone does not earn a behaviour its start.
  Lines starts = only(trace(), ":start");
  EXPECT_EQ(starts, (Lines{"child-early:start", "a:start", "keeper:start", "thing1:start",
                           "part:start", "a-late:start"}));
}

TEST(EngineHooks, SearchInsideCreateSeesObjectsNotYetCreated) {
  World w;
  w->start("Start");
  // Every object of the scene was constructed before any hook ran, so the first probe's
  // creation could already find the late one.
  auto* late = w->find_first<LateProbe>();
  // An assert, because the next line dereferences the pointer.
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->label, "a-late");
}

TEST(EngineHooks, CloneRunsCreateAndEnableInsideTheCallAndStartLater) {
  World w;
  w->start("Other");
  // Lets the scene's own behaviours finish their first frame, so the trace cleared below records
  // the clone alone.
  w.frames(1);
  trace().clear();
  Prefab p = w->content().prefab("thing");
  GameObject* c = w->clone(p, {1, 2, 0}, Quat{});
  // The whole trace is compared, not a filtered one, so a start run inside the call would fail
  // here. The parent gets both create and enable before its child gets create.
  EXPECT_EQ(trace(), (Lines{"thing:create", "thing:enable", "part:create", "part:enable"}));
  EXPECT_EQ(c->position(), (Vec3{1, 2, 0}));
  // Deactivated inside the call that made it: start waits for the first activation.
  GameObject* d = w->clone(p, {0, 0, 0}, Quat{});
  d->set_active(false);
  trace().clear();
  w.frames(1);
  // One pair of starts, from c. If d had started while inactive, the pair would appear twice.
  EXPECT_EQ(only(trace(), ":start"), (Lines{"thing:start", "part:start"}));
  trace().clear();
  d->set_active(true);
  w.frames(1);
  // No create here, since it already ran inside the clone call. The starts that d still owed come
  // in the frame after activation, behind both enables.
  EXPECT_EQ(trace(), (Lines{"thing:enable", "part:enable", "thing:start", "part:start"}));
}

TEST(EngineHooks, ActivatingAnInactiveObjectCreatesItsBehavioursOnce) {
  World w;
  w->start("Start");
  // Lookup by name reaches an object that is inactive and has not had its create hook yet.
  GameObject* hidden = w.find("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(w->find_first<Probe>()->label, "a");
  trace().clear();
  hidden->set_active(true);
  hidden->set_active(false);
  hidden->set_active(true);
  // Only the first activation brings create. The second gives enable alone, so setup done in
  // create is not repeated.
  EXPECT_EQ(trace(), (Lines{"hidden:create", "hidden:enable", "hidden:disable", "hidden:enable"}));
}

TEST(EngineHooks, DisabledBehaviourGetsNoUpdatesUntilEnabled) {
  World w;
  w->start("Start");
  auto* b = w.find("B")->get_component<Probe>();
  w.frames(3);
  EXPECT_EQ(b->updates, 0);
  trace().clear();
  b->set_enabled(true);
  w.frames(2);
  // Enable is the first line because create already ran during the scene load. The two updates
  // below show that no frame is lost after enabling.
  EXPECT_EQ(trace().front(), "b-disabled:enable");
  EXPECT_EQ(b->updates, 2);
}

// The update loop passes over a behaviour it found unable to run until something lets it run:
// its start, an enable, an activation.
TEST(EngineHooks, PassedOverBehavioursUpdateAgainOnceTheyCan) {
  World w;
  w->start("Start");
  GameObject* hidden = w.find("Hidden");
  ASSERT_NE(hidden, nullptr);
  auto* p = hidden->get_component<Probe>();
  w.frames(3);
  EXPECT_EQ(p->updates, 0);
  hidden->set_active(true);
  w.frames(2);
  EXPECT_EQ(p->updates, 2) << "started and updated the frame after its activation";
  hidden->set_active(false);
  w.frames(2);
  hidden->set_active(true);
  w.frames(1);
  EXPECT_EQ(p->updates, 3);
  p->set_enabled(false);
  w.frames(2);
  p->set_enabled(true);
  w.frames(1);
  EXPECT_EQ(p->updates, 4);
}

TEST(EngineDestroy, TakesEffectAtEndOfFrameAndKillsHandles) {
  World w;
  w->start("Start");
  GameObject* a = w.find("A");
  Ref<GameObject> ref(a);
  // A handle to a behaviour on a child object, to show that destroying the parent also clears
  // handles further down the tree.
  Ref<Probe> child(w.find("A/Child")->get_component<EarlyProbe>());
  trace().clear();
  w->destroy(a);
  EXPECT_TRUE(ref);  // still there until the frame ends
  w.frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(child);
  // Destruction goes object by object: A's own behaviours first, then the child's. Execution order
  // plays no part, as child-early comes last here although it was created first at scene load.
  EXPECT_EQ(only(trace(), ":destroy"),
            (Lines{"a:destroy", "a-late:destroy", "child-early:destroy"}));
  // A dead handle is null everywhere: the reference field that pointed at the child.
  EXPECT_FALSE(w.find("B")->get_component<Probe>()->other);
}

TEST(EngineDestroy, ChildAddedToADyingObjectGoesWithIt) {
  World w;
  w->start("Start");
  GameObject* a = w.find("A");
  w->destroy(a);
  // A hit that lands in the same frame clones its text onto the dying target.
  Ref<GameObject> late(w->clone(w->content().prefab("thing"), {0, 0, 0}, Quat{}, a));
  trace().clear();
  w.frames(2);
  EXPECT_FALSE(late);
  EXPECT_EQ(only(trace(), ":destroy").size(), 5u);  // a, a-late, child-early, thing, part
  // rfind with position 0 only tests the start of the string, so it gives 0 when the path begins
  // with "A". That covers A itself and whatever sat below it.
  for (GameObject* o : w->objects()) EXPECT_NE(o->path().rfind("A", 0), 0u) << o->path();
}

// The delay counts scaled time. At 60 frames a second, 20 frames make 0.333 s, the 100 frames at
// scale zero add nothing, and 11 more give 31/60 = 0.517 s, just past the 0.5 s asked for.
TEST(EngineDestroy, DelayedDestructionFollowsGameTimeAndStopsAtTimeScaleZero) {
  World w;
  w->start("Other");
  Ref<GameObject> x(w.find("X"));
  w->destroy(x.get(), 0.5f);
  w.frames(20);  // 0.333 s
  EXPECT_TRUE(x);
  w->set_time_scale(0);
  w.frames(100);
  EXPECT_TRUE(x);
  w->set_time_scale(1);
  w.frames(11);
  EXPECT_FALSE(x);
}

TEST(EngineDestroy, DestroyingOneBehaviourKeepsTheObject) {
  World w;
  w->start("Start");
  GameObject* a = w.find("A");
  Ref<Probe> p(a->get_component<Probe>());
  w->destroy(p.get());
  w.frames(1);
  EXPECT_FALSE(p);
  EXPECT_NE(w.find("A"), nullptr);
  // A lookup by base class also matches derived ones, so with the plain Probe gone it falls
  // through to the LateProbe on the same object.
  EXPECT_EQ(a->get_component<Probe>(), a->get_component<LateProbe>());
}

// The per-class lists lose exactly the destroyed (an object's behaviours, a behaviour destroyed
// alone); a class that lost none keeps its list as it was.
TEST(EngineDestroy, TheDestroyedLeaveTheirClassesListsAndNoOtherListChanges) {
  World w;
  w->start("Start");
  w.frames(1);
  auto labels = [&](auto range) {
    Lines out;
    for (auto* p : range) out.push_back(p->label);
    return out;
  };
  const TypeInfo& early = *type_of<EarlyProbe>();
  const uint64_t early_before = w->instances_version(early);
  w->destroy(w.find("B")->get_component<Probe>());
  w->destroy(w.find("Thing1"));
  w.frames(1);
  EXPECT_EQ(labels(w->find_all<Probe>()), (Lines{"a", "keeper"}));
  EXPECT_EQ(labels(w->find_all<LateProbe>()), (Lines{"a-late"}));
  EXPECT_EQ(w->instances_version(early), early_before);
  for (const TypeInfo* t : {type_of<Probe>(), type_of<LateProbe>(), &early})
    for (Behaviour* b : w->instances(*t)) EXPECT_FALSE(b->state().destroying) << t->name;
}

// Many die at once, scattered through their lists and some made this very frame: the rest keep
// their order, in a scene loaded first, in one swapped in (built aside, adopted), and in one
// adopted after a survivor was made while it loaded (the lists out of creation order).
TEST(EngineDestroy, ScatteredDyingLeaveTheRestInCreationOrder) {
  enum class Setup { first, swapped, survivor_while_loading };
  for (Setup setup : {Setup::first, Setup::swapped, Setup::survivor_while_loading}) {
    SCOPED_TRACE(static_cast<int>(setup));
    World w;
    w->start("Start");
    if (setup == Setup::swapped) {
      w->load_scene("Other");
      w.frames(1);
    }
    if (setup == Setup::survivor_while_loading) {
      w.frames(1);
      w->load_scene_async(1);
      w.frames(1);  // built aside, swapped in a frame later
      w->clone(*w.find("Keeper"), {0, 0, 0}, Quat{})->dont_destroy_on_load();
      w.frames(1);
      ASSERT_EQ(w->scene_name(), "Other");
    }
    GameObject* thing = &w->find_first<Probe>()->game_object();
    std::vector<GameObject*> clones;
    for (int i = 0; i < 9; ++i) clones.push_back(w->clone(*thing, {0, 0, 0}, Quat{}));
    w.frames(1);
    GameObject* fresh = w->clone(*thing, {0, 0, 0}, Quat{});
    std::vector<GameObject*> doomed{clones[7], clones[1], fresh, clones[4], clones[3]};
    auto dies = [&](const GameObject* o) {
      return std::find(doomed.begin(), doomed.end(), o) != doomed.end();
    };
    std::vector<Behaviour*> probes;
    for (Probe* p : w->find_all<Probe>())
      if (!dies(&p->game_object())) probes.push_back(p);
    std::vector<GameObject*> objects;
    for (GameObject* o : w->objects())
      if (!dies(o) && !(o->parent() && dies(o->parent()))) objects.push_back(o);
    for (GameObject* o : doomed) w->destroy(o);
    w.frames(1);
    std::vector<Behaviour*> got;
    for (Probe* p : w->find_all<Probe>()) got.push_back(p);
    EXPECT_EQ(got, probes);
    EXPECT_EQ(w->objects(), objects);
  }
}

TEST(EngineClone, RemapsReferencesInsideAndKeepsOutsideOnes) {
  World w;
  w->start("Start");
  GameObject* thing = w.find("Thing1");
  auto* tp = thing->get_component<Probe>();
  // Set at run time to a target outside Thing1, so the clone has one reference to remap (other)
  // and one to leave as it is (peer).
  tp->peer = Ref<Probe>(w.find("A")->get_component<Probe>());  // outside the cloned tree
  GameObject* c = w->clone(*thing, {0, 0, 0}, Quat{});
  auto* cp = c->get_component<Probe>();
  GameObject* part = c->find_child("Part");
  EXPECT_EQ(cp->other.get(), part);
  // The remap also works upwards: the part's reference to its root now names the clone's root, not
  // Thing1.
  EXPECT_EQ(part->get_component<Probe>()->other.get(), c);
  EXPECT_EQ(cp->peer.get(), w.find("A")->get_component<Probe>());
  // Prefab instance overrides landed on the right components.
  EXPECT_EQ(tp->label, "thing1");
  EXPECT_EQ(w.find("Thing1/Part")->get_component<Probe>()->count, 7);
  EXPECT_EQ(thing->position(), (Vec3{3, 4, 0}));
}

TEST(EngineScenes, SwapKeepsOnlySurvivorsWhichComeFirst) {
  World w;
  w->start("Start");
  // This only records a request. The old scene stays current until the next frame begins, so code
  // that runs after the call still sees "Start".
  w->load_scene("Other");
  EXPECT_EQ(w->scene_name(), "Start");  // at the start of the next frame
  w.frames(1);
  EXPECT_EQ(w->scene_name(), "Other");
  EXPECT_EQ(w->scene_index(), 1);
  std::vector<std::string> names;
  for (GameObject* o : w->objects()) names.push_back(o->path());
  EXPECT_EQ(names, (std::vector<std::string>{"Keeper", "X"}));
  EXPECT_EQ(w->find_first<Probe>()->label, "keeper");
}

TEST(EngineScenes, BrokenLaterSceneIsLoggedAndCurrentSceneStays) {
  World w;
  w->start("Other");
  // Two requests that cannot be met, one for a scene that fails to load and one for an index with
  // no scene. Each must leave its own error line, which is why the count below is 2.
  w->load_scene(2);
  w->load_scene(42);
  w.frames(2);
  EXPECT_EQ(w->scene_name(), "Other");
  EXPECT_NE(w.find("X"), nullptr);
  int errors = 0;
  for (auto& l : w->log().lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 2);
  // The same scene that is merely logged when requested from a running world makes start throw, so
  // a caller of start has to handle ContentError.
  EXPECT_THROW(w->start(2), ContentError);
}

TEST(EngineScenes, AsyncLoadReportsProgressThenSwapsTwoFramesLater) {
  World w;
  w->start("Other");
  w.frames(1);
  // Call the current frame k. Progress is 0 in frame k, stays at 0.9 with the old scene still
  // current in k+1, and the swap comes in k+2.
  auto op = w->load_scene_async(0);
  EXPECT_EQ(op->progress, 0);
  w.frames(1);  // k+1
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->done);
  EXPECT_EQ(w->scene_name(), "Other");
  w.frames(1);  // k+2
  EXPECT_TRUE(op->done);
  EXPECT_EQ(w->scene_name(), "Start");
}

class NeverRegistered : public Behaviour {};

TEST(EngineObjects, AddingAnUnregisteredClassFailsNamingIt) {
  World w;
  w->start("Other");
  GameObject* o = w->create_object("Holder");
  // A plain try block instead of EXPECT_THROW, because the message is checked too. ADD_FAILURE
  // does not return, so the check after the block runs in either case.
  try {
    o->add_component<NeverRegistered>();
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("NeverRegistered"), std::string::npos) << e.what();
  }
  // A failed add must leave no half-attached behaviour on the object.
  EXPECT_TRUE(o->behaviours().empty());
}

// One walk for several names answers as find_object does for each: the first active object of
// that name in creation order, never a hidden, dying or missing one; a name asked twice, twice.
TEST(EngineObjects, FindObjectsAnswersAsFindObjectForEachName) {
  World w;
  w->start("Start");
  w->create_object("B");  // a later namesake: the first B still answers
  w->destroy(w.find("Thing1"));
  const std::string_view names[] = {"B", "Hidden", "Thing1", "Child", "Missing", "B", "Keeper"};
  GameObject* found[std::size(names)];
  w->find_objects(names, found);
  for (std::size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(found[i], w->find_object(names[i])) << names[i];
  EXPECT_EQ(found[0], w.find("B"));
  EXPECT_EQ(found[3], w.find("A/Child"));
  EXPECT_EQ(found[1], nullptr);
  EXPECT_EQ(found[2], nullptr);
  EXPECT_EQ(found[4], nullptr);
}

TEST(EngineRandom, DrawRulesAndDeterminism) {
  // Two worlds built with the same arguments. Each draw on a is matched by the same draw on b, in
  // the same order; skipping one would shift the sequences against each other.
  World a(std::string(LK_FIXTURES) + "/core", 7), b(std::string(LK_FIXTURES) + "/core", 7);
  for (int i = 0; i < 200; ++i) {
    int x = a->random_int(1, 4);
    EXPECT_GE(x, 1);
    // The upper bound of an integer draw is exclusive, so (1, 4) gives 1 to 3. The float range
    // below allows both ends.
    EXPECT_LE(x, 3);
    EXPECT_EQ(x, b->random_int(1, 4));
    float f = a->random_float(-8, -4);
    EXPECT_GE(f, -8);
    EXPECT_LE(f, -4);
    EXPECT_EQ(f, b->random_float(-8, -4));
  }
  EXPECT_EQ(a->random_int(5, 5), 5);
  // An empty or reversed integer range gives back its lower argument.
  EXPECT_EQ(a->random_int(5, 2), 5);
}

}  // namespace
}  // namespace lk::test
