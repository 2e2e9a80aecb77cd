// Every game operation that writes several entries (an upgrade, a price reduction, a tower
// level, a king, a win's reward with its unlock) reaches the disk whole or not at all: the
// process is killed right after each of its writes in turn, and the reopened store holds either
// everything from before or everything from after.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "battle/battle_world.h"
#include "battle/level_manager.h"
#include "menus/ads_manager.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progression/avatar_select.h"
#include "progression/menu_world.h"
#include "progression/settings.h"

namespace lk::test {
namespace {

namespace fs = std::filesystem;

// Forwards to a real store and, once armed, dies right after its n-th write returned.
class DyingStore : public PrefStore {
 public:
  // Takes ownership of the real store. Values live there alone; this wrapper adds just the counter
  // and the trigger.
  explicit DyingStore(std::unique_ptr<PrefStore> inner) : inner_(std::move(inner)) {}
  int writes = 0;
  int die_after = 0;  // 0: never
  // Restarting the count leaves out the writes made during set-up, so n refers to writes of the
  // operation under test. With 0 the writes are still counted but nothing dies.
  void arm(int n) {
    writes = 0;
    die_after = n;
  }

  int32_t get_int(const std::string& k, int32_t d) const override { return inner_->get_int(k, d); }
  float get_float(const std::string& k, float d) const override { return inner_->get_float(k, d); }
  void set_int(const std::string& k, int32_t v) override {
    inner_->set_int(k, v);
    wrote();
  }
  void set_float(const std::string& k, float v) override {
    inner_->set_float(k, v);
    wrote();
  }
  void delete_all() override { inner_->delete_all(); }
  bool has(const std::string& k) const override { return inner_->has(k); }
  const std::map<std::string, PrefEntry>& entries() const override { return inner_->entries(); }
  // Batch calls are forwarded without being counted, so the process can die after a batch's last
  // write but before the batch is ended.
  void begin_batch() override { inner_->begin_batch(); }
  void end_batch() override { inner_->end_batch(); }

 private:
  void wrote() {
    ++writes;
    // SIGKILL cannot be caught: no destructor runs and no open batch is ended on the way out, so
    // the disk keeps only what the inner store had already made durable.
    if (die_after > 0 && writes == die_after) raise(SIGKILL);
  }
  std::unique_ptr<PrefStore> inner_;
};

struct Operation {
  const char* name;
  bool battle;  // in the battle fixture's third level, else in the menu fixture
  // The entries the operation is expected to write. They are the ones compared, and their number
  // is the least number of writes it must make.
  std::vector<const char*> keys;
  std::function<void(Engine&)> run;
};

template <class T>
void call(Engine& e, const char* op, int arg) {
  OpArg a;
  a.kind = ArgKind::Int;
  a.i = arg;
  T& b = *e.find_first<T>();
  b.type().find_op(op)->call(b, a);
}

const std::vector<Operation>& operations() {
  // The integer argument differs in meaning: for the upgrade it is added to the unit's price, for
  // the reduction it is taken off that price, and for the tower and the king it is the cost.
  static const std::vector<Operation> ops = {
      {"upgrade",
       false,
       {"ArcherLevel", "myCurrency", "Archerprice1"},
       [](Engine& e) { call<Settings>(e, "archeryLevelUPGRADE", 25); }},
      {"price reduction",
       false,
       {"Archerprice1", "archeryPriceRank", "myCurrency"},
       [](Engine& e) { call<Settings>(e, "lowerPriceArcher1", 10); }},
      {"tower level",
       false,
       {"TowerLevel", "myCurrency"},
       [](Engine& e) { call<Settings>(e, "towerLevelUPGRADE", 200); }},
      {"king",
       false,
       {"kral2", "myCurrency"},
       [](Engine& e) { call<AvatarSelect>(e, "PurchaseKRAL2", 300); }},
      {"advert payout",
       false,
       {"myCurrency"},
       [](Engine& e) { e.find_first<AdsManager>()->on_ads_finished("video", AdResult::Finished); }},
      {"reward and unlock",
       true,
       {"myCurrency", "currentLVL"},
       [](Engine&) { LevelManager::Instance()->EarnRewards(); }},
  };
  return ops;
}

using Values = std::map<std::string, int32_t>;

Values read(const PrefStore& p, const Operation& op) {
  Values v;
  // -999 marks a missing entry, so a king that was never bought differs from one stored with any
  // ordinary value.
  for (const char* k : op.keys) v[k] = p.get_int(k, -999);
  return v;
}

// Runs the operation over a store at `path`; with die_after > 0 the process dies inside it.
// Returns the values before and after (when it lives).
std::pair<Values, Values> play(const Operation& op, const std::string& path, int die_after,
                               int* writes) {
  Log log;
  log.echo = false;
  if (op.battle) battle_registry();
  World w(std::string(LK_FIXTURES) + (op.battle ? "/battle" : "/menu"));
  auto store = std::make_unique<DyingStore>(PrefStore::open(path, log));
  // Taken before the move; the object itself stays where it is once the engine owns it, so the
  // reference remains good for arming and counting.
  DyingStore& dying = *store;
  // Must come before start, so that start-up reads and writes this store and its entries are on
  // disk too.
  w->set_prefs(std::move(store));
  w->prefs().set_int("myCurrency", 5000);
  w->start(op.battle ? "Battle3" : "MainMenu");
  // Start-up writes its default entries in these frames. They have to be finished before the
  // values are read and the store is armed, or they would count as part of the operation.
  w.frames(2);
  const Values before = read(w->prefs(), op);
  dying.arm(die_after);
  op.run(*w);
  if (writes) *writes = dying.writes;
  return {before, read(w->prefs(), op)};
}

class PurchaseBatch : public ::testing::TestWithParam<Operation> {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() /
           ("lk-batch-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(PurchaseBatch, AKillAfterAnyOfItsWritesLeavesAllOrNone) {
  const Operation& op = GetParam();
  int writes = 0;
  // A first run without a kill supplies the number of writes, and so the number of points to kill
  // at, plus the two states allowed later.
  const auto [before, after] = play(op, (dir_ / "count.sqlite").string(), 0, &writes);
  ASSERT_GE(writes, static_cast<int>(op.keys.size()));
  // With equal states the final check could not tell a completed operation from one that did
  // nothing.
  ASSERT_NE(before, after) << "the operation changes something";
  for (int k = 1; k <= writes; ++k) {
    SCOPED_TRACE("killed after write " + std::to_string(k) + " of " + std::to_string(writes));
    // A new file for each kill point makes the child start from an empty store, so its values
    // before the operation equal those of the counting run.
    const std::string path = (dir_ / ("kill" + std::to_string(k) + ".sqlite")).string();
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      play(op, path, k, nullptr);
      // Reached only if the child outlived the operation. _exit skips the test framework's
      // teardown, which would delete the parent's directory, and a normal exit then fails the
      // signal check.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    Log log;
    log.echo = false;
    // The child's memory is gone, so this reads what really reached the file. For the king, kral2
    // missing with 5000 or kral2 at 1 with 4700 is accepted; kral2 at 1 with 5000 is torn.
    const Values found = read(*PrefStore::open(path, log), op);
    EXPECT_TRUE(found == before || found == after)
        << "a torn write: " << testing::PrintToString(found);
  }
}

INSTANTIATE_TEST_SUITE_P(GameOperations, PurchaseBatch, ::testing::ValuesIn(operations()),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names.
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

}  // namespace
}  // namespace lk::test
