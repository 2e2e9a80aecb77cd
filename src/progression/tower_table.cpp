/*
 * Keeps the unmarked table text in plain_ and rebuilds the shown text from it when the stored
 * tower level changes, so an old mark does not stay behind. The text has to be captured before the
 * first update.
 */
#include "progression/tower_table.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "shared/keys.h"

namespace lk {

std::string TowerTable::mark(const std::string& plain, int32_t level) {
  std::string out;
  int32_t line = 1;
  size_t from = 0;
  // The <= also visits an empty last line: "a\n" has size 2, and from reaches 2.
  while (from <= plain.size()) {
    size_t end = plain.find('\n', from);
    if (end == std::string::npos) end = plain.size();
    if (!out.empty()) out += '\n';
    const std::string text = plain.substr(from, end - from);
    out += line == level ? "\u25B6 " + text + "  (yours)" : text;
    ++line;
    from = end + 1;
  }
  return out;
}

void TowerTable::on_start() {
  if (Text* t = rows.get()) plain_ = t->text;
}

void TowerTable::on_update() {
  Text* t = rows.get();
  const int32_t level = engine().prefs().get_int(keys::TowerLevel);
  if (!t || level == marked) return;
  marked = level;
  t->text = mark(plain_, level);
}

}  // namespace lk
