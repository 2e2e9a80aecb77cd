/*
 * Reads an animator controller from JSON into data linked by index, and gives up at the first
 * mistake. Parser::controller() leads: it reads parameters, then state names, state bodies, the
 * start state and the transitions, because each step looks up names that an earlier one stored.
 * Every reader takes a JSON value together with its JSON pointer, extended by child() on the way
 * down, so that an error names the exact place. The lookups at the end serve both the parser and
 * later callers.
 */
#include "platform/anim_controller.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/content_error.h"
#include "platform/content_json.h"

namespace lk {
namespace {

using nlohmann::json;

// One JSON pointer token: "~" and "/" in a key must not read as pointer syntax.
std::string token(std::string_view key) {
  // Built character by character, so the "~" of a new escape is not escaped again: "a/b~c" becomes
  // "a~1b~0c".
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// The document root is the empty pointer, so child("", "states") gives "/states".
std::string child(const std::string& ptr, std::string_view key) {
  return ptr + "/" + token(key);
}
std::string child(const std::string& ptr, std::size_t index) {
  return ptr + "/" + std::to_string(index);
}

// Each reader either returns a fully checked value or does not return at all, so callers never
// test for a partial result.
class Parser {
 public:
  explicit Parser(const std::string& file) : file_(file) {}

  // Being noreturn, it lets the readers use a value right after its check without an else branch.
  [[noreturn]] void fail(const std::string& ptr, const std::string& expected, const json& got) {
    content_fail(file_, ptr, expected, got);
  }

  void require_object(const json& j, const std::string& ptr, const char* what) {
    if (!j.is_object()) fail(ptr, what, j);
  }

  // Catches misspelt optional keys, which would otherwise be ignored: "atend" would leave at_end
  // false without a word. `j` must already be known to be an object, since key() throws on the
  // iterators of other types.
  void only_keys(const json& j, const std::string& ptr,
                 std::initializer_list<std::string_view> keys, const char* where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
        std::string allowed;
        for (std::string_view k : keys) allowed += (allowed.empty() ? "" : ", ") + std::string(k);
        content_fail(file_, child(ptr, it.key()),
                     std::string("unknown key in ") + where + " (expected one of " + allowed + ")");
      }
    }
  }

  bool boolean(const json& j, const std::string& ptr) {
    if (!j.is_boolean()) fail(ptr, "true or false", j);
    return j.get<bool>();
  }

  // `what` lets a caller put the allowed range into the message; the range itself is checked by
  // the caller.
  float number(const json& j, const std::string& ptr, const char* what = "a number") {
    float out = 0;
    if (!json_float(j, out)) fail(ptr, what, j);
    return out;
  }

  // The reference points into `j`, so copy the string if it has to outlive the document.
  const std::string& name(const json& j, const std::string& ptr, const char* what) {
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) fail(ptr, what, j);
    return j.get_ref<const std::string&>();
  }

  // Accepts a bare kind or an object with one entry: "float" gives a default of 0, {"float": 1.5}
  // gives 1.5 and {"bool": true} is stored as 1.
  AnimParam param(const std::string& key, const json& j, const std::string& ptr) {
    static const char* kExpected =
        "\"trigger\", \"bool\", \"float\", {\"bool\": default}, {\"float\": default} or "
        "{\"trigger\": initially set}";
    AnimParam p;
    p.name = key;
    if (key.empty()) content_fail(file_, ptr, "a parameter needs a non-empty name");
    std::string kind;
    // Stays null for the bare form, in which case AnimParam's own default of 0 remains.
    const json* value = nullptr;
    if (j.is_string()) {
      kind = j.get<std::string>();
    } else if (j.is_object() && j.size() == 1) {
      kind = j.begin().key();
      value = &j.begin().value();
    } else {
      fail(ptr, kExpected, j);
    }
    // A bad default is reported at the value itself, such as /parameters/pace/float, and not at
    // the parameter.
    const std::string vptr = value ? child(ptr, kind) : ptr;
    if (kind == "trigger") {
      p.kind = AnimParamKind::Trigger;
      if (value) p.default_value = boolean(*value, vptr) ? 1.f : 0.f;
    } else if (kind == "bool") {
      p.kind = AnimParamKind::Bool;
      if (value) p.default_value = boolean(*value, vptr) ? 1.f : 0.f;
    } else if (kind == "float") {
      p.kind = AnimParamKind::Float;
      if (value) p.default_value = number(*value, vptr);
    } else {
      fail(ptr, kExpected, j);
    }
    return p;
  }

