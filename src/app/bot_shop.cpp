/*
 * Works out what a built-in player could buy next and for how many gems. Levels, ranks and base
 * prices come from the Settings instance, king ownership from the preferences, and the prices of
 * towers and kings from the arguments bound to the scene's buttons. shopping_list puts these
 * together in order of value and keeps entries with a negative cost; cheapest_first drops those
 * and sorts the rest by price.
 */
#include "app/bot_shop.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/settings.h"

namespace lk {

namespace {

// Every button of the scene, shown or not (prices live on buttons of closed panels).
std::vector<Button*> all_buttons(Engine& e) {
  std::vector<Button*> out;
  for (Behaviour* b : e.instances(*type_of<Button>()))
    if (b && !b->state().destroying) out.push_back(static_cast<Button*>(b));
  return out;
}

// The first binding with this call gives the price. With no such button the result is 1 << 30
// (1073741824), a price that sorts behind ordinary ones instead of looking free.
int argument_of(Engine& e, std::string_view op) {
  for (Button* b : all_buttons(e))
    for (const Binding& bind : b->onClick)
      if (bind.op && bind.op->name == op) return bind.arg.i;
  return 1 << 30;
}

// The price of the next tower level: the argument of the upgrade button in its panel.
int tower_price(Engine& e) {
  Settings* s = Settings::Instance();
  int level = s ? s->towerLv : 1;
  int n = 0;
  // Matches are counted across all buttons in the order the engine lists them, so that order must
  // follow the tower levels: at towerLv 3 the third match gives the price.
  for (Button* b : all_buttons(e))
    for (const Binding& bind : b->onClick)
      if (bind.op && bind.op->name == "towerLevelUPGRADE" && ++n == level) return bind.arg.i;
  return 1 << 30;
}

// With a base of 100 the steps cost 100, 300 and 600; any other level gives -1, nothing left to
// buy.
int up_cost(int level, int base) {
  return level == 1 ? base : level == 2 ? 3 * base : level == 3 ? 6 * base : -1;
}
int red_cost(int rank, int base) {
  return rank == 1 ? base : rank == 2 ? 2 * base : rank == 3 ? 4 * base : -1;
}

struct Kind {
  const char* up;
  const char* opener;
  int level;
  int base;
};

}  // namespace

std::vector<Want> shopping_list(Engine& e) {
  Settings* s = Settings::Instance();
  std::vector<Want> out;
  if (!s) return out;
  const Kind kinds[] = {
      {"archeryLevelUPGRADE", "BUYARCHER", s->archeryLevel, s->ArcheryUPGRADEPRICE},
      {"warriorLevelUPGRADE", "BUYWARRIOR", s->warriorLevel, s->WarriorUPGRADEPRICE},
      {"commanderLevelUPGRADE", "BUYCOMMANDER", s->commanderLevel, s->CommanderUPGRADEPRICE},
      {"mageLevelUPGRADE", "BUYMAGE", s->mageLevel, s->MageUPGRADEPRICE},
      {"totemLevelUPGRADE", "BUYTOTEM", s->totemLevel, s->TotemUPGRADEPRICE},
      {"assasinLevelUPGRADE", "BUYASSASIN", s->assasinLevel, s->AssasinUPGRADEPRICE},
      {"fairyLevelUPGRADE", "BUYFAIRY", s->fairyLevel, s->FairyUPGRADEPRICE}};
  // Adds one entry for the next level, not one for each level up to lv. At towerLv 3 the calls
  // with 4, 6 and 9 each add the same purchase, at three places in the order.
  auto tower_until = [&](int lv) {
    if (s->towerLv < lv) out.push_back({"towerLevelUPGRADE", "BUYTOWER", tower_price(e)});
  };
  auto upgrades_until = [&](int lv) {
    // A kind at level 2 is passed over by upgrades_until(2) but listed by the calls with 3 and 4.
    for (const Kind& k : kinds)
      if (k.level < lv) out.push_back({k.up, k.opener, up_cost(k.level, k.base)});
  };
  auto king = [&](int n) {
    // A stored 1 means owned; a missing entry reads as 0, so the king is listed.
    if (e.prefs().get_int(std::string("kral") + std::to_string(n), 0) == 1) return;
    std::string op = "PurchaseKRAL" + std::to_string(n);
    out.push_back({op, "AVATARSATINALPANEL", argument_of(e, op)});
  };
  tower_until(4);
  upgrades_until(2);
  tower_until(6);
  upgrades_until(3);
  tower_until(9);
  king(3);
  upgrades_until(4);
  king(9);
  // Reductions sit in the detail panels, which a kind at level 4 no longer opens.
  auto reduce = [&](const char* op, const char* opener, int level, int rank, int base) {
    if (level <= 3) out.push_back({op, opener, red_cost(rank, base)});
  };
  reduce("lowerPriceArcher1", "BUYARCHER", s->archeryLevel, s->archeryPriceRank,
         s->ArcheryLOWERIGPRICE);
  reduce("lowerPriceWarrior1", "BUYWARRIOR", s->warriorLevel, s->warriorPriceRank,
         s->WarriorLOWERIGPRICE);
  reduce("lowerPriceCommander1", "BUYCOMMANDER", s->commanderLevel, s->commanderPriceRank,
         s->CommanderLOWERIGPRICE);
  reduce("lowerPriceAssasin1", "BUYASSASIN", s->assasinLevel, s->assasinPriceRank,
         s->AssasinLOWERIGPRICE);
  for (int n : {6, 7, 2, 4, 8, 5}) king(n);
  return out;
}

std::vector<Want> cheapest_first(std::vector<Want> list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Want& w) { return w.cost < 0; }),
             list.end());
  std::stable_sort(list.begin(), list.end(),
                   [](const Want& a, const Want& b) { return a.cost < b.cost; });
  return list;
}

int best_owned_king(Engine& e) {
  for (int n : {9, 3, 6, 7, 2})
    if (e.prefs().get_int(std::string("kral") + std::to_string(n), 0) == 1) return n;
  return 1;
}

}  // namespace lk
