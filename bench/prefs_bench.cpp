// Durable writes to a file store and mirror reads. The write benchmark also reports the median
// and 99th percentile of single writes, which is what a frame that saves actually pays.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"

namespace {

namespace fs = std::filesystem;

struct TempStore {
  TempStore() {
    dir = fs::temp_directory_path() / ("lk-prefs-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    prefs = lk::PrefStore::open((dir / "prefs.sqlite").string(), log);
  }
  ~TempStore() {
    prefs.reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  lk::Log log;
  std::unique_ptr<lk::PrefStore> prefs;
};

void BM_DurableWrite(benchmark::State& state) {
  TempStore store;
  const std::string keys[] = {"Gold", "Level", "MusicVolume", "SoundVolume", "HighScore"};
  std::vector<double> us;
  us.reserve(1 << 16);
  int32_t n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    store.prefs->set_int(keys[n % 5], n);
    const auto t1 = std::chrono::steady_clock::now();
    ++n;
    if (us.size() < us.capacity()) {
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
  }
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    // The writes that trigger a WAL checkpoint pay its fsync.
    state.counters["max_us"] = us.back();
  }
  if (!store.log.lines().empty()) state.SkipWithError("the store logged a problem");
}
BENCHMARK(BM_DurableWrite);

void BM_MirrorRead(benchmark::State& state) {
  TempStore store;
  for (int k = 0; k < 100; ++k) store.prefs->set_int("key" + std::to_string(k), k);
  const std::string key = "key42";
  for (auto _ : state) benchmark::DoNotOptimize(store.prefs->get_int(key, -1));
}
BENCHMARK(BM_MirrorRead);

}  // namespace

namespace {

// What one save costs while another process holds the store's write lock: the game must not
// freeze, so no save may wait long for it.
void BM_SaveWhileLocked(benchmark::State& state) {
  TempStore store;
  store.prefs->set_int("Gold", 0);
  sqlite3* other = nullptr;
  sqlite3_open((store.dir / "prefs.sqlite").c_str(), &other);
  if (sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
    state.SkipWithError("could not take the lock");
  std::vector<double> us;
  int32_t n = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    store.prefs->set_int("Gold", ++n);
    us.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["max_us"] = us.back();
  }
}
BENCHMARK(BM_SaveWhileLocked)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
