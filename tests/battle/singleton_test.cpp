// Scene singletons: a liveness-checked, remembered scene search.
#include "shared/singleton.h"

#include <gtest/gtest.h>

#include "app/game_registry.h"
#include "support/probe.h"

namespace lk::test {
namespace {

// A minimal Singleton type is registered, attached to objects in small worlds and looked up
// through Instance(). The tests check that a remembered result is dropped once its scene or engine
// is gone, and that finding nothing is not remembered.
class Manager : public Singleton<Manager> {};

const Registry& registry_with_manager() {
  // The static initialiser runs once per process, so Manager is added a single time however many
  // tests call this. The base registry is built first because the type is added to it.
  static bool once = [] {
    test_registry();
    game_registry_for_extension().add<Manager>("TestManager");
    return true;
  }();
  (void)once;
  return test_registry();
}

struct SingletonTest : ::testing::Test {
  void SetUp() override { registry_with_manager(); }
};

TEST_F(SingletonTest, FirstInSearchOrderServesEveryCaller) {
  World w;
  w->start("Other");
  GameObject* a = w->create_object("A");
  auto* m1 = a->add_component<Manager>();
  GameObject* b = w->create_object("B");
  b->add_component<Manager>();
  EXPECT_EQ(Manager::Instance(), m1);
  // Repeated so that the remembered result is checked as well as the first search.
  EXPECT_EQ(Manager::Instance(), m1);
}

TEST_F(SingletonTest, AbsentThenFoundOnceActivated) {
  World w;
  w->start("Other");
  EXPECT_EQ(Manager::Instance(), nullptr);
  GameObject* a = w->create_object("A");
  a->set_active(false);
  auto* m = a->add_component<Manager>();
  EXPECT_EQ(Manager::Instance(), nullptr);  // inactive objects are not found
  a->set_active(true);
  EXPECT_EQ(Manager::Instance(), m);
}

TEST_F(SingletonTest, AfterSceneChangeReturnsTheNewManager) {
  World w;
  w->start("Other");
  w->create_object("Old")->add_component<Manager>();
  ASSERT_NE(Manager::Instance(), nullptr);
  w->load_scene("Other");
  // The load takes effect while a frame runs, so the old manager is gone only after this.
  w.frames(1);
  EXPECT_EQ(Manager::Instance(), nullptr);
  auto* fresh = w->create_object("New")->add_component<Manager>();
  EXPECT_EQ(Manager::Instance(), fresh);
}

TEST_F(SingletonTest, AnotherEngineNeverSeesTheOldOne) {
  Manager* first;
  {
    World w;
    w->start("Other");
    first = w->create_object("M")->add_component<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
  }
  // The first world was destroyed at the end of the block, so a pointer remembered from it would
  // dangle here.
  World w2;
  w2->start("Other");
  EXPECT_EQ(Manager::Instance(), nullptr);
}

}  // namespace
}  // namespace lk::test
