/*
 * Simulates an advert service without any network. show() only records a request or queues an
 * error; tick() later turns that into callbacks: errors first, then the start, the outcome and the
 * ready notice. An advert's length is counted in ticks, or in seconds of a clock once
 * set_countdown() has supplied one. The last function is separate and looks up the game id in the
 * environment and a config file.
 */
#include "platform/ads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/log.h"

namespace lk {
namespace {

constexpr std::array<std::pair<std::string_view, AdsOutcome>, 4> kOutcomes = {{
    {"finished", AdsOutcome::Finished},
    {"skipped", AdsOutcome::Skipped},
    {"failed", AdsOutcome::Failed},
    {"unready", AdsOutcome::Unready},
}};

AdResult result_of(AdsOutcome outcome) {
  switch (outcome) {
    case AdsOutcome::Skipped:
      return AdResult::Skipped;
    case AdsOutcome::Failed:
      return AdResult::Failed;
    // Unready has no result of its own and falls in with Finished; is_ready() turns down a show
    // while it is set.
    default:
      return AdResult::Finished;
  }
}

// An unset variable and an empty one both come back as "", so callers need one test only.
std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::optional<AdsOutcome> ads_outcome_from_name(std::string_view name) {
  for (const auto& [text, outcome] : kOutcomes)
    if (text == name) return outcome;
  return std::nullopt;
}

const char* ads_outcome_name(AdsOutcome outcome) {
  // data() can serve as a C string here because the views in kOutcomes cover whole string
  // literals.
  for (const auto& [text, o] : kOutcomes)
    if (o == outcome) return text.data();
  return "finished";
}

// Zero or a negative count becomes 1, which gives the start and the outcome in the first tick
// after the show.
LocalAdsService::LocalAdsService(AdsOutcome outcome, int frames_until_result)
    : outcome_(outcome), frames_until_result_(std::max(1, frames_until_result)) {}

void LocalAdsService::initialise(const std::string& game_id, bool test_mode) {
  // Nothing to reach: the local advert needs no id, and an empty one is fine.
  (void)game_id;
  (void)test_mode;
  initialised_ = true;
}

void LocalAdsService::add_listener(AdsListener* listener) {
  // Null and duplicates are ignored, so a listener registered twice is still called once per event
  // and one removal is enough.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void LocalAdsService::remove_listener(AdsListener* listener) {
  std::erase(listeners_, listener);
  // has_requester_ stays true on purpose: notify_advert() then drops the callback instead of
  // sending it to every listener.
  if (has_requester_ && requester_ == listener) requester_ = nullptr;
}

bool LocalAdsService::is_ready(const std::string& placement) const {
  (void)placement;
  return initialised_ && outcome_ != AdsOutcome::Unready && !showing_;
}

void LocalAdsService::show(const std::string& placement) {
  begin_show(placement, nullptr);
}

void LocalAdsService::show(const std::string& placement, AdsListener& requester) {
  begin_show(placement, &requester);
}

void LocalAdsService::begin_show(const std::string& placement, AdsListener* requester) {
  // Tested before is_ready(), which is also false during an advert, so that the message gives the
  // real reason.
  if (showing_) {
    pending_errors_.push_back("cannot show \"" + placement + "\": an advert is already showing");
    return;
  }
  if (!is_ready(placement)) {
    pending_errors_.push_back("placement \"" + placement + "\" is not ready");
    return;
  }
  showing_ = true;
  started_ = false;
  skip_requested_ = false;
  // tick() compares this with its own count, so an advert shown inside a callback waits for the
  // next tick.
  shown_at_ = ticks_;
  frames_left_ = frames_until_result_;
  placement_ = placement;
  requester_ = requester;
  has_requester_ = requester != nullptr;
  if (clock_) started_clock_ = clock_();
}

// Set the clock before show(): begin_show() takes the start time from it, and an advert already
// running would have none.
void LocalAdsService::set_countdown(double seconds, std::function<double()> clock) {
  countdown_ = seconds;
  clock_ = std::move(clock);
}

int LocalAdsService::seconds_left() const {
  if (!showing_) return 0;
  if (!clock_) return static_cast<int>(std::ceil(frames_left_ / 60.0));
  // Rounded up, so with 5 s set and 3.2 s gone the 1.8 s left show as 2, and 0 appears only when
  // the time is up.
  const double left = countdown_ - (clock_() - started_clock_);
  return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

void LocalAdsService::skip() {
  if (showing_) skip_requested_ = true;
}

template <class F>
void LocalAdsService::notify(F&& call) {
  // A callback may add or remove listeners; one removed meanwhile is not called.
  const std::vector<AdsListener*> snapshot = listeners_;
  for (AdsListener* l : snapshot)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
}

// No requester means everyone is told, a living requester is told alone, and a removed one leaves
// only a log line. `what` is the word for that line.
template <class F>
void LocalAdsService::notify_advert(F&& call, const char* what) {
  if (!has_requester_) {
    notify(call);
    return;
  }
  if (requester_) {
    call(*requester_);
    return;
  }
  if (log_)
    log_->warning(std::string("advert \"") + placement_ + "\": " + what +
                  " dropped, the listener that showed it is gone");
}

void LocalAdsService::tick() {
  ++ticks_;
  std::vector<std::string> errors;
  // Swapped out first, so that a show() refused inside a callback queues its error for the next
  // tick and does not alter the list being walked.
  errors.swap(pending_errors_);
  for (const std::string& message : errors)
    notify([&](AdsListener& l) { l.on_ads_error(message); });

  // An advert shown during this tick's callbacks starts at the next one.
  if (!showing_ || shown_at_ >= ticks_) return;
  // A copy, because a finished-handler that calls show() overwrites placement_ while other
  // listeners still have to hear the old name.
  const std::string placement = placement_;
  if (!started_) {
    started_ = true;
    notify_advert([&](AdsListener& l) { l.on_ads_started(placement); }, "start");
  }
  AdResult result;
  --frames_left_;
  // A skip wins over both the remaining time and the scripted outcome. Otherwise 60 frames shown
  // at tick 10 start at tick 11 and end at tick 70.
  if (skip_requested_) {
    result = AdResult::Skipped;
  } else if (clock_ ? clock_() - started_clock_ < countdown_ : frames_left_ > 0) {
    return;
  } else {
    result = result_of(outcome_);
  }
  showing_ = false;
  frames_left_ = 0;
  notify_advert([&](AdsListener& l) { l.on_ads_finished(placement, result); }, "outcome");
  has_requester_ = false;
  requester_ = nullptr;
  // The next advert has loaded; a finished-handler that showed one already took it.
  if (!showing_) notify([&](AdsListener& l) { l.on_ads_ready(placement); });
}

std::string ads_game_id_setting() {
  if (std::string id = env("LANEKEEP_ADS_GAME_ID"); !id.empty()) return id;
  std::string dir = env("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is treated as unset, so the result does not depend on the working
  // directory.
  if (dir.empty() || dir.front() != '/') {
    const std::string home = env("HOME");
    if (home.empty()) return "";
    dir = home + "/.config";
  }
  std::ifstream in(dir + "/lanekeep/config.json");
  if (!in) return "";
  // With exceptions off, broken JSON yields a discarded value, which fails the is_object() test
  // like any other non-object.
  const nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
  if (!config.is_object()) return "";
  auto it = config.find("adsGameId");
  return it != config.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace lk
