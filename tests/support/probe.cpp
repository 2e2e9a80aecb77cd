/*
 * Gives tests a behaviour that logs its steps to one shared trace, and a world that owns an
 * engine. Creating a World clears the trace, so entries from an earlier one are lost. Its engine
 * draws on the game registry, extended with the probes and the blinker.
 */
#include "support/probe.h"

#include "app/game_registry.h"
#include "support/blinker.h"

namespace lk::test {

std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}

void Probe::on_create() {
  rec("create");
  if (survive) game_object().dont_destroy_on_load();
}

Routine Probe::wait_then(float seconds) {
  co_await wait_seconds(seconds);
  rec("waited");
}

Routine Probe::frames(int n) {
  for (int i = 0; i < n; ++i) {
    co_await next_frame();
    rec("frame");
  }
}

namespace {
template <class T>
void add_probe(Registry& r, const char* name, int order) {
  // The casts turn pointers to members of Probe into pointers to members of T, so the operations
  // fit the type being registered.
  r.add<T>(name)
      .field("label", &Probe::label)
      .field("other", &Probe::other)
      .field("peer", &Probe::peer)
      .field("count", &Probe::count)
      .field("survive", &Probe::survive)
      .op("Tick", static_cast<void (T::*)()>(&Probe::Tick))
      .op("Hide", static_cast<void (T::*)()>(&Probe::Hide))
      .op("Add", static_cast<void (T::*)(int)>(&Probe::Add))
      .order(order);
}
}  // namespace

const Registry& test_registry() {
  // The static runs its initialiser on the first call alone, so later worlds don't add the same
  // names again.
  static bool once = [] {
    Registry& r = game_registry_for_extension();
    add_probe<Probe>(r, "Probe", 0);
    add_probe<EarlyProbe>(r, "EarlyProbe", -10);
    add_probe<LateProbe>(r, "LateProbe", 10);
    register_blinker(r);
    return true;
  }();
  (void)once;
  return game_registry();
}

World::World(const std::string& root, uint64_t seed) {
  trace().clear();
  EngineConfig cfg;
  cfg.assets_root = root;
  cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.seed = seed;
  cfg.log_echo = false;
  engine = std::make_unique<Engine>(test_registry(), cfg);
}

// Gives the first match in object order. An object already marked for destruction is passed over,
// so it counts as gone.
GameObject* World::find(const std::string& path) {
  for (GameObject* o : engine->objects())
    if (o->path() == path && !o->destroying()) return o;
  return nullptr;
}

}  // namespace lk::test
