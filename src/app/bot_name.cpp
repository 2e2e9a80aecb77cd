// Built-in players' names with their options, as the command line and `sim` pass them on.
#include <algorithm>
#include <array>
#include <sstream>

#include "app/bot.h"

namespace lk {

namespace {

// Roster spellings accepted by the parser. They must match what kind_name in bot.cpp returns,
// since GreedyBot::allowed compares the two as text.
constexpr std::array<const char*, 7> kKinds{"archer", "warrior", "assassin", "commander",
                                            "mage",   "fairy",   "totem"};

bool known_kind(const std::string& k) {
  return std::any_of(kKinds.begin(), kKinds.end(), [&](const char* n) { return k == n; });
}

// An empty string gives no parts and a trailing separator adds none, but inner gaps are kept:
// "a,,b" gives "a", "", "b", while "a," gives just "a".
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) out.push_back(part);
  return out;
}

// Folds one option into st. A repeated shop= replaces the earlier one, while repeated roster=
// lists add up. On false, st may be half filled, so the caller drops it.
bool apply(BotStyle& st, const std::string& opt, std::string& why) {
  if (opt == "ads") {
    st.ads = true;
    return true;
  }
  if (opt.rfind("shop=", 0) == 0) {
    st.shop = opt.substr(5);
    if (st.shop == "value" || st.shop == "cheapest") return true;
    why = "shop order \"" + st.shop + "\" (cheapest, value)";
    return false;
  }
  if (opt.rfind("roster=", 0) == 0) {
    for (const std::string& k : split(opt.substr(7), ',')) {
      if (!known_kind(k)) {
        why = "unit kind \"" + k + "\" (archer, warrior, assassin, commander, mage, fairy, totem)";
        return false;
      }
      st.roster.push_back(k);
    }
    // Reached with no kinds for a bare "roster="; the comma expression sets the reason and yields
    // false.
    return !st.roster.empty() || (why = "an empty roster", false);
  }
  why = "bot option \"" + opt + "\" (shop=, roster=, ads)";
  return false;
}

}  // namespace

std::optional<BotStyle> parse_bot_name(const std::string& name, std::string& why) {
  std::vector<std::string> parts = split(name, ':');
  BotStyle st;
  // An empty name has no parts, so it is refused below as an unknown bot.
  st.base = parts.empty() ? "" : parts[0];
  if (st.base != "greedy" && st.base != "campaign" && st.base != "casual" && st.base != "monkey") {
    why = "unknown bot \"" + st.base + "\" (greedy, campaign, casual, monkey)";
    return std::nullopt;
  }
  for (size_t i = 1; i < parts.size(); ++i)
    if (!apply(st, parts[i], why)) return std::nullopt;
  return st;
}

std::string bot_name(const BotStyle& st) {
  std::string out = st.base;
  // The shop order is written even when default: "casual" comes back as "casual:shop=value". Other
  // players' shop order is left out.
  if (st.base == "casual") out += ":shop=" + st.shop;
  if (!st.roster.empty()) {
    out += ":roster=";
    for (size_t i = 0; i < st.roster.size(); ++i) out += (i ? "," : "") + st.roster[i];
  }
  if (st.ads) out += ":ads";
  return out;
}

}  // namespace lk
