/*
 * Runs a batch of seeded simulations, each in a forked child, and merges their JSON reports into
 * one. run_sim parses the options, keeps up to the requested number of children going and reads
 * each one's report through its own pipe. In the child, run_one steps an engine with a built-in
 * player, or run_monkey takes its place. The parent files each report by seed and passes them all
 * to summarise, which calls add_progress for a campaign, or to summarise_monkey. Progress and
 * failures go to stderr, so that stdout holds the report alone.
 */
#include "app/sim.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/bot.h"
#include "app/game_registry.h"
#include "app/monkey_run.h"
#include "platform/content_error.h"
#include "platform/engine.h"

namespace lk {

namespace {

using json = nlohmann::json;

BotStyle greedy_style() {
  BotStyle s;
  s.base = "greedy";
  return s;
}

struct SimOptions {
  bool campaign = false;
  bool monkey = false;
  double seconds = 600;  // monkey: game seconds of frames per run
  int level = 1;
  int runs = 1;
  uint64_t seed = 1;
  int jobs = 1;
  BotLimits limits;
  std::string assets;
  std::string out;
  std::string ads = "finished";
  bool ads_given = false;  // --ads was on the command line: the casual player watches adverts
  BotStyle style = greedy_style();
};

const char* kUsage =
    "usage: lanekeep sim [--level N | --campaign] [--bot greedy|campaign|casual|monkey]\n"
    "                    [--runs K] [--seed S] [--jobs J] [--seconds N] [--max-level L]\n"
    "                    [--max-battles B] [--ads OUTCOME] [--shop cheapest|value]\n"
    "                    [--roster KINDS] [--assets DIR] [--out FILE]\n"
    "  Runs K seeds (S, S+1, ...) headless at 1/60 s frames with the greedy bot (a level) or\n"
    "  the campaign bot (from the menu), J at a time, and prints a JSON report. With --bot\n"
    "  monkey each run presses at random from the menu on for N seconds of frames (default\n"
    "  600) while the game's invariants are checked; the report lists every violation.\n"
    "  With --bot casual (a person's pace, no adverts unless --ads is given) the campaign is\n"
    "  played from the menu, shopping in the --shop order; --roster limits the unit kinds\n"
    "  any built-in player deploys (e.g. archer,mage).\n";

// Accepts v only when stoll consumed all of it and the result lies in lo..hi: "12x" stops after
// two characters of three and is refused. A stoll failure, no digits or an overflow, is swallowed
// so that it ends in the same message as a value out of range.
int64_t number(const std::string& opt, const std::string& v, int64_t lo, int64_t hi) {
  try {
    size_t used = 0;
    long long x = std::stoll(v, &used);
    if (used == v.size() && x >= lo && x <= hi) return x;
  } catch (const std::exception&) {
  }
  throw std::invalid_argument(opt + ": expected an integer " + std::to_string(lo) + ".." +
                              std::to_string(hi) + ", got \"" + v + "\"");
}

// Options apply left to right, a later one overriding an earlier one. A bad option throws
// std::invalid_argument, which run_sim turns into the usage text and exit code 2.
SimOptions parse(const std::vector<std::string>& args) {
  SimOptions o;
  o.assets = LK_DEFAULT_ASSETS;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps i onto the value, so the loop's own ++i then reaches the next option; a still refers
    // to the option's name.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + ": missing value");
      return args[++i];
    };
    if (a == "--campaign") {
      o.campaign = true;
    } else if (a == "--bot") {
      std::string bot = value();
      if (bot != "greedy" && bot != "campaign" && bot != "casual" && bot != "monkey")
        throw std::invalid_argument("--bot: expected greedy, campaign, casual or monkey");
      o.style.base = bot;
      // --bot sets both mode flags afresh, so it cancels a --campaign given before it but not one
      // given after it.
      o.campaign = bot == "campaign" || bot == "casual";
      o.monkey = bot == "monkey";
    } else if (a == "--shop") {
      o.style.shop = value();
      if (o.style.shop != "cheapest" && o.style.shop != "value")
        throw std::invalid_argument("--shop: expected cheapest or value");
    } else if (a == "--roster") {
      std::string why;
      // The list goes through the bot-name parser behind a greedy prefix; only the roster is taken
      // from the result, so the chosen base and shop order stay as they were.
      std::optional<BotStyle> st = parse_bot_name("greedy:roster=" + value(), why);
      if (!st) throw std::invalid_argument("--roster: " + why);
      o.style.roster = st->roster;
    } else if (a == "--seconds") {
      o.seconds = static_cast<double>(number(a, value(), 1, 24 * 3600));
    } else if (a == "--level")
      o.level = static_cast<int>(number(a, value(), 1, 1000));
    else if (a == "--runs")
      o.runs = static_cast<int>(number(a, value(), 1, 100000));
    else if (a == "--seed")
      o.seed = static_cast<uint64_t>(number(a, value(), 0, INT64_MAX));
    else if (a == "--jobs")
      o.jobs = static_cast<int>(number(a, value(), 1, 256));
    else if (a == "--max-level")
      o.limits.max_level = static_cast<int>(number(a, value(), 1, 1000));
    else if (a == "--max-battles")
      o.limits.max_battles = static_cast<int>(number(a, value(), 1, 100000));
    else if (a == "--assets")
      o.assets = value();
    else if (a == "--out")
      o.out = value();
    else if (a == "--ads") {
      o.ads = value();
      o.ads_given = true;
      if (o.ads != "finished" && o.ads != "skipped" && o.ads != "failed" && o.ads != "unready")
        throw std::invalid_argument("--ads: expected finished, skipped, failed or unready");
    } else
      throw std::invalid_argument(a + ": unknown option");
  }
  // --campaign alone means the campaign player.
  if (o.campaign && o.style.base == "greedy") o.style.base = "campaign";
  // Taken from the flag, not from o.ads, which holds an outcome even when --ads was not given.
  o.style.ads = o.ads_given;
  return o;
}

