#pragma once
// The one way the persistent currency changes: read what is stored, change it, store it back and
// keep the menu's copy equal, in a single call. A stale copy can then never overwrite a newer
// balance, and payouts stop at the largest balance instead of wrapping to a negative one.
#include <cstdint>

namespace lk {

class PrefStore;

// a + b clamped to the int32 range.
int32_t saturating_add(int32_t a, int64_t b);

// The stored balance ("myCurrency", 0 when missing).
int32_t stored_currency(const PrefStore& prefs);
// Adds `amount` (negative to spend) to the stored balance, clamped to the int32 range, writes it,
// sets `Settings::myCurrency` and returns the new balance. Callers that write other entries with
// it hold a PrefBatch around both.
int32_t change_currency(PrefStore& prefs, int64_t amount);

}  // namespace lk
