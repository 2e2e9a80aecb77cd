// A store the game may read but not write (a read-only file or directory) and a store another
// process holds locked: the game keeps playing with the progress it has, says so once, and never
// moves the file aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>

#include "platform/log.h"
#include "platform/prefs.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

// Doubles as user id and group id: as_user gives the test directory to this pair and then drops to
// it.
constexpr uid_t kNobody = 65534;

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads until end of file, which on a pipe comes only once every copy of the write end is closed.
// A caller therefore has to close its own write end first, or this blocks forever.
std::string read_all(int fd) {
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  return out;
}

// Relies on LogLevel values rising with severity, so asking for Warning counts errors too.
int lines_at_least(const Log& log, LogLevel level) {
  int n = 0;
  for (const LogLine& l : log.lines()) n += l.level >= level;
  return n;
}

class PrefsAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() /
           ("lk-prefs-access-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir_);
    log_.echo = false;
  }
  // The read-only cases leave the directory without write permission, and nothing could be removed
  // from it then, so the owner's rights come back first. The error_code overloads keep a failed
  // cleanup from throwing.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::string path() const { return (dir_ / "prefs.sqlite").string(); }
  bool any_moved_aside() const {
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
  }
  // Runs body in a child as an ordinary user and returns what it printed, or nothing when the
  // child could not become one. chmod does not stop root, so as root the child drops to nobody,
  // who is given the test directory first: modes then mean what they mean for a player.
  std::optional<std::string> as_user(const std::function<std::string()>& body) {
    if (geteuid() == 0) {
      for (const auto& e : fs::recursive_directory_iterator(dir_))
        if (lchown(e.path().c_str(), kNobody, kNobody) != 0) return std::nullopt;
      if (chown(dir_.c_str(), kNobody, kNobody) != 0) return std::nullopt;
    }
    // The pipe is the only way back: what body does to captured variables or to a log happens in
    // the child's copy of memory. Body therefore has to return everything the test wants to check
    // as text.
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      // The group goes first, because after setuid has given up root setgid would be refused. The
      // exit status becomes nullopt in the parent, as any nonzero status does.
      if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(77);
      const std::string out = body();
      const bool ok = write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
      // _exit leaves without running the exit handlers and stdio flushes inherited from the test
      // runner, which belong to the parent.
      _exit(ok ? 0 : 3);
    }
    close(fds[1]);
    // Read before waiting: a child with more output than the pipe holds blocks in write until
    // someone reads, and waitpid would then never return.
    std::string out = read_all(fds[0]);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
  }

  fs::path dir_;
  Log log_;
};

// One way of losing write access. The two read_only flags choose which modes are taken away, and
// wal_left chooses how the store was left before that.
struct ReadOnlyCase {
  const char* name;
  bool file_read_only;
  bool dir_read_only;
  // The last writer was killed: its writes are still only in the WAL beside the file.
  bool wal_left;
  // ... and its shared-memory file is gone (a copy, a backup restored).
  bool no_shm = false;
};

class PrefsReadOnlyTest : public PrefsAccessTest,
                          public ::testing::WithParamInterface<ReadOnlyCase> {};

