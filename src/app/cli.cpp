#include "app/cli.h"

#include <charconv>
#include <stdexcept>

namespace lk {

namespace {

[[noreturn]] void bad(const std::string& option, const std::string& why) {
  throw std::invalid_argument(option + ": " + why);
}

int64_t to_int(const std::string& opt, const std::string& v, int64_t lo, int64_t hi) {
  int64_t x = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
  if (ec != std::errc() || p != v.data() + v.size())
    bad(opt, "expected an integer, got \"" + v + "\"");
  if (x < lo || x > hi)
    bad(opt, "expected " + std::to_string(lo) + ".." + std::to_string(hi) + ", got " + v);
  return x;
}

double to_double(const std::string& opt, const std::string& v, double lo) {
  double x = 0;
  try {
    size_t used = 0;
    x = std::stod(v, &used);
    if (used != v.size()) throw std::invalid_argument("");
  } catch (const std::invalid_argument&) {
    bad(opt, "expected a number, got \"" + v + "\"");
  } catch (const std::out_of_range&) {
    bad(opt, "number out of range: " + v);
  }
  if (!(x > lo)) bad(opt, "expected a number above " + std::to_string(lo) + ", got " + v);
  return x;
}

// What a recording fixes: given beside --replay they could only make the replay differ.
constexpr const char* kRunShaping[] = {"--frames", "--seconds", "--dt",   "--scene", "--level",
                                       "--assets", "--prefs",   "--pref", "--seed",  "--input",
                                       "--size",   "--ads",     "--bot"};

}  // namespace

const char* usage() {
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
         "  --bot NAME            a built-in player plays (greedy, campaign, monkey: random\n"
         "                        presses like an impatient person, menus and battles)\n"
         "  --dump FILE           at the end, write the state dump (JSON)\n"
         "  --screenshot FILE     at the end, render the last frame to a PNG\n"
         "  --record FILE         write a recording of the run (seed, size, preferences, frame\n"
         "                        times, every press, release, key and slide): attach it to a bug\n"
         "  --replay FILE         run a recording again headless, to the identical state dump\n";
}

Options parse_options(const std::vector<std::string>& args) {
  Options o;
  std::string run_shaping;  // an option a replay takes from its recording instead
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    for (const char* shaping : kRunShaping)
      if (a == shaping && run_shaping.empty()) run_shaping = a;
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) bad(a, "missing value");
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      o.frames = to_int(a, value(), 0, INT64_MAX / 2);
    } else if (a == "--seconds") {
      o.seconds = to_double(a, value(), 0);
    } else if (a == "--dt") {
      o.dt = to_double(a, value(), 0);
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--level") {
      o.level = static_cast<int>(to_int(a, value(), 0, 100000));
    } else if (a == "--assets") {
      o.assets = value();
    } else if (a == "--prefs") {
      o.prefs = value();
    } else if (a == "--pref") {
      std::string kv = value();
      auto eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) bad(a, "expected KEY=VALUE, got \"" + kv + "\"");
      PrefPreset p;
      p.key = kv.substr(0, eq);
      std::string v = kv.substr(eq + 1);
      if (v.find('.') != std::string::npos) {
        p.is_float = true;
        try {
          size_t used = 0;
          p.f = std::stof(v, &used);
          if (used != v.size()) throw std::invalid_argument("");
        } catch (const std::exception&) {
          bad(a, "expected a number for " + p.key + ", got \"" + v + "\"");
        }
      } else {
        p.i = static_cast<int32_t>(to_int(a, v, INT32_MIN, INT32_MAX));
      }
      o.pref_presets.push_back(p);
    } else if (a == "--seed") {
      o.seed = static_cast<uint64_t>(to_int(a, value(), 0, INT64_MAX));
    } else if (a == "--input") {
      o.input = value();
    } else if (a == "--size") {
      std::string v = value();
      auto x = v.find('x');
      if (x == std::string::npos) bad(a, "expected WxH, got \"" + v + "\"");
      o.width = static_cast<int>(to_int(a, v.substr(0, x), 16, 8192));
      o.height = static_cast<int>(to_int(a, v.substr(x + 1), 16, 8192));
    } else if (a == "--ads") {
      o.ads = value();
      if (o.ads != "finished" && o.ads != "skipped" && o.ads != "failed" && o.ads != "unready")
        bad(a, "expected finished, skipped, failed or unready, got \"" + o.ads + "\"");
    } else if (a == "--bot") {
      o.bot = value();
    } else if (a == "--dump") {
      o.dump = value();
    } else if (a == "--screenshot") {
      o.screenshot = value();
    } else if (a == "--record") {
      o.record = value();
    } else if (a == "--replay") {
      o.replay = value();
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      bad(a, "unknown option");
    }
  }
  if (o.scene && o.level) bad("--scene", "give either --scene or --level, not both");
  if (o.frames && o.seconds) bad("--frames", "give either --frames or --seconds, not both");
  if (o.replay && !run_shaping.empty())
    bad("--replay", "the recording sets the run; drop " + run_shaping);
  return o;
}

}  // namespace lk
