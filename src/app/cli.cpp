/*
 * Turns the argument list into an Options value and refuses a bad command line with
 * std::invalid_argument. parse_options walks the arguments once, converting each value through the
 * range-checking helpers, and leaves the rules that span several options until the loop is over,
 * since options may come in any order. check_paths is a separate step that looks at the file
 * system, so a caller can change the options in between, as a replay does.
 */
#include "app/cli.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/bot.h"
#include "platform/prefs.h"

namespace lk {

namespace {

namespace fs = std::filesystem;

// Does not return, so the helpers can call it in a branch or a catch block and need no value to
// return afterwards.
[[noreturn]] void bad(const std::string& option, const std::string& why) {
  throw std::invalid_argument(option + ": " + why);
}

// Call it right after the failing call, since later library calls may overwrite errno.
std::string errno_text() {
  return std::strerror(errno);
}

int64_t to_int(const std::string& opt, const std::string& v, int64_t lo, int64_t hi) {
  int64_t x = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  // The whole text must be used up: "12x" stops at the x and is refused, as is an empty value.
  const bool integer = p == v.data() + v.size() && !v.empty();
  // A number too long for 64 bits still has all its digits consumed and carries a different error
  // code, so it passes this test and is reported below as out of range.
  if (ec == std::errc::invalid_argument || !integer)
    bad(opt, "expected an integer, got \"" + v + "\"");
  if (ec != std::errc() || x < lo || x > hi)
    bad(opt, "expected " + std::to_string(lo) + ".." + std::to_string(hi) + ", got \"" + v + "\"");
  return x;
}

// Stream formatting keeps limits short in messages: 0 prints as "0" and a third as "0.333333",
// where std::to_string would pad the first to "0.000000".
std::string shown(double x) {
  std::ostringstream out;
  out << x;
  return out.str();
}

// A finite number above lo and at most hi; a value out of a double's range is out of range too.
double to_double(const std::string& opt, const std::string& v, double lo, double hi) {
  // An infinite hi marks an open range that excludes lo, so --seconds 0 is refused. With a finite
  // hi both ends are allowed.
  const std::string range =
      std::isinf(hi) ? "above " + shown(lo) : "from " + shown(lo) + " to " + shown(hi);
  double x = 0;
  try {
    // std::stod stops quietly at the first character it cannot use; comparing the count with the
    // length catches "1.5s". The throw lands in the handler just below, which words the message.
    size_t used = 0;
    x = std::stod(v, &used);
    if (used != v.size()) throw std::invalid_argument("");
  } catch (const std::invalid_argument&) {
    bad(opt, "expected a number, got \"" + v + "\"");
  } catch (const std::out_of_range&) {
    bad(opt, "expected a number " + range + ", got \"" + v + "\"");
  }
  const bool in_range = std::isinf(hi) ? x > lo : x >= lo && x <= hi;
  // std::stod also accepts "inf" and "nan". Infinity would pass the open range, so finiteness is
  // tested on its own.
  if (!std::isfinite(x) || !in_range)
    bad(opt, "expected a number " + range + ", got \"" + v + "\"");
  return x;
}

// What a recording fixes: given beside --replay they could only make the replay differ. Its
// length is not among them: --frames and --seconds stop a replay early.
constexpr const char* kRunShaping[] = {"--dt",   "--scene", "--level", "--assets", "--prefs",
                                       "--pref", "--seed",  "--input", "--size",   "--ads",
                                       "--bot",  "--shop",  "--roster"};

std::pair<int, int> to_size(const std::string& opt, const std::string& v) {
  // Splits at the first x: "1280x720" gives "1280" and "720". A second x ends up in the height and
  // fails there as no integer.
  auto x = v.find('x');
  if (x == std::string::npos) bad(opt, "expected WxH, got \"" + v + "\"");
  try {
    return {static_cast<int>(to_int(opt, v.substr(0, x), kMinScreenSide, kMaxScreenSide)),
            static_cast<int>(to_int(opt, v.substr(x + 1), kMinScreenSide, kMaxScreenSide))};
  } catch (const std::invalid_argument&) {
    // Replaces the message to_int gave for one side with one that shows the whole value and the
    // limits.
    bad(opt, "expected WxH, each 16..8192, got \"" + v + "\"");
  }
}

// Why an output file could not be written at the end of the run, if it could not.
std::optional<std::string> unwritable(const fs::path& path) {
  // The error_code overloads keep these queries from throwing; a query that fails counts as false.
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "is a directory";
  // A bare name such as "out.json" has an empty parent path, so the current directory is checked.
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(dir, ec)) return "no directory " + dir.string();
  if (fs::exists(path, ec)) {
    // An existing file needs only its own write permission. A new one needs write and search
    // permission on its directory. Nothing is opened or created by the check.
    if (access(path.c_str(), W_OK) != 0) return "cannot write the file (" + errno_text() + ")";
  } else if (access(dir.c_str(), W_OK | X_OK) != 0) {
    return "cannot write in " + dir.string() + " (" + errno_text() + ")";
  }
  return std::nullopt;
}

}  // namespace