// Saves gold 5 and level 3 while writing is still allowed, takes the rights away, and lets a child
// play on the store and report as text. The parent checks that report, gives write access back and
// opens the store once more.
TEST_P(PrefsReadOnlyTest, PlaysWithItsProgressSaysSoOnceAndKeepsTheFile) {
  const ReadOnlyCase& c = GetParam();
  if (c.wal_left) {
    // The writer has to die without closing: when the last connection closes normally, SQLite
    // copies the WAL into the main file and deletes it, and there would be nothing left beside the
    // file to test.
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
      Log log;
      log.echo = false;
      auto prefs = PrefStore::open(path(), log);
      prefs->set_int("gold", 5);
      prefs->set_int("level", 3);
      raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(fs::exists(path() + "-wal"));
    // Without this file SQLite has to build its index of the WAL anew, and in a read-only
    // directory it cannot create the file for it.
    if (c.no_shm) fs::remove(path() + "-shm");
  } else {
    auto prefs = PrefStore::open(path(), log_);
    prefs->set_int("gold", 5);
    prefs->set_int("level", 3);
  }
  if (c.file_read_only) fs::permissions(path(), fs::perms::owner_read | fs::perms::group_read);
  // Execute permission still lets files inside be opened by name. Without write permission none
  // can be created, renamed or deleted there, which covers the files SQLite puts beside the store.
  if (c.dir_read_only) fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string before = read_bytes(path());

  const std::string file = path();
  auto seen = as_user([&] {
    Log log;
    log.echo = false;
    std::ostringstream out;
    auto prefs = PrefStore::open(file, log);
    out << "gold=" << prefs->get_int("gold") << " level=" << prefs->get_int("level") << "\n";
    // Splits what is said at opening from what is said later. The writes below and the close may
    // add nothing, so the difference printed at the end has to be 0.
    const size_t lines_at_open = log.lines().size();
    prefs->set_int("gold", 99);
    prefs->delete_all();
    prefs->set_int("level", 4);
    // Shows that the writes took effect in memory: delete_all removed gold, so its fallback -1
    // comes back instead of 5 or 99, and level reads 4.
    out << "after gold=" << prefs->get_int("gold", -1) << " level=" << prefs->get_int("level")
        << "\n";
    // Closes the store before the lines are counted, so a message logged while closing would be
    // caught as well.
    prefs.reset();
    out << "later lines=" << log.lines().size() - lines_at_open << "\n";
    for (const LogLine& l : log.lines()) out << to_string(l.level) << ": " << l.text << "\n";
    return out.str();
  });
  ASSERT_TRUE(seen) << "could not run as an ordinary user";

  EXPECT_NE(seen->find("gold=5 level=3\n"), std::string::npos) << *seen;
  EXPECT_NE(seen->find("after gold=-1 level=4\n"), std::string::npos) << *seen;
  EXPECT_NE(seen->find("later lines=0\n"), std::string::npos) << *seen;
  // Starts at the "later lines=" line and drops it with the first getline. What is left is the
  // log, one message to a line, so the loop counts messages: exactly one, naming the path.
  std::istringstream lines(seen->substr(seen->find("later lines=")));
  std::string line;
  std::getline(lines, line);
  int said = 0;
  while (std::getline(lines, line)) {
    ++said;
    EXPECT_NE(line.find(path()), std::string::npos) << line;
    EXPECT_NE(line.find("progress cannot be saved"), std::string::npos) << line;
  }
  EXPECT_EQ(said, 1) << *seen;

  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_FALSE(any_moved_aside());
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files' raw bytes on a mismatch.
  EXPECT_TRUE(read_bytes(path()) == before) << "the file changed";
  // Back with write access the progress is there, untouched by what the read-only run did.
  fs::permissions(path(), fs::perms::owner_write, fs::perm_options::add);
  auto prefs = PrefStore::open(path(), log_);
  EXPECT_EQ(prefs->get_int("gold"), 5);
  EXPECT_EQ(prefs->get_int("level"), 3);
}

// The name becomes part of the test's name, so it has to be unique and free of spaces and
// punctuation. The fifth value, no_shm, has an effect only together with wal_left.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"File", true, false, false},
                                           ReadOnlyCase{"Directory", false, true, false},
                                           ReadOnlyCase{"FileAndDirectory", true, true, false},
                                           ReadOnlyCase{"FileWithWal", true, false, true},
                                           ReadOnlyCase{"DirectoryWithWal", false, true, true},
                                           ReadOnlyCase{"DirectoryWithWalOnly", false, true, true,
                                                        true}),
                         [](const auto& info) { return info.param.name; });

// The child returns "value lines": "1 1" means that gold was kept in memory although the file is
// no database, and that opening and saving together logged one message.
TEST_F(PrefsAccessTest, ReadOnlyFileThatIsNotAStoreIsLeftWhereItIs) {
  std::ofstream(path(), std::ios::binary) << std::string(4096, 'z');
  fs::permissions(path(), fs::perms::owner_read);
  const std::string file = path();
  auto seen = as_user([&] {
    Log log;
    log.echo = false;
    auto prefs = PrefStore::open(file, log);
    prefs->set_int("gold", 1);
    return std::to_string(prefs->get_int("gold")) + " " + std::to_string(log.lines().size());
  });
  ASSERT_TRUE(seen) << "could not run as an ordinary user";
  EXPECT_EQ(*seen, "1 1");
  EXPECT_FALSE(any_moved_aside());
  EXPECT_TRUE(read_bytes(path()) == std::string(4096, 'z')) << "the file changed";
}

