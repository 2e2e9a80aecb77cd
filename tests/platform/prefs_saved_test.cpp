// The store tells its owner after every save that reached the file, and only then: the browser
// build copies the store's folder to the browser's storage on that word.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/log.h"
#include "platform/prefs.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

class PrefsSavedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() /
           ("lk-prefs-saved-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir_);
    log_.echo = false;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path() const { return (dir_ / "prefs.sqlite").string(); }
  // The callback holds a pointer to the fixture, so a store opened here must not outlive the test.
  std::unique_ptr<PrefStore> open(const std::string& path) {
    return PrefStore::open(path, log_, [this] { ++saves_; });
  }

  fs::path dir_;
  Log log_;
  int saves_ = 0;
};

// Traces the count: two single writes give 2, the outer batch with its nested one adds a single
// notice for three writes, and delete_all makes it 4.
TEST_F(PrefsSavedTest, EverySetAndEveryBatchIsToldOnceAndReadingIsNot) {
  auto prefs = open(path());
  EXPECT_EQ(saves_, 0) << "opening saves nothing of the player's";
  prefs->set_int("gold", 5);
  prefs->set_float("volume", 0.5f);
  EXPECT_EQ(saves_, 2);
  {
    PrefBatch purchase(*prefs);
    prefs->set_int("gold", 1);
    prefs->set_int("TowerLevel", 2);
    {
      PrefBatch inner(*prefs);
      prefs->set_int("gems", 3);
    }
    EXPECT_EQ(saves_, 2) << "a batch is saved when it ends";
  }
  EXPECT_EQ(saves_, 3);
  prefs->get_int("gold");
  prefs->delete_all();
  EXPECT_EQ(saves_, 4);
}

TEST_F(PrefsSavedTest, ASaveThatCouldNotBeWrittenIsToldOnlyWhenItGoesThrough) {
  auto prefs = open(path());
  prefs->set_int("gold", 1);
  sqlite3* other = nullptr;
  // A second connection in the same process is enough to block the store, since SQLite keeps locks
  // between connections and not only between processes.
  ASSERT_EQ(sqlite3_open(path().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  prefs->set_int("gold", 2);
  EXPECT_EQ(saves_, 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Writes the pending gold 2 together with level 3, so two changes are told as one save and the
  // count goes from 1 to 2.
  prefs->set_int("level", 3);
  EXPECT_EQ(saves_, 2);
  Log log;
  log.echo = false;
  EXPECT_EQ(PrefStore::open(path(), log)->get_int("gold"), 2);
}

// Writes to a memory store succeed, yet nothing reaches a file, so there is nothing to tell.
TEST_F(PrefsSavedTest, AStoreWithoutAFileNeverTells) {
  auto prefs = open(":memory:");
  prefs->set_int("gold", 1);
  prefs->delete_all();
  EXPECT_EQ(saves_, 0);
}

}  // namespace
}  // namespace lk