const char* usage() {
  // The adjacent literals join into one string. Defaults such as 1280x720 and 1/60 s are written
  // out by hand and must be changed together with those in Options.
  return "usage: lanekeep [options]\n"
         "  --headless            no window, no sound device; fixed frame time\n"
         "  --frames N            run N frames\n"
         "  --seconds S           run ceil(S / dt) frames\n"
         "  --dt S                frame time (default 1/60 s)\n"
         "  --scene NAME          start scene by name\n"
         "  --level N             start scene by build index (default 0, the menu)\n"
         "  --assets DIR          another content root (falls back to the game's own)\n"
         "  --prefs PATH          preference store file (:memory: for a throw-away one)\n"
         "  --pref KEY=VALUE      preset an entry (int, or float when VALUE has a '.')\n"
         "  --seed N              random seed\n"
         "  --input FILE          scripted input (JSON list of events, or a recording)\n"
         "  --size WxH            window or headless screen size (default 1280x720)\n"
         "  --ads OUTCOME         finished | skipped | failed | unready\n"
         "  --bot NAME            a built-in player plays (greedy, campaign, casual: a person's\n"
         "                        pace, no adverts unless --ads; monkey: random presses like\n"
         "                        an impatient person, menus and battles)\n"
         "  --shop ORDER          the casual player's shopping: cheapest | value (default)\n"
         "  --roster KINDS        the built-in players deploy only these kinds, e.g. archer,mage\n"
         "  --dump FILE           at the end, write the state dump (JSON)\n"
         "  --screenshot FILE     at the end, render the last frame to a PNG\n"
         "  --record FILE         write a recording of the run (seed, size, preferences, frame\n"
         "                        times, every press, release, key and slide): attach it to a bug\n"
         "  --replay FILE         run a recording again headless, to the identical state dump;\n"
         "                        with --frames N or --seconds S it stops after frame N\n"
         "  --paths               at the end, print the path of every button and slider\n"
         "  --timings             at the end, print the first frame's and the longest frame's ms\n"
         "  --memory-log FILE     append the resident size (kB) at each scene's first frame\n"
         "  --verbose             echo information lines too (warnings and errors always show)\n"
         "\n"
         "usage: lanekeep sim [--level N | --campaign] [--runs K] [--seed S] [--jobs J] ...\n"
         "  plays K seeds headless with a built-in player, J at a time, and prints a JSON\n"
         "  report (lanekeep sim --help lists its options)\n";
}

// The player's name with its options folded in, as make_bot reads it; a bad name, order or kind
// is refused here, before the run.
std::string bot_with_options(const std::string& name, const std::string& shop,
                             const std::string& roster, bool ads_given) {
  std::string why;
  std::optional<BotStyle> st = parse_bot_name(name, why);
  if (!st) bad("--bot", why);
  // The value is checked by building a complete player name around it, such as
  // "casual:shop=cheapest", so the accepted words stay defined in parse_bot_name alone.
  if (!shop.empty() && !parse_bot_name("casual:shop=" + shop, why))
    bad("--shop", "expected cheapest or value, got \"" + shop + "\"");
  if (!roster.empty()) {
    std::optional<BotStyle> r = parse_bot_name("greedy:roster=" + roster, why);
    if (!r) bad("--roster", why);
    // Only the roster is taken from this temporary style; the base player stays the one --bot
    // named.
    st->roster = r->roster;
  }
  if (!shop.empty()) st->shop = shop;
  // Giving --ads at all, whatever its outcome, switches adverts on for the casual player. Other
  // players keep what their name already said.
  st->ads = st->ads || (ads_given && st->base == "casual");
  return bot_name(*st);
}

