#pragma once
// The advertising service the game talks to, and the built-in local service: a full-screen test
// advert with a skip control in a window, a scripted outcome (--ads) in headless runs.
// Callbacks arrive only from tick(), which the engine calls once per frame on the main thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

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
  virtual void show(const std::string& placement) = 0;
  virtual void tick() = 0;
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
  void tick() override;

  // For the window's test advert.
  bool showing() const { return showing_; }
  const std::string& showing_placement() const { return placement_; }
  int frames_left() const { return showing_ ? frames_left_ : 0; }
  // The test advert's skip control: the advert ends Skipped at the next tick.
  void skip();
  // The outcome of the adverts shown from now on (a random player picks one per show).
  void set_outcome(AdsOutcome outcome) { outcome_ = outcome; }

 private:
  template <class F>
  void notify(F&& call);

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
};

// The game id is a deployment setting: LANEKEEP_ADS_GAME_ID, else the "adsGameId" string of
// $XDG_CONFIG_HOME/lanekeep/config.json (else ~/.config/lanekeep/config.json); empty when neither
// is set or the file is unreadable. Never log it.
std::string ads_game_id_setting();

}  // namespace lk