// One run inside a child process: the game's class-wide state is per process.
json run_one(const SimOptions& o, uint64_t seed) {
  Engine e(game_registry(), sim_engine_config(o.assets, o.ads, seed));
  std::string why;
  auto bot = make_bot(bot_name(o.style), why, o.limits);
  if (!bot) throw std::invalid_argument(why);
  e.start(o.campaign ? 0 : o.level);
  const float dt = 1.0f / 60.0f;
  // Game-time budget: every battle may run to its cap.
  double budget = o.campaign ? o.limits.max_battles * (o.limits.max_battle_seconds + 60)
                             : o.limits.max_battle_seconds + 60;
  // The budget stops a bot that never finishes: limits of 10 battles at 300 s would give a
  // campaign 10 * (300 + 60) = 3600 game seconds, and a single level 360.
  while (!bot->finished(e) && e.time() < budget && !e.quit_requested()) {
    // The bot acts first, so that its presses are in place for the frame that follows.
    bot->before_frame(e);
    e.run_frame(dt);
  }
  json r = bot->report();
  r["seed"] = seed;
  r["gameSeconds"] = e.time();
  r["frames"] = e.frame();
  return r;
}

// A launched run as the parent sees it: fd is the read end of its pipe, which run_sim closes, and
// data gathers the report until end of file.
struct Child {
  pid_t pid;
  int fd;
  uint64_t seed;
  std::string data;
};

MonkeyRunOptions monkey_options(const SimOptions& o) {
  MonkeyRunOptions m;
  m.assets = o.assets;
  m.ads = o.ads;
  m.seconds = o.seconds;
  return m;
}

// The run speed goes to stderr: wall time differs between machines, the report must not.
void print_speed(const json& r) {
  double wall = r.value("wallSeconds", 0.0), game = r["gameSeconds"].get<double>();
  std::fprintf(stderr,
               "lanekeep sim: seed %llu: %.0f game s in %.1f wall s (%.0fx), %lld presses\n",
               static_cast<unsigned long long>(r["seed"].get<uint64_t>()), game, wall,
               wall > 0 ? game / wall : 0.0, static_cast<long long>(r["presses"].get<int64_t>()));
}

// Per level, the player's progress through it: the first attempt, the attempts until the first
// win, and the wins' tower health and deployments.
struct Progress {
  int reached = 0, first_won = 0, won = 0, unbeaten = 0, attempts_max = 0;
  double attempts_sum = 0, tower_sum = 0, stars = 0, gems = 0, upgrades = 0;
  int wins = 0;
  std::map<std::string, double> deployed;
};

// Rounds to three decimals, so 2 out of 3 gives 0.667; with nothing to average the result is 0
// instead of a division by zero.
double mean_of(double sum, int n) {
  return n > 0 ? std::round(sum / n * 1000) / 1000 : 0.0;
}