// When an option is repeated the last value wins, except for --pref, whose entries add up in the
// order given.
Options parse_options(const std::vector<std::string>& args) {
  Options o;
  std::string run_shaping;  // an option a replay takes from its recording instead
  std::string shop, roster;
  bool ads_given = false;
  std::string seconds;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Remembers the first such option for the message at the end. Only option positions are
    // compared, because value() moves i past each value it takes.
    for (const char* shaping : kRunShaping)
      if (a == shaping && run_shaping.empty()) run_shaping = a;
    // Takes the next argument whatever it looks like, so "--dump --paths" names a file "--paths".
    // The reference a still points at the option after i has moved on.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) bad(a, "missing value");
      return args[++i];
    };
    // A file the run reads or writes: an empty name could only fail, after the run.
    auto file_value = [&]() -> std::string {
      std::string v = value();
      if (v.empty()) bad(a, "expected a file path, got \"\"");
      return v;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      o.frames = to_int(a, value(), 0, kMaxFrames);
    } else if (a == "--seconds") {
      seconds = value();
      o.seconds = to_double(a, seconds, 0, INFINITY);
    } else if (a == "--dt") {
      // The engine never lets a frame last longer than a third of a second.
      o.dt = to_double(a, value(), kMinFrameTime, kMaxFrameTime);
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--level") {
      o.level = static_cast<int>(to_int(a, value(), 0, kMaxLevel));
    } else if (a == "--assets") {
      o.assets = value();
    } else if (a == "--prefs") {
      o.prefs = value();
      if (o.prefs->empty()) bad(a, "expected a file path or :memory:, got \"\"");
    } else if (a == "--pref") {
      std::string kv = value();
      // Splits at the first equals sign, so "a=b=c" sets key a to "b=c", which then fails as a
      // number. An empty key is refused.
      auto eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) bad(a, "expected KEY=VALUE, got \"" + kv + "\"");
      PrefPreset p;
      p.key = kv.substr(0, eq);
      std::string v = kv.substr(eq + 1);
      // The dot alone chooses the type: "1" is stored as an int and "1.0" as a float, while "1e3"
      // goes to the integer branch and is refused.
      if (v.find('.') != std::string::npos) {
        p.is_float = true;
        try {
          size_t used = 0;
          p.f = std::stof(v, &used);
          if (used != v.size() || !std::isfinite(p.f)) throw std::invalid_argument("");
        } catch (const std::exception&) {
          bad(a, "expected a number for " + p.key + ", got \"" + v + "\"");
        }
      } else {
        // The limits passed to to_int make the narrowing cast lossless.
        p.i = static_cast<int32_t>(to_int(a, v, INT32_MIN, INT32_MAX));
      }
      o.pref_presets.push_back(p);
    } else if (a == "--seed") {
      // to_int works in signed 64 bits, so the largest seed accepted here is INT64_MAX although
      // the field is unsigned.
      o.seed = static_cast<uint64_t>(to_int(a, value(), 0, INT64_MAX));
    } else if (a == "--input") {
      o.input = file_value();
    } else if (a == "--size") {
      std::tie(o.width, o.height) = to_size(a, value());
    } else if (a == "--ads") {
      o.ads = value();
      ads_given = true;
      if (o.ads != "finished" && o.ads != "skipped" && o.ads != "failed" && o.ads != "unready")
        bad(a, "expected finished, skipped, failed or unready, got \"" + o.ads + "\"");
    } else if (a == "--bot") {
      o.bot = value();
    } else if (a == "--shop") {
      shop = value();
    } else if (a == "--roster") {
      roster = value();
    } else if (a == "--dump") {
      o.dump = file_value();
    } else if (a == "--screenshot") {
      o.screenshot = file_value();
    } else if (a == "--record") {
      o.record = file_value();
    } else if (a == "--replay") {
      o.replay = file_value();
    } else if (a == "--paths") {
      o.paths = true;
    } else if (a == "--timings") {
      o.timings = true;
    } else if (a == "--memory-log") {
      o.memory_log = file_value();
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a bad option later on the line still throws.
      o.help = true;
    } else {
      bad(a, "unknown option");
    }
  }
  // Waits for the end of the loop because --shop, --roster and --ads may follow --bot.
  if (o.bot) o.bot = bot_with_options(*o.bot, shop, roster, ads_given);
  if (o.scene && o.level) bad("--scene", "give either --scene or --level, not both");
  if (o.frames && o.seconds) bad("--frames", "give either --frames or --seconds, not both");
  // Compared as a double, before anything is cast to an integer that could overflow. The 1e-9
  // absorbs rounding in the division: 2 s at 1/60 is 120 frames even if the quotient lands a hair
  // above, while 2.01 s is 120.6 and rounds up to 121. GameRun uses the same formula for its
  // limit.
  if (o.seconds && std::ceil(*o.seconds / o.dt - 1e-9) > static_cast<double>(kMaxFrames)) {
    bad("--seconds", "expected at most " + std::to_string(kMaxFrames) + " frames, got \"" +
                         seconds + "\" (at --dt " + shown(o.dt) + ")");
  }
  if (o.replay && !run_shaping.empty())
    bad("--replay", "the recording sets the run; drop " + run_shaping);
  return o;
}

void check_paths(const Options& o) {
  std::error_code ec;
  // A missing path and a path that is not a directory are told apart only to give the clearer
  // message.
  if (o.assets && !fs::exists(*o.assets, ec)) {
    throw std::invalid_argument("--assets " + *o.assets + ": no such directory");
  }
  if (o.assets && !fs::is_directory(*o.assets, ec)) {
    throw std::invalid_argument("--assets " + *o.assets + ": not a directory");
  }
  // The store moves aside what is not a store; a directory named by mistake is not its to move,
  // nor one that a path through a directory yet to be made ("nosuch/../keep") would reach.
  if (o.prefs && *o.prefs != ":memory:" &&
      fs::is_directory(PrefStore::resolved_path(*o.prefs), ec)) {
    throw std::invalid_argument("--prefs " + *o.prefs + ": is a directory");
  }
  // The first pair is spelled out so that the compiler can deduce the list's type; the other two
  // follow it. The outputs are checked in this order and the first that cannot be written is the
  // one reported.
  for (const auto& [opt, path] :
       {std::pair{"--dump", o.dump}, {"--screenshot", o.screenshot}, {"--record", o.record}}) {
    if (!path) continue;
    if (auto why = unwritable(*path))
      throw std::invalid_argument(opt + (" " + *path) + ": " + *why);
  }
}

}  // namespace lk
