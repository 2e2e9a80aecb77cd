/*
 * Derives each new balance from the stored one, then writes it to both the store and the menu's
 * copy.
 */
#include "progression/currency.h"

#include <algorithm>
#include <limits>

#include "platform/prefs.h"
#include "progression/settings.h"
#include "shared/keys.h"

namespace lk {

int32_t saturating_add(int32_t a, int64_t b) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // Adding in 64 bits lets the clamp see the true sum: 2147483600 + 100 gives 2147483647.
  return static_cast<int32_t>(std::clamp(int64_t{a} + b, lo, hi));
}

int32_t stored_currency(const PrefStore& prefs) {
  return prefs.get_int(keys::myCurrency);
}

int32_t change_currency(PrefStore& prefs, int64_t amount) {
  const int32_t next = saturating_add(stored_currency(prefs), amount);
  prefs.set_int(keys::myCurrency, next);
  Settings::myCurrency = next;
  return next;
}

}  // namespace lk
