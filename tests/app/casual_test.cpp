// The casual player: its own draws make the same player for a seed, at a person's pace with a
// share of slips; its name carries its options; the campaign report holds each level's progress.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/bot.h"
#include "app/casual_pace.h"

namespace lk {
namespace {

std::string capture(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

TEST(CasualPace, ASeedGivesTheSameDecisions) {
  CasualPace a(11), b(11), c(12);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    double ga = a.next_gap(), gc = c.next_gap();
    EXPECT_EQ(ga, b.next_gap());
    EXPECT_EQ(a.slip(), b.slip());
    EXPECT_EQ(a.pick(7), b.pick(7));
    c.slip();
    c.pick(7);
    differs = differs || ga != gc;
  }
  EXPECT_TRUE(differs) << "another seed, another player";
}

// Over a few hundred looks: every gap inside 0.7..1.5 s, about one look in five a slip.
TEST(CasualPace, PacingAndSlips) {
  for (uint64_t seed : {1u, 2u, 99u}) {
    CasualPace p(seed);
    double lo = 10, hi = 0;
    int slips = 0;
    const int looks = 500;
    for (int i = 0; i < looks; ++i) {
      double g = p.next_gap();
      lo = std::min(lo, g);
      hi = std::max(hi, g);
      slips += p.slip() ? 1 : 0;
    }
    EXPECT_GE(lo, 0.7) << seed;
    EXPECT_LE(hi, 1.5) << seed;
    EXPECT_LT(lo, 0.75) << seed << ": the quick end is used";
    EXPECT_GT(hi, 1.45) << seed << ": the slow end is used";
    EXPECT_NEAR(slips / double(looks), 0.2, 0.05) << seed;
  }
}

TEST(BotName, OptionsReadBackAndBadOnesAreNamed) {
  struct Case {
    const char* name;
    const char* read_back;  // null: refused
  };
  const Case cases[] = {
      {"casual", "casual:shop=value"},
      {"casual:shop=cheapest:ads", "casual:shop=cheapest:ads"},
      {"campaign:roster=archer,mage", "campaign:roster=archer,mage"},
      {"greedy", "greedy"},
      {"casual:shop=dearest", nullptr},
      {"campaign:roster=archer,dragon", nullptr},
      {"patient", nullptr},
  };
  for (const Case& c : cases) {
    std::string why;
    std::optional<BotStyle> st = parse_bot_name(c.name, why);
    if (!c.read_back) {
      EXPECT_FALSE(st) << c.name;
      EXPECT_FALSE(why.empty()) << c.name;
      continue;
    }
    ASSERT_TRUE(st) << c.name << ": " << why;
    EXPECT_EQ(bot_name(*st), c.read_back);
  }
}

// A short campaign of the casual player: the same report for a seed, with every level's
// progress fields in the form reported, and a roster keeps to its kinds.
TEST(CasualSim, ReportsEachLevelsProgressTheSameForASeed) {
  std::string cmd = std::string(LK_LANEKEEP_BIN) +
                    " sim --campaign --bot casual --shop cheapest --roster archer,warrior"
                    " --max-level 2 --runs 2 --jobs 2 --seed 4 2>/dev/null";
  std::string a = capture(cmd), b = capture(cmd);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  nlohmann::json r = nlohmann::json::parse(a);
  for (const char* lv : {"1", "2"}) {
    const nlohmann::json& L = r["levels"][lv];
    ASSERT_TRUE(L.is_object()) << lv;
    double rate = L["firstAttemptWinRate"];
    EXPECT_GE(rate, 0.0);
    EXPECT_LE(rate, 1.0);
    EXPECT_GE(L["attempts"]["mean"].get<double>(), 1.0) << lv;
    EXPECT_GE(L["attempts"]["max"].get<int>(), 1) << lv;
    EXPECT_EQ(L["unbeaten"], 0) << lv << ": the run stops once level 2 is won";
    EXPECT_GT(L["towerHealthLeft"].get<double>(), 0.0) << lv;
    EXPECT_LE(L["towerHealthLeft"].get<double>(), 1.0) << lv;
    for (const char* f : {"stars", "gems", "upgrades"})
      EXPECT_TRUE(L["firstAttempt"][f].is_number()) << lv << " " << f;
    double total = 0;
    for (auto it = L["deployedShare"].begin(); it != L["deployedShare"].end(); ++it) {
      EXPECT_TRUE(it.key() == "archer" || it.key() == "warrior") << it.key();
      total += it.value().get<double>();
    }
    EXPECT_NEAR(total, 1.0, 0.01) << lv;
  }
}

}  // namespace
}  // namespace lk