  // A name of `c`'s parameters of one kind, as an index.
  int param_ref(const AnimController& c, const json& j, const std::string& ptr, AnimParamKind kind,
                const char* what) {
    if (!j.is_string()) fail(ptr, what, j);
    int i = c.param(j.get_ref<const std::string&>());
    // A known name of the wrong kind fails like an unknown one, so a bool listed under "trigger"
    // is refused here. That lets a running animator rely on the kind behind each index. c.params
    // must be complete before the first call.
    if (i < 0 || c.params[static_cast<std::size_t>(i)].kind != kind) fail(ptr, what, j);
    return i;
  }

  // Needs only the state names, which controller() stores before it reads any body.
  int state_ref(const AnimController& c, const json& j, const std::string& ptr, const char* what) {
    if (!j.is_string()) fail(ptr, what, j);
    int i = c.state(j.get_ref<const std::string&>());
    if (i < 0) fail(ptr, what, j);
    return i;
  }

  AnimStateDef state(const AnimController& c, const std::string& key, const json& j,
                     const std::string& ptr) {
    AnimStateDef s;
    s.name = key;
    if (key.empty()) content_fail(file_, ptr, "a state needs a non-empty name");
    // transition() reads "Any" as a wildcard, so a state of that name could never be chosen as a
    // source.
    if (key == "Any")
      content_fail(file_, ptr, "\"Any\" is reserved for transitions from any state");
    require_object(j, ptr, "a state object {length, loop, speed, frames, events}");
    only_keys(j, ptr, {"length", "loop", "speed", "frames", "events"}, "a state");
    if (!j.contains("length")) content_fail(file_, ptr, "a state needs a \"length\" in seconds");
    // number() rejects what is not a number and the next test rejects zero and below; both use the
    // same wording.
    s.length = number(j["length"], child(ptr, "length"), "a length in seconds greater than 0");
    if (s.length <= 0)
      fail(child(ptr, "length"), "a length in seconds greater than 0", j["length"]);
    if (j.contains("loop")) s.loop = boolean(j["loop"], child(ptr, "loop"));
    if (j.contains("speed")) {
      s.speed_param = param_ref(c, j["speed"], child(ptr, "speed"), AnimParamKind::Float,
                                "the name of a float parameter");
    }
    if (j.contains("frames")) {
      const json& frames = j["frames"];
      const std::string fptr = child(ptr, "frames");
      if (!frames.is_array()) fail(fptr, "a list of sprite names", frames);
      for (std::size_t i = 0; i < frames.size(); ++i)
        s.frames.push_back(name(frames[i], child(fptr, i), "a sprite name"));
    }
    if (j.contains("events")) {
      const json& events = j["events"];
      const std::string eptr = child(ptr, "events");
      if (!events.is_array()) fail(eptr, "a list of events {at, call}", events);
      for (std::size_t i = 0; i < events.size(); ++i) {
        const json& e = events[i];
        const std::string ptr_i = child(eptr, i);
        require_object(e, ptr_i, "an event {\"at\": 0..1, \"call\": operation}");
        only_keys(e, ptr_i, {"at", "call"}, "an event");
        if (!e.contains("at") || !e.contains("call"))
          content_fail(file_, ptr_i, "an event needs \"at\" and \"call\"");
        AnimEventDef ev;
        ev.at = number(e["at"], child(ptr_i, "at"), "a normalised time 0..1");
        if (ev.at < 0 || ev.at > 1) fail(child(ptr_i, "at"), "a normalised time 0..1", e["at"]);
        ev.call = name(e["call"], child(ptr_i, "call"), "an operation name");
        s.events.push_back(std::move(ev));
      }
      // A running animator can rely on ascending times. The sort is stable, so events at 0.5, 0.2
      // and 0.5 become 0.2 and then the two at 0.5 in the order the file lists them.
      std::stable_sort(s.events.begin(), s.events.end(),
                       [](const AnimEventDef& a, const AnimEventDef& b) { return a.at < b.at; });
    }
    return s;
  }

