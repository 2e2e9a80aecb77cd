/*
 * Checks an int from the preference store against a floor as it is read, leaving the store itself
 * unchanged.
 */
#include "progression/stored_value.h"

#include <string>

#include "platform/log.h"
#include "platform/prefs.h"

namespace lk {

int32_t stored_at_least(const PrefStore& prefs, Log& log, const char* key, int32_t fallback,
                        int32_t lowest) {
  const int32_t value = prefs.get_int(key, fallback);
  // A `fallback` below `lowest` is raised too: 0 with a lowest of 1 returns 1.
  if (value >= lowest) return value;
  log.warning("prefs: stored \"" + std::string(key) + "\" is " + std::to_string(value) +
              ", below " + std::to_string(lowest) + "; read as " + std::to_string(lowest));
  return lowest;
}

}  // namespace lk