// A second process that takes the store's write lock when told and holds it until told to let
// go. It is forked before this process opens the file, so it shares no SQLite state with it.
class LockHolder {
 public:
  // Commands go to the child through down and its answer comes back through up. If a pipe cannot
  // be made, to_ stays -1, so lock() fails and release() does nothing.
  explicit LockHolder(const std::string& path) {
    int up[2], down[2];
    if (pipe(up) != 0 || pipe(down) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(up[0]);
      close(down[1]);
      char go;
      // The byte's value is not looked at, only its turn: the first means take the lock, the
      // second means let go. End of file instead of a byte makes the child quit.
      if (read(down[0], &go, 1) != 1) _exit(3);
      sqlite3* db = nullptr;
      // EXCLUSIVE takes the write lock at once instead of at the first write. On a store in WAL
      // mode it keeps other writers out while readers can still read.
      const bool held = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
      const char said = held ? 'L' : 'F';
      if (write(up[1], &said, 1) != 1 || read(down[0], &go, 1) != 1) _exit(3);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(0);
    }
    close(up[1]);
    close(down[0]);
    from_ = up[0];
    to_ = down[1];
  }
  ~LockHolder() {
    release();
    if (from_ >= 0) close(from_);
  }
  // Returns only after the child has answered, so on true the lock is already held and the test
  // needs no delay. Call it once per object, since a second byte would make the child let go.
  bool lock() {
    const char go = 'l';
    char said = 0;
    return write(to_, &go, 1) == 1 && read(from_, &said, 1) == 1 && said == 'L';
  }
  // Waits for the child to exit, so the lock is gone when this returns. Setting to_ to -1 makes a
  // second call harmless, which the destructor needs after an explicit release. If the byte cannot
  // be sent, killing the child keeps waitpid from hanging.
  void release() {
    if (to_ < 0) return;
    const char go = 'g';
    if (write(to_, &go, 1) != 1) kill(pid_, SIGKILL);
    close(to_);
    to_ = -1;
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
  int from_ = -1, to_ = -1;
};

// What brings the held-back changes to the file once the lock is gone: another write, or closing
// the store.
enum class SavedBy { NextWrite, Close };

class PrefsLockedTest : public PrefsAccessTest, public ::testing::WithParamInterface<SavedBy> {};

TEST_P(PrefsLockedTest, PlaysOnFromTheMirrorAndSavesOnceTheLockIsGone) {
  LockHolder other(path());
  // The temporary store closes at the end of this statement, so gold is on disk and no connection
  // of this process is open when the other one takes the lock.
  PrefStore::open(path(), log_)->set_int("gold", 5);
  log_.clear();
  ASSERT_TRUE(other.lock());

  auto prefs = PrefStore::open(path(), log_);
  EXPECT_EQ(prefs->get_int("gold"), 5);
  // The warning comes with opening, before anything is saved. The count is checked again after the
  // blocked writes and must still be 1.
  ASSERT_EQ(lines_at_least(log_, LogLevel::Warning), 1);
  EXPECT_NE(log_.lines().back().text.find(path()), std::string::npos) << log_.lines().back().text;
  EXPECT_NE(log_.lines().back().text.find("another process"), std::string::npos)
      << log_.lines().back().text;

  prefs->set_int("gold", 7);
  {
    PrefBatch batch(*prefs);
    prefs->set_int("king", 1);
    prefs->set_int("gems", 40);
  }
  EXPECT_EQ(prefs->get_int("gold"), 7);
  EXPECT_EQ(prefs->get_int("gems"), 40);
  EXPECT_EQ(lines_at_least(log_, LogLevel::Warning), 1);

  other.release();
  if (GetParam() == SavedBy::NextWrite) {
    // This one write has to carry the earlier ones with it: gold 7 and the batch's king and gems
    // must reach the file along with level 2.
    prefs->set_int("level", 2);
  } else {
    prefs.reset();
  }
  Log log;
  log.echo = false;
  auto reopened = PrefStore::open(path(), log);
  EXPECT_EQ(reopened->get_int("gold"), 7);
  EXPECT_EQ(reopened->get_int("king"), 1);
  EXPECT_EQ(reopened->get_int("gems"), 40);
  if (GetParam() == SavedBy::NextWrite) {
    EXPECT_EQ(reopened->get_int("level"), 2);
  }
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(any_moved_aside());
}

INSTANTIATE_TEST_SUITE_P(Saves, PrefsLockedTest,
                         ::testing::Values(SavedBy::NextWrite, SavedBy::Close),
                         [](const auto& info) {
                           return info.param == SavedBy::NextWrite ? "NextWrite" : "Close";
                         });

// Two copies of the game started together on a store that does not exist yet: both make it (one
// waits for the other's table), neither says a word, and what each saved is there.
TEST_F(PrefsAccessTest, TwoCopiesCreatingTheStoreAtOnceBothSave) {
  for (int round = 0; round < 10; ++round) {
    const std::string file = (dir_ / ("race" + std::to_string(round) + ".sqlite")).string();
    int start[2], said[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(said), 0);
    pid_t copies[2];
    for (int copy = 0; copy < 2; ++copy) {
      copies[copy] = fork();
      ASSERT_NE(copies[copy], -1);
      if (copies[copy] != 0) continue;
      // The child gives up its copy of the write end, otherwise its own read below would never see
      // the pipe close.
      close(start[1]);
      close(said[0]);
      char go;
      if (read(start[0], &go, 1) != 0) _exit(3);  // both go when the pipe closes
      Log log;
      log.echo = false;
      auto prefs = PrefStore::open(file, log);
      // Each copy writes its own key, copy0 = 1 and copy1 = 2, so a lost save shows which copy
      // lost it.
      prefs->set_int("copy" + std::to_string(copy), copy + 1);
      std::string lines;
      for (const LogLine& l : log.lines())
        lines += std::string(to_string(l.level)) + ": " + l.text + "\n";
      const bool written =
          write(said[1], lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
      // _exit skips the store's destructor, so the value has to be in the file already when
      // set_int returns.
      _exit(written ? 0 : 3);
    }
    close(start[0]);
    close(said[1]);
    // The starting signal. It comes after both forks, so neither copy gets a head start from being
    // created first.
    close(start[1]);
    // Both copies write to the same pipe, so this ends when the second one has exited too. An
    // empty result means neither logged anything.
    const std::string lines = read_all(said[0]);
    close(said[0]);
    for (pid_t pid : copies) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(lines, "") << "round " << round;
    auto prefs = PrefStore::open(file, log_);
    EXPECT_EQ(prefs->get_int("copy0"), 1) << "round " << round;
    EXPECT_EQ(prefs->get_int("copy1"), 2) << "round " << round;
  }
  EXPECT_TRUE(log_.lines().empty());
}

// The loop makes ten blocked saves, gold 2 to 11, for one warning. After the release, saving level
// also writes the pending gold, and only its last value, 11, has to be found.
TEST_F(PrefsAccessTest, LockTakenAfterOpenIsSaidOnceHoweverManySavesItBlocks) {
  LockHolder other(path());
  auto prefs = PrefStore::open(path(), log_);
  prefs->set_int("gold", 1);
  ASSERT_TRUE(other.lock());
  for (int n = 2; n < 12; ++n) prefs->set_int("gold", n);
  EXPECT_EQ(lines_at_least(log_, LogLevel::Warning), 1);
  other.release();
  prefs->set_int("level", 3);
  Log log;
  log.echo = false;
  auto reopened = PrefStore::open(path(), log);
  EXPECT_EQ(reopened->get_int("gold"), 11);
  EXPECT_EQ(reopened->get_int("level"), 3);
}

// Another process that saves often holds the file again and again: that is one held period,
// said once, and none of what could not be written at a collision is lost.
TEST_F(PrefsAccessTest, ALockTakenAgainAndAgainIsSaidOnceAndLosesNothing) {
  auto prefs = PrefStore::open(path(), log_);
  prefs->set_int("gold", 0);
  for (int n = 1; n <= 5; ++n) {
    // A new holder each round, because one holder can take and release the lock only once.
    LockHolder other(path());
    ASSERT_TRUE(other.lock());
    prefs->set_int("gold", n);
    {
      PrefBatch batch(*prefs);
      prefs->set_int("held" + std::to_string(n), n);
      prefs->set_int("gems", 10 * n);
    }
    other.release();
    // Gets through between two collisions and takes the round's blocked writes with it. It must
    // not count as the end of the trouble, or the next round would warn a second time.
    prefs->set_int("free" + std::to_string(n), n);
  }
  EXPECT_EQ(lines_at_least(log_, LogLevel::Warning), 1);
  int said_again = 0;
  for (const LogLine& l : log_.lines()) said_again += l.text.find("again") != std::string::npos;
  // A message that saving works again may appear once or not at all, but not after each round.
  EXPECT_LE(said_again, 1);

  Log log;
  log.echo = false;
  auto reopened = PrefStore::open(path(), log);
  EXPECT_EQ(reopened->get_int("gold"), 5);
  EXPECT_EQ(reopened->get_int("gems"), 50);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(reopened->get_int("held" + std::to_string(n)), n);
    EXPECT_EQ(reopened->get_int("free" + std::to_string(n)), n);
  }
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace lk
