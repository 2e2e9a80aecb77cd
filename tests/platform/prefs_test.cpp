/*
 * Exercises the preference store through its public calls: what reads return, what survives the
 * death of a process, and what becomes of paths and files it cannot use. The fixture gives every
 * test its own directory and a silent log, and the tests judge failures by counting and reading
 * the errors in that log. Persistence is checked by opening the same path again and comparing all
 * entries. Where a process has to die or be restricted, a forked child does the writing and the
 * parent judges it by its exit status and by the file it leaves.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "platform/log.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() /
           ("lk-prefs-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir_);
    log_.echo = false;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string file(const std::string& name = "prefs.sqlite") const {
    return (dir_ / name).string();
  }
  // Stores opened here report to log_, also for later writes, so errors() covers a store's whole
  // life and not just its opening.
  std::unique_ptr<PrefStore> open(const std::string& path) { return PrefStore::open(path, log_); }
  int errors() const {
    int n = 0;
    for (const LogLine& l : log_.lines()) n += l.level == LogLevel::Error;
    return n;
  }
  // Returns a reference into the log, so it is good only until the log is cleared. The static
  // empty string gives the no-error case something lasting to refer to.
  const std::string& first_error() const {
    for (const LogLine& l : log_.lines()) {
      if (l.level == LogLevel::Error) return l.text;
    }
    static const std::string none;
    return none;
  }

  fs::path dir_;
  Log log_;
};

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Equal sizes plus every wanted key being found means the key sets are the same. Only the number
// that matches the entry's type is compared, so the other one in a literal such as {true, 0,
// 0.75f} is a filler. The ASSERTs leave this helper, not the calling test.
void expect_same(const std::map<std::string, PrefEntry>& want,
                 const std::map<std::string, PrefEntry>& got) {
  ASSERT_EQ(want.size(), got.size());
  for (const auto& [key, e] : want) {
    auto it = got.find(key);
    ASSERT_NE(it, got.end()) << "missing key '" << key << "'";
    EXPECT_EQ(e.is_float, it->second.is_float) << key;
    if (e.is_float) {
      EXPECT_EQ(e.f, it->second.f) << key;
    } else {
      EXPECT_EQ(e.i, it->second.i) << key;
    }
  }
}

class PrefsSemanticsTest : public PrefsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrefsSemanticsTest, DefaultsTypesAndDeleteAll) {
  const std::string path = GetParam() ? file() : ":memory:";
  auto prefs = open(path);

  EXPECT_EQ(prefs->get_int("missing"), 0);
  EXPECT_EQ(prefs->get_int("missing", 7), 7);
  EXPECT_EQ(prefs->get_float("missing"), 0.0f);
  EXPECT_EQ(prefs->get_float("missing", 2.5f), 2.5f);
  EXPECT_FALSE(prefs->has("missing"));

  // The smallest 32-bit int, written as a subtraction because 2147483648 alone does not fit an
  // int.
  prefs->set_int("gold", -2147483647 - 1);
  prefs->set_float("volume", 0.25f);
  EXPECT_EQ(prefs->get_int("gold", 1), -2147483647 - 1);
  EXPECT_EQ(prefs->get_float("volume", 1), 0.25f);
  // Reading as the other type gives the reader's fallback, not a conversion.
  EXPECT_EQ(prefs->get_float("gold", 9.5f), 9.5f);
  EXPECT_EQ(prefs->get_int("volume", 9), 9);

  // A key holds one value of one type: writing the int replaces the float, so the float read below
  // gives its fallback -1 and not 0.25 or 3.
  prefs->set_int("volume", 3);
  EXPECT_EQ(prefs->get_int("volume"), 3);
  EXPECT_EQ(prefs->get_float("volume", -1), -1.0f);
  EXPECT_TRUE(prefs->has("volume"));
  expect_same({{"gold", {false, -2147483647 - 1, 0}}, {"volume", {false, 3, 0}}}, prefs->entries());

  prefs->delete_all();
  EXPECT_TRUE(prefs->entries().empty());
  EXPECT_FALSE(prefs->has("gold"));
  EXPECT_EQ(prefs->get_int("gold", 4), 4);
  prefs->set_float("after", 1.5f);
  EXPECT_EQ(prefs->get_float("after"), 1.5f);
  EXPECT_EQ(errors(), 0);
  if (!GetParam()) {
    // The name must be taken as a request for memory and not create a file called that in the
    // working directory.
    EXPECT_FALSE(fs::exists(":memory:"));
  }
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, PrefsSemanticsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_F(PrefsTest, KeysWithQuotesAndSqlRoundTrip) {
  const std::string path = file();
  // The s suffix keeps the zero byte inside "a\0b". As a plain literal the key would end at that
  // byte and become "a".
  const std::vector<std::string> keys = {"it's",  "say \"hi\"", "x'); DROP TABLE prefs;--",
                                         "%_*?",  "ключ ü",     "",
                                         "a\0b"s, "semi;colon"};
  std::map<std::string, PrefEntry> want;
  {
    auto prefs = open(path);
    for (size_t n = 0; n < keys.size(); ++n) {
      // Alternates the types so both kinds of value go through odd keys: index 1 stores the float
      // 1.5, index 2 the int 2000.
      if (n % 2) {
        prefs->set_float(keys[n], 0.5f + static_cast<float>(n));
      } else {
        prefs->set_int(keys[n], static_cast<int32_t>(n) * 1000);
      }
    }
    // Taken from the open store, then compared with what a new one reads from the file. The size
    // check catches two keys being merged into one, which the comparison alone would not show.
    want = prefs->entries();
  }
  ASSERT_EQ(want.size(), keys.size());
  auto reopened = open(path);
  expect_same(want, reopened->entries());
  EXPECT_EQ(errors(), 0);
}

enum class Death { Kill, ExitWithoutClose };

class PrefsPersistenceTest : public PrefsTest, public ::testing::WithParamInterface<Death> {};

// The child overwrites level, changes swap from float to int and deletes dropped, so the parent
// sees whether the last state survived and not merely some of the writes. Neither way of dying
// runs the store's destructor.
TEST_P(PrefsPersistenceTest, EveryReturnedWriteSurvivesTheProcess) {
  // Also checks that missing parent directories are made.
  const std::string path = file("nested/deeper/prefs.sqlite");
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    Log log;
    log.echo = false;
    auto prefs = PrefStore::open(path, log);
    prefs->set_int("dropped", 1);
    prefs->delete_all();
    prefs->set_int("level", 4);
    prefs->set_float("music", 0.75f);
    prefs->set_float("swap", 2.0f);
    prefs->set_int("swap", 8);
    prefs->set_int("level", 5);
    if (GetParam() == Death::Kill) raise(SIGKILL);
    _exit(log.lines().empty() ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  if (GetParam() == Death::Kill) {
    ASSERT_TRUE(WIFSIGNALED(status));
  } else {
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
  }

  auto prefs = open(path);
  expect_same({{"level", {false, 5, 0}}, {"music", {true, 0, 0.75f}}, {"swap", {false, 8, 0}}},
              prefs->entries());
  EXPECT_EQ(errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Deaths, PrefsPersistenceTest,
                         ::testing::Values(Death::Kill, Death::ExitWithoutClose),
                         [](const auto& info) {
                           return info.param == Death::Kill ? "Sigkill" : "ExitWithoutClose";
                         });

// The inner batch ends before the kill but the outer one does not, so king must not be saved
// either. Gems goes back to 100, the value written before the batch. The same two writes in a
// batch that ends are then both kept.
TEST_F(PrefsTest, KilledInsideABatchKeepsNoneOfItsWritesAndEveryEarlierOne) {
  const std::string path = file();
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    Log log;
    log.echo = false;
    auto prefs = PrefStore::open(path, log);
    prefs->set_int("gems", 100);
    {
      PrefBatch outer(*prefs);
      prefs->set_int("gems", 40);
      {
        PrefBatch inner(*prefs);
        prefs->set_int("king", 1);
      }
      raise(SIGKILL);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto prefs = open(path);
  expect_same({{"gems", {false, 100, 0}}}, prefs->entries());

  {
    PrefBatch batch(*prefs);
    prefs->set_int("gems", 40);
    prefs->set_int("king", 1);
  }
  prefs.reset();
  expect_same({{"gems", {false, 40, 0}}, {"king", {false, 1, 0}}}, open(path)->entries());
  EXPECT_EQ(errors(), 0);
}

// The maker is a plain function pointer, so the lambdas in the table cannot capture anything and
// get the path and log as arguments.
struct BadFile {
  const char* name;
  // Builds the unusable thing at the path.
  void (*make)(const std::string& path, Log& log);
};

// A real store with its table or a column renamed in place: a valid SQLite file that is not ours.
void make_renamed(const std::string& path, const std::string& from, const std::string& to,
                  Log& log) {
  // The store closes at the end of this statement, which brings its content into the main file,
  // the only one read and patched below.
  PrefStore::open(path, log)->set_int("k", 1);
  std::string bytes = read_bytes(path);
  size_t hits = 0;
  // The new name must be as long as the old one, as "prefs" and "notes" are, because SQLite finds
  // its data by offset and a shift would ruin the file. The search resumes at the replaced spot,
  // so the new name must not contain the old one.
  for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at)) {
    bytes.replace(at, from.size(), to);
    ++hits;
  }
  // If the name never occurred, the file would still be a good store and the test would prove
  // nothing.
  ASSERT_GT(hits, 0u);
  write_bytes(path, bytes);
}

class PrefsCorruptTest : public PrefsTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefsCorruptTest, MovedAsideLoggedAndReplacedByAWorkingStore) {
  const std::string path = file();
  GetParam().make(path, log_);
  // Drops whatever making the bad file logged, so the single error expected below comes from
  // opening it.
  log_.clear();

  {
    auto prefs = open(path);
    EXPECT_TRUE(prefs->entries().empty());
    ASSERT_EQ(errors(), 1);
    EXPECT_NE(first_error().find(path), std::string::npos) << first_error();
    EXPECT_NE(first_error().find(".corrupt-"), std::string::npos) << first_error();
    prefs->set_int("coins", 12);
    prefs->set_float("speed", 1.5f);
  }
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 tests for a prefix. A WAL moved along with the store is not counted,
    // so one store set aside gives exactly 1.
    aside += name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos;
  }
  EXPECT_EQ(aside, 1);

  log_.clear();
  auto reopened = open(path);
  EXPECT_EQ(errors(), 0);
  expect_same({{"coins", {false, 12, 0}}, {"speed", {true, 0, 1.5f}}}, reopened->entries());
}

// The first is no database at all. The other two open as SQLite files, and only a look at their
// table and columns tells them from a real store.
const BadFile kBadFiles[] = {
    {"Garbage",
     [](const std::string& path, Log&) {
       write_bytes(path, std::string(5000, '\x5a') + "not a database at all");
     }},
    {"ForeignDatabase",
     [](const std::string& path, Log& log) { make_renamed(path, "prefs", "notes", log); }},
    {"WrongColumns",
     [](const std::string& path, Log& log) { make_renamed(path, "ivalue", "ivalux", log); }},
};

INSTANTIATE_TEST_SUITE_P(BadFiles, PrefsCorruptTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return info.param.name; });

// A directory holds more than a store: it is never moved, however the path reaches it.
class PrefsDirectoryTest : public PrefsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrefsDirectoryTest, IsNeverMovedAndPlayGoesOnInMemory) {
  fs::create_directories(dir_ / "keep" / "inside");
  fs::create_directory_symlink(dir_ / "keep", dir_ / "link");
  const std::string path = file(GetParam());
  auto prefs = open(path);
  ASSERT_EQ(errors(), 1);
  EXPECT_NE(first_error().find(path), std::string::npos) << first_error();
  EXPECT_NE(first_error().find("in-memory"), std::string::npos) << first_error();
  prefs->set_int("a", 1);
  EXPECT_EQ(prefs->get_int("a"), 1);
  prefs.reset();
  EXPECT_TRUE(fs::exists(dir_ / "keep" / "inside"));
  // Opening makes missing parent directories, but for a path like nosuch/../keep it must not leave
  // a nosuch directory behind.
  EXPECT_FALSE(fs::exists(dir_ / "nosuch"));
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
        << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Paths, PrefsDirectoryTest,
                         ::testing::Values("keep", "nosuch/../keep", "link", "nosuch/../link"));

TEST_F(PrefsTest, UnusablePathFallsBackToMemory) {
  // A regular file stands where the parent directory would have to be, so that directory cannot be
  // made and the store cannot be created.
  write_bytes(file("blocker"), "a file where a directory should be");
  auto prefs = open(file("blocker/prefs.sqlite"));
  ASSERT_EQ(errors(), 1);
  EXPECT_NE(first_error().find("in-memory"), std::string::npos) << first_error();
  prefs->set_int("a", 1);
  EXPECT_EQ(prefs->get_int("a"), 1);
}

TEST_F(PrefsTest, FailedWriteIsLoggedAndTheMirrorKeepsTheValue) {
  const std::string path = file();
  // Closes before the fork, so the child does not inherit an open SQLite connection, which must
  // not be used across a fork.
  open(path)->set_int("kept", 1);
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    Log log;
    log.echo = false;
    auto prefs = PrefStore::open(path, log);
    // No file may grow any more: the next write to disk fails.
    signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    prefs->set_int("lost", 2);
    const bool logged = log.lines().size() == 1 && log.lines()[0].level == LogLevel::Error &&
                        log.lines()[0].text.find("lost") != std::string::npos;
    // EXPECT results in the child would not reach the parent's report, so both checks are folded
    // into the exit status: one error naming the key, and the value still readable.
    _exit(logged && prefs->get_int("lost") == 2 ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  auto prefs = open(path);
  EXPECT_EQ(errors(), 0);
  expect_same({{"kept", {false, 1, 0}}}, prefs->entries());
}

TEST(PrefsDefaultPath, FollowsXdgDataHomeElseHome) {
  // Copies the value, since the pointer from getenv may not survive the setenv calls below. An
  // empty optional marks a variable that was not set, which differs from one set to nothing.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg = saved("XDG_DATA_HOME");
  const auto home = saved("HOME");

  setenv("HOME", "/home/player", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(PrefStore::default_path(), "/data/xdg/lanekeep/prefs.sqlite");
  // A variable that is set but empty must count as not set, or the path would start at /lanekeep.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(PrefStore::default_path(), "/home/player/.local/share/lanekeep/prefs.sqlite");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PrefStore::default_path(), "/home/player/.local/share/lanekeep/prefs.sqlite");

  // Puts the environment back for tests that run later in this process. The checks above are
  // EXPECTs, so a failed one still gets here.
  for (const auto& [name, value] : {std::pair{"XDG_DATA_HOME", xdg}, std::pair{"HOME", home}}) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
}

}  // namespace
}  // namespace lk