// tries and beaten start empty for each run, while by_level spans them all, and battles must be
// listed in the order played. A run that loses level 3 twice and then wins it adds 1 to reached, 0
// to first_won, 1 to won and 3 to attempts_sum; another win there adds to wins and tower_sum but
// not to won.
void add_progress(json& per_level, const std::vector<json>& runs) {
  std::map<int, Progress> by_level;
  for (const json& r : runs) {
    std::map<int, int> tries;
    std::map<int, bool> beaten;
    for (const json& b : r["battles"]) {
      const int lv = b["level"];
      Progress& P = by_level[lv];
      const bool won = b["won"].get<bool>();
      // Counts this battle and tests whether it is the run's first at this level; stars, gems and
      // upgrades are taken only then, so retries do not weigh on them.
      if (tries[lv]++ == 0) {
        ++P.reached;
        P.first_won += won ? 1 : 0;
        P.stars += b.value("stars", 0);
        P.gems += b.value("gems", 0);
        P.upgrades += b.value("upgrades", 0);
      }
      if (won) {
        ++P.wins;
        P.tower_sum += b.value("towerHealthLeft", 0.0);
      }
      if (won && !beaten[lv]) {
        beaten[lv] = true;
        ++P.won;
        P.attempts_sum += tries[lv];
        P.attempts_max = std::max(P.attempts_max, tries[lv]);
      }
      for (auto it = b["deployed"].begin(); it != b["deployed"].end(); ++it)
        P.deployed[it.key()] += it.value().get<int>();
    }
  }
  for (auto& [lv, P] : by_level) {
    json& L = per_level[std::to_string(lv)];
    L["firstAttemptWinRate"] = mean_of(P.first_won, P.reached);
    L["attempts"] = {{"mean", mean_of(P.attempts_sum, P.won)}, {"max", P.attempts_max}};
    L["unbeaten"] = P.reached - P.won;
    L["towerHealthLeft"] = mean_of(P.tower_sum, P.wins);
    L["firstAttempt"] = {{"stars", mean_of(P.stars, P.reached)},
                         {"gems", mean_of(P.gems, P.reached)},
                         {"upgrades", mean_of(P.upgrades, P.reached)}};
    // Shares are of all units deployed at this level over all runs: 30 archers and 10 mages give
    // 0.75 and 0.25. Kinds with a zero count are left out, so the division is not reached when
    // nothing was deployed.
    double total = 0;
    for (auto& kv : P.deployed) total += kv.second;
    json share = json::object();
    for (auto& kv : P.deployed)
      if (kv.second > 0) share[kv.first] = std::round(kv.second / total * 1000) / 1000;
    L["deployedShare"] = share;
  }
}

// Sums the battles of all runs per level first, then divides by the number of battles, so a run
// that fought a level more often weighs more in its means.
json summarise(const SimOptions& o, const std::vector<json>& runs) {
  std::map<int, json> levels;
  std::map<int, std::vector<double>> times;
  for (const json& r : runs) {
    for (const json& b : r["battles"]) {
      int lv = b["level"];
      json& L = levels[lv];
      // A level met for the first time starts as null; the zeros must be in place before the get
      // calls below, which throw on null.
      if (L.is_null())
        L = {{"battles", 0},   {"wins", 0},   {"goldEarned", 0},
             {"goldSpent", 0}, {"reward", 0}, {"deployed", json::object()}};
      L["battles"] = L["battles"].get<int>() + 1;
      L["wins"] = L["wins"].get<int>() + (b["won"].get<bool>() ? 1 : 0);
      L["goldEarned"] = L["goldEarned"].get<int64_t>() + b["goldEarned"].get<int64_t>();
      L["goldSpent"] = L["goldSpent"].get<int64_t>() + b["goldSpent"].get<int64_t>();
      L["reward"] = L["reward"].get<int64_t>() + b["reward"].get<int64_t>();
      for (auto it = b["deployed"].begin(); it != b["deployed"].end(); ++it)
        L["deployed"][it.key()] = L["deployed"].value(it.key(), 0) + it.value().get<int>();
      times[lv].push_back(b["seconds"].get<double>());
    }
  }
  json per_level = json::object();
  for (auto& entry : levels) {
    // Named, not a structured binding: the lambda below captures it (clang 14 cannot).
    const int lv = entry.first;
    json& L = entry.second;
    // At least 1, since an entry exists only once a battle was counted, so dividing by n is
    // defined.
    int n = L["battles"];
    auto& t = times[lv];
    double mean = 0;
    for (double x : t) mean += x;
    mean /= std::max<size_t>(1, t.size());
    per_level[std::to_string(lv)] = {{"battles", n},
                                     {"winRate", static_cast<double>(L["wins"].get<int>()) / n},
                                     {"meanBattleSeconds", std::round(mean * 100) / 100},
                                     {"meanGoldEarned", L["goldEarned"].get<double>() / n},
                                     {"meanGoldSpent", L["goldSpent"].get<double>() / n},
                                     {"meanReward", L["reward"].get<double>() / n},
                                     {"deployedPerBattle", [&] {
                                        json d = json::object();
                                        for (auto it = L["deployed"].begin();
                                             it != L["deployed"].end(); ++it)
                                          d[it.key()] = it.value().get<double>() / n;
                                        return d;
                                      }()}};
  }
  // Must follow the loop above, whose assignment replaces a level's whole entry and would drop the
  // keys added here.
  if (o.campaign) add_progress(per_level, runs);
  json out{{"mode", o.campaign ? "campaign" : "level"},
           {"bot", bot_name(o.style)},
           {"runs", runs.size()},
           {"ads", o.ads},
           {"levels", per_level}};
  if (!o.campaign) out["level"] = o.level;
  json per_run = json::array();
  for (const json& r : runs) {
    json x{
        {"seed", r["seed"]}, {"battles", r["battles"].size()}, {"gameSeconds", r["gameSeconds"]}};
    if (o.campaign) x["curve"] = r["curve"];
    per_run.push_back(x);
  }
  out["perRun"] = per_run;
  return out;
}

}  // namespace

