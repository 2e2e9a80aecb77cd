#pragma once
// The advertising service the game talks to, and the built-in local service: a full-screen test
// advert with a skip control in a window, a scripted outcome (--ads) in headless runs.
// Callbacks arrive only from tick(), which the engine calls once per frame on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

class Log;

enum class AdResult { Failed, Skipped, Finished };

class AdsListener {
 public:
  virtual ~AdsListener() = default;
  virtual void on_ads_ready(const std::string& placement) { (void)placement; }
  virtual void on_ads_error(const std::string& message) { (void)message; }
  virtual void on_ads_started(const std::string& placement) { (void)placement; }
  virtual void on_ads_finished(const std::string& placement, AdResult result) = 0;
};

class AdsService {
 public:
  virtual ~AdsService() = default;
  // May be called again (each scene initialises through its own manager).
  virtual void initialise(const std::string& game_id, bool test_mode) = 0;
  // A listener may remove itself or others inside a callback; a removed listener gets no
  // further callback, not even one already under way for the others.
  virtual void add_listener(AdsListener* listener) = 0;
  virtual void remove_listener(AdsListener* listener) = 0;
  virtual bool is_ready(const std::string& placement) const = 0;
  // The outcome goes to every listener.
  virtual void show(const std::string& placement) = 0;
  // The start, the outcome and any error go to `requester` alone; when it has been removed
  // by then, they are dropped (and logged).
  virtual void show(const std::string& placement, AdsListener& requester) {
    (void)requester;
    show(placement);
  }
  virtual void tick() = 0;
  // An advert on screen is modal: it takes every press until its outcome.
  virtual bool showing() const { return false; }
};

// The outcome every advert of the local service has.
enum class AdsOutcome { Finished, Skipped, Failed, Unready };

// "finished", "skipped", "failed", "unready".
std::optional<AdsOutcome> ads_outcome_from_name(std::string_view name);
const char* ads_outcome_name(AdsOutcome outcome);

class LocalAdsService : public AdsService {
 public:
  // 60 frames is one second at the default frame time.
  explicit LocalAdsService(AdsOutcome outcome, int frames_until_result = 60);

  // Any placement is ready once initialised, unless the outcome is Unready; none is while an
  // advert is showing.
  void initialise(const std::string& game_id, bool test_mode) override;
  void add_listener(AdsListener* listener) override;
  void remove_listener(AdsListener* listener) override;
  bool is_ready(const std::string& placement) const override;
  // A ready placement starts at the next tick and finishes `frames_until_result` ticks after
  // the show; a placement that is not ready gets on_ads_error at the next tick.
  void show(const std::string& placement) override;
  void show(const std::string& placement, AdsListener& requester) override;
  void tick() override;

  // For the window's test advert.
  bool showing() const override { return showing_; }
  const std::string& showing_placement() const { return placement_; }
  int frames_left() const { return showing_ ? frames_left_ : 0; }
  // The test advert's skip control: the advert ends Skipped at the next tick.
  void skip();
  // The outcome of the adverts shown from now on (a random player picks one per show).
  void set_outcome(AdsOutcome outcome) { outcome_ = outcome; }
  AdsOutcome outcome() const { return outcome_; }

  // Where dropped outcomes are reported.
  void set_log(Log* log) { log_ = log; }
  // A window's advert: it lasts `seconds` of `clock` (real time) instead of a count of ticks,
  // and only then gives the scripted outcome.
  void set_countdown(double seconds, std::function<double()> clock);
  bool counts_down() const { return static_cast<bool>(clock_); }
  // Whole seconds left on the countdown shown (rounded up); 0 when not showing.
  int seconds_left() const;

 private:
  template <class F>
  void notify(F&& call);
  // To the advert's requester alone when it has one, else to every listener.
  template <class F>
  void notify_advert(F&& call, const char* what);
  void begin_show(const std::string& placement, AdsListener* requester);

  AdsOutcome outcome_;
  int frames_until_result_;
  bool initialised_ = false;
  std::vector<AdsListener*> listeners_;
  std::vector<std::string> pending_errors_;
  long ticks_ = 0;
  bool showing_ = false;
  bool started_ = false;
  bool skip_requested_ = false;
  long shown_at_ = 0;  // ticks_ when show() was called
  int frames_left_ = 0;
  std::string placement_;
  AdsListener* requester_ = nullptr;
  bool has_requester_ = false;
  Log* log_ = nullptr;
  double countdown_ = 0;
  std::function<double()> clock_;
  double started_clock_ = 0;
};

// The game id is a deployment setting: LANEKEEP_ADS_GAME_ID, else the "adsGameId" string of
// $XDG_CONFIG_HOME/lanekeep/config.json (else ~/.config/lanekeep/config.json); empty when neither
// is set or the file is unreadable. Never log it.
std::string ads_game_id_setting();

}  // namespace lk