  AnimTransitionDef transition(const AnimController& c, const json& j, const std::string& ptr) {
    AnimTransitionDef t;
    require_object(j, ptr, "a transition {from, to, trigger, bool, value, atEnd}");
    only_keys(j, ptr, {"from", "to", "trigger", "bool", "value", "atEnd"}, "a transition");
    if (!j.contains("from") || !j.contains("to"))
      content_fail(file_, ptr, "a transition needs \"from\" and \"to\"");
    const json& from = j["from"];
    if (from.is_string() && from.get_ref<const std::string&>() == "Any") {
      // -1 is no valid state index, so it can stand for the wildcard.
      t.from = -1;
    } else {
      t.from = state_ref(c, from, child(ptr, "from"), "\"Any\" or a state name");
    }
    t.to = state_ref(c, j["to"], child(ptr, "to"), "a state name");
    // The conditions are read independently, so one transition may carry a trigger, a bool and
    // atEnd together.
    if (j.contains("trigger")) {
      t.trigger = param_ref(c, j["trigger"], child(ptr, "trigger"), AnimParamKind::Trigger,
                            "the name of a trigger parameter");
    }
    if (j.contains("bool")) {
      t.bool_param = param_ref(c, j["bool"], child(ptr, "bool"), AnimParamKind::Bool,
                               "the name of a bool parameter");
    }
    if (j.contains("value")) {
      // Depends on "bool" having been read just above. Without "value", bool_value keeps its
      // default, so "bool" alone asks for true.
      if (t.bool_param < 0)
        content_fail(file_, child(ptr, "value"), "\"value\" needs a \"bool\" parameter beside it");
      t.bool_value = boolean(j["value"], child(ptr, "value"));
    }
    if (j.contains("atEnd")) t.at_end = boolean(j["atEnd"], child(ptr, "atEnd"));
    // Without a condition the transition would fire every frame and its source never shows.
    if (t.trigger < 0 && t.bool_param < 0 && !t.at_end)
      content_fail(file_, ptr, "a transition needs a condition: trigger, bool or atEnd");
    return t;
  }

  AnimController controller(const json& j) {
    AnimController c;
    require_object(j, "", "a controller object {parameters, start, states, transitions}");
    only_keys(j, "", {"parameters", "start", "states", "transitions"}, "a controller");
    if (j.contains("parameters")) {
      const json& params = j["parameters"];
      if (!params.is_object()) fail("/parameters", "an object of parameters by name", params);
      // nlohmann::json keeps object keys sorted, so indices follow the names and not the file:
      // "run" written before "jump" still gets index 1 and "jump" index 0. The same holds for
      // states, which is why the start state must be named.
      for (auto it = params.begin(); it != params.end(); ++it)
        c.params.push_back(param(it.key(), it.value(), child("/parameters", it.key())));
    }
    // The three faults share one message; value() supplies null as the found value when the key is
    // absent.
    if (!j.contains("states") || !j["states"].is_object() || j["states"].empty())
      fail("/states", "an object of states by name, at least one", j.value("states", json()));
    const json& states = j["states"];
    // Names first, so states can be looked up while their bodies are read.
    for (auto it = states.begin(); it != states.end(); ++it)
      c.states.emplace_back().name = it.key();
    // This pass visits the keys in the same order as the one before, so `i` always meets the
    // placeholder with the same name. state() returns a whole new object that replaces it, name
    // included, and the vector does not grow meanwhile.
    std::size_t i = 0;
    for (auto it = states.begin(); it != states.end(); ++it, ++i)
      c.states[i] = state(c, it.key(), it.value(), child("/states", it.key()));
    if (!j.contains("start")) content_fail(file_, "", "a controller needs a \"start\" state");
    c.start = state_ref(c, j["start"], "/start", "a state name");
    if (j.contains("transitions")) {
      const json& list = j["transitions"];
      if (!list.is_array()) fail("/transitions", "a list of transitions", list);
      // A list keeps its file order, and so do the stored transitions.
      for (std::size_t k = 0; k < list.size(); ++k)
        c.transitions.push_back(transition(c, list[k], child("/transitions", k)));
    }
    return c;
  }

 private:
  // Only a reference, so the string must outlive the Parser; parse() meets this by using a
  // temporary.
  const std::string& file_;
};

}  // namespace

AnimController AnimController::parse(const nlohmann::json& j, const std::string& file) {
  return Parser(file).controller(j);
}

// An exact, case-sensitive linear search, so look a name up once and keep the index where it is
// needed often.
int AnimController::param(std::string_view name) const {
  for (std::size_t i = 0; i < params.size(); ++i)
    if (params[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimController::state(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace lk