int run_sim(const std::vector<std::string>& args) {
  // Checked before parsing, so --help works even beside options that parse would refuse.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  SimOptions o;
  try {
    o = parse(args);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "lanekeep sim: %s\n%s", e.what(), kUsage);
    return 2;
  }
  std::vector<json> results(o.runs);
  std::vector<Child> running;
  int next = 0, done = 0;
  // Forks run i and keeps the read end of its pipe; the child does not return from this lambda but
  // ends in _exit.
  auto launch = [&](int i) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    uint64_t seed = o.seed + static_cast<uint64_t>(i);
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      std::string text;
      int code = 0;
      // An exception must not travel up the child's copy of the caller's stack, so it becomes an
      // error object for the parent to print.
      try {
        text = (o.monkey ? run_monkey(monkey_options(o), seed) : run_one(o, seed)).dump();
      } catch (const std::exception& ex) {
        text = json{{"error", ex.what()}, {"seed", seed}}.dump();
        code = 2;
      }
      size_t off = 0;
      // write may take only part of the text, so the loop carries on from off until the rest is
      // out.
      while (off < text.size()) {
        ssize_t w = write(fds[1], text.data() + off, text.size() - off);
        if (w <= 0) break;
        off += static_cast<size_t>(w);
      }
      // Skips the exit handlers and the stdio buffers copied by fork, which could otherwise be
      // flushed a second time.
      _exit(code);
    }
    // The parent must drop its write end before reading or forking again: read reports end of file
    // only once no process holds one, and a later child would inherit it.
    close(fds[1]);
    running.push_back({pid, fds[0], seed, {}});
  };
  while (done < o.runs) {
    while (next < o.runs && static_cast<int>(running.size()) < o.jobs) launch(next++);
    // Read the children in launch order; each writes once and exits.
    Child c = running.front();
    // Taken from the front, so a slot opens only when the oldest child is done, even if a later
    // one finished sooner.
    running.erase(running.begin());
    char buf[65536];
    ssize_t n;
    while ((n = read(c.fd, buf, sizeof buf)) > 0) c.data.append(buf, static_cast<size_t>(n));
    close(c.fd);
    int status = 0;
    // Reaps the child; its exit status goes unused, since the text it sent decides whether the run
    // succeeded.
    waitpid(c.pid, &status, 0);
    // With exceptions off, empty or broken text gives a discarded value, which is how a child that
    // died before reporting shows up.
    json r = json::parse(c.data, nullptr, false);
    if (r.is_discarded() || r.contains("error")) {
      std::fprintf(stderr, "lanekeep sim: run with seed %llu failed: %s\n",
                   static_cast<unsigned long long>(c.seed),
                   r.is_discarded() ? "no report" : r["error"].get<std::string>().c_str());
      return 2;
    }
    if (o.monkey) print_speed(r);
    // The offset from the first seed is the run's index: with --seed 5, seed 7 lands at 2.
    results[c.seed - o.seed] = std::move(r);
    ++done;
    std::fprintf(stderr, "lanekeep sim: %d/%d runs done\n", done, o.runs);
  }
  json report = o.monkey ? summarise_monkey(monkey_options(o), results) : summarise(o, results);
  std::string text = report.dump(1) + "\n";
  if (o.out.empty()) {
    std::fputs(text.c_str(), stdout);
  } else {
    FILE* f = std::fopen(o.out.c_str(), "w");
    if (!f) {
      std::fprintf(stderr, "lanekeep sim: --out %s: cannot write\n", o.out.c_str());
      return 1;
    }
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  return 0;
}

}  // namespace lk
