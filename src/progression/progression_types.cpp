/*
 * Describes the progression components to the registry: each type gets a name, and its fields,
 * statics and callable methods are listed under names of their own. register_progression_types is
 * the way in; it runs the local helpers and then the register functions that other progression
 * sources supply, all on the same registry. No component is created here. A name is a plain string
 * next to a member address, so the compiler does not notice when the two stop matching, and a pair
 * has to be edited together.
 */
#include "progression/progression_types.h"

#include "progression/activate_level.h"
#include "progression/add_listener.h"
#include "progression/afford_look.h"
#include "progression/avatar_select.h"
#include "progression/coins_manager.h"
#include "progression/first_time_hint.h"
#include "progression/gold_per_second.h"
#include "progression/market_control.h"
#include "progression/settings.h"
#include "progression/stars.h"
#include "progression/timer.h"
#include "progression/tower_table.h"
#include "shared/execution_order.h"

namespace lk {

namespace {

// The upgrade, reduction and initial prices start at 0 in the class and its methods never assign
// them, so their values have to come from outside. An upgrade costs a multiplier times its price:
// with the price still at 0, even the top multiplier of 6 gives a total of 0.
void register_settings(Registry& r) {
  using S = Settings;
  // Statics go through static_field because their address is an ordinary pointer, while a
  // per-object field gives a pointer to member; changing a member from one to the other means
  // changing its call here. Levels, ranks and base prices are also registered, but on_start
  // overwrites them from the preferences, so a value set earlier does not last. The explicit order
  // at the end matters to readers of the statics: FirstTimeHint and LevelStars use currentLEVEL in
  // on_start, and before Settings::on_create has run they would see the default of 1.
  r.add<S>("Settings")
      .field("volMixer", &S::volMixer)
      .field("volSlider", &S::volSlider)
      .static_field("ArcherAttackSpeed", &S::ArcherAttackSpeed)
      .static_field("MeleeAttackSpeed", &S::MeleeAttackSpeed)
      .field("ArcheryUPGRADEPRICE", &S::ArcheryUPGRADEPRICE)
      .field("ArcheryLOWERIGPRICE", &S::ArcheryLOWERIGPRICE)
      .field("AssasinUPGRADEPRICE", &S::AssasinUPGRADEPRICE)
      .field("AssasinLOWERIGPRICE", &S::AssasinLOWERIGPRICE)
      .field("WarriorUPGRADEPRICE", &S::WarriorUPGRADEPRICE)
      .field("WarriorLOWERIGPRICE", &S::WarriorLOWERIGPRICE)
      .field("CommanderUPGRADEPRICE", &S::CommanderUPGRADEPRICE)
      .field("CommanderLOWERIGPRICE", &S::CommanderLOWERIGPRICE)
      .field("MageUPGRADEPRICE", &S::MageUPGRADEPRICE)
      .field("MageLOWERIGPRICE", &S::MageLOWERIGPRICE)
      .field("FairyUPGRADEPRICE", &S::FairyUPGRADEPRICE)
      .field("FairyLOWERIGPRICE", &S::FairyLOWERIGPRICE)
      .field("TotemUPGRADEPRICE", &S::TotemUPGRADEPRICE)
      .field("TotemLOWERIGPRICE", &S::TotemLOWERIGPRICE)
      .field("archeryLevel", &S::archeryLevel)
      .field("archeryPriceRank", &S::archeryPriceRank)
      .field("BASEarcherPrice", &S::BASEarcherPrice)
      .field("totemLevel", &S::totemLevel)
      .field("totemPriceRank", &S::totemPriceRank)
      .field("BASEtotemPrice", &S::BASEtotemPrice)
      .field("fairyLevel", &S::fairyLevel)
      .field("fairyPriceRank", &S::fairyPriceRank)
      .field("BASEfairyPrice", &S::BASEfairyPrice)
      .field("mageLevel", &S::mageLevel)
      .field("magePriceRank", &S::magePriceRank)
      .field("BASEmagePrice", &S::BASEmagePrice)
      .field("commanderLevel", &S::commanderLevel)
      .field("commanderPriceRank", &S::commanderPriceRank)
      .field("BASEcommanderPrice", &S::BASEcommanderPrice)
      .field("warriorLevel", &S::warriorLevel)
      .field("warriorPriceRank", &S::warriorPriceRank)
      .field("BASEwarriorPrice", &S::BASEwarriorPrice)
      .field("assasinLevel", &S::assasinLevel)
      .field("assasinPriceRank", &S::assasinPriceRank)
      .field("BASEassainPrice", &S::BASEassainPrice)
      .field("archerINITIALPRICE", &S::archerINITIALPRICE)
      .field("assasinINITIALPRICE", &S::assasinINITIALPRICE)
      .field("warriorINITIALPRICE", &S::warriorINITIALPRICE)
      .field("commanderINITIALPRICE", &S::commanderINITIALPRICE)
      .field("mageINITIALPRICE", &S::mageINITIALPRICE)
      .field("totemINITIALPRICE", &S::totemINITIALPRICE)
      .field("fairyINITIALPRICE", &S::fairyINITIALPRICE)
      .field("towerLv", &S::towerLv)
      .static_field("myCurrency", &S::myCurrency)
      .static_field("currentLEVEL", &S::currentLEVEL)
      .field("myCurrencytext", &S::myCurrencytext)
      .field("PARANYOKCANVAS", &S::PARANYOKCANVAS)
      .field("PURCHASEDCANVAS", &S::PURCHASEDCANVAS)
      .op("ChangeVol", &S::ChangeVol)
      .op("LeveltoLOAD", &S::LeveltoLOAD)
      .op("archeryLevelUPGRADE", &S::archeryLevelUPGRADE)
      .op("totemLevelUPGRADE", &S::totemLevelUPGRADE)
      .op("fairyLevelUPGRADE", &S::fairyLevelUPGRADE)
      .op("mageLevelUPGRADE", &S::mageLevelUPGRADE)
      .op("commanderLevelUPGRADE", &S::commanderLevelUPGRADE)
      .op("warriorLevelUPGRADE", &S::warriorLevelUPGRADE)
      .op("assasinLevelUPGRADE", &S::assasinLevelUPGRADE)
      .op("towerLevelUPGRADE", &S::towerLevelUPGRADE)
      .op("lowerPriceArcher1", &S::lowerPriceArcher1)
      .op("lowerPriceCommander1", &S::lowerPriceCommander1)
      .op("lowerPriceWarrior1", &S::lowerPriceWarrior1)
      .op("lowerPriceAssasin1", &S::lowerPriceAssasin1)
      .op("RESETPLAYERPREFS", &S::RESETPLAYERPREFS)
      .op("QUIT", &S::QUIT)
      .order(order::Settings);
}

// Covers two types: the market itself and activateLEVEL, the component that carries a level
// number.
void register_market(Registry& r) {
  using M = MARKETCONTROL;
  // The digit in a detail panel's name is the saved level that opens it: archer level 2 activates
  // b2 and tower level 9 activates t9. Units have three such panels and the tower nine. The
  // prefixes t and to are easy to mix up: t1 to t9 belong to the tower, to1 to to3 to the totem.
  // Each panel is a separate field, so one more panel needs an entry here as well as a place in
  // the method that opens it. closePanel is the op that works on a panel given as its argument
  // instead of a registered field.
  r.add<M>("MARKETCONTROL")
      .field("w1", &M::w1)
      .field("w2", &M::w2)
      .field("w3", &M::w3)
      .field("a1", &M::a1)
      .field("a2", &M::a2)
      .field("a3", &M::a3)
      .field("b1", &M::b1)
      .field("b2", &M::b2)
      .field("b3", &M::b3)
      .field("c1", &M::c1)
      .field("c2", &M::c2)
      .field("c3", &M::c3)
      .field("t1", &M::t1)
      .field("t2", &M::t2)
      .field("t3", &M::t3)
      .field("t4", &M::t4)
      .field("t5", &M::t5)
      .field("t6", &M::t6)
      .field("t7", &M::t7)
      .field("t8", &M::t8)
      .field("t9", &M::t9)
      .field("f1", &M::f1)
      .field("f2", &M::f2)
      .field("f3", &M::f3)
      .field("m1", &M::m1)
      .field("m2", &M::m2)
      .field("m3", &M::m3)
      .field("to1", &M::to1)
      .field("to2", &M::to2)
      .field("to3", &M::to3)
      .field("marketpanel", &M::marketpanel)
      .field("mainmenupanel", &M::mainmenupanel)
      .field("EARNGOLDPANEL", &M::EARNGOLDPANEL)
      .field("AVATARPANEL", &M::AVATARPANEL)
      .field("LEVELSELECTPANEL", &M::LEVELSELECTPANEL)
      .field("lvlpanel1", &M::lvlpanel1)
      .field("lvlpanel2", &M::lvlpanel2)
      .field("lvlpanel3", &M::lvlpanel3)
      .field("lvlpanel4", &M::lvlpanel4)
      .field("lvlpanel5", &M::lvlpanel5)
      .field("lvlpanel6", &M::lvlpanel6)
      .op("BUYARCHER", &M::BUYARCHER)
      .op("BUYMAGE", &M::BUYMAGE)
      .op("BUYFAIRY", &M::BUYFAIRY)
      .op("BUYTOTEM", &M::BUYTOTEM)
      .op("BUYWARRIOR", &M::BUYWARRIOR)
      .op("BUYASSASIN", &M::BUYASSASIN)
      .op("BUYCOMMANDER", &M::BUYCOMMANDER)
      .op("BUYTOWER", &M::BUYTOWER)
      .op("BACKTOMARKET", &M::BACKTOMARKET)
      .op("BACKTOMAINMENU", &M::BACKTOMAINMENU)
      .op("BACKTOMENUFROMAD", &M::BACKTOMENUFROMAD)
      .op("EARNGOLDPANELOPEN", &M::EARNGOLDPANELOPEN)
      .op("closePanel", &M::closePanel)
      .op("Levelselection1panel", &M::Levelselection1panel);

  // mylevel has a reader outside its own class: LevelStars searches its parents for this component
  // and shows the stars of that level. With a level of 0 or less its label stays empty.
  r.add<activateLEVEL>("activateLEVEL")
      .field("mylevel", &activateLEVEL::mylevel)
      .field("activeLevel", &activateLEVEL::activeLevel)
      .field("passedLvl", &activateLEVEL::passedLvl)
      .field("highLevel", &activateLEVEL::highLevel)
      .op("LevelUPDATE", &activateLEVEL::LevelUPDATE);
}

// The entries form families that run in parallel by number, so one avatar's entries are spread
// over the whole chain.
void register_avatar_select(Registry& r) {
  using A = AvatarSelect;
  // KRAL, K and the SEC ops run from 1 to 9, while IAPKRAL, PK and the Purchase ops start at 2:
  // number 1 can be selected but has no purchase op. Adding a number means extending each family
  // that applies to it.
  r.add<A>("AvatarSelect")
      .field("KRAL1", &A::KRAL1)
      .field("KRAL2", &A::KRAL2)
      .field("KRAL3", &A::KRAL3)
      .field("KRAL4", &A::KRAL4)
      .field("KRAL5", &A::KRAL5)
      .field("KRAL6", &A::KRAL6)
      .field("KRAL7", &A::KRAL7)
      .field("KRAL8", &A::KRAL8)
      .field("KRAL9", &A::KRAL9)
      .field("K1", &A::K1)
      .field("K2", &A::K2)
      .field("K3", &A::K3)
      .field("K4", &A::K4)
      .field("K5", &A::K5)
      .field("K6", &A::K6)
      .field("K7", &A::K7)
      .field("K8", &A::K8)
      .field("K9", &A::K9)
      .field("IAPKRAL2", &A::IAPKRAL2)
      .field("IAPKRAL3", &A::IAPKRAL3)
      .field("IAPKRAL4", &A::IAPKRAL4)
      .field("IAPKRAL5", &A::IAPKRAL5)
      .field("IAPKRAL6", &A::IAPKRAL6)
      .field("IAPKRAL7", &A::IAPKRAL7)
      .field("IAPKRAL8", &A::IAPKRAL8)
      .field("IAPKRAL9", &A::IAPKRAL9)
      .field("PK2", &A::PK2)
      .field("PK3", &A::PK3)
      .field("PK4", &A::PK4)
      .field("PK5", &A::PK5)
      .field("PK6", &A::PK6)
      .field("PK7", &A::PK7)
      .field("PK8", &A::PK8)
      .field("PK9", &A::PK9)
      .op("PurchaseKRAL2", &A::PurchaseKRAL2)
      .op("PurchaseKRAL3", &A::PurchaseKRAL3)
      .op("PurchaseKRAL4", &A::PurchaseKRAL4)
      .op("PurchaseKRAL5", &A::PurchaseKRAL5)
      .op("PurchaseKRAL6", &A::PurchaseKRAL6)
      .op("PurchaseKRAL7", &A::PurchaseKRAL7)
      .op("PurchaseKRAL8", &A::PurchaseKRAL8)
      .op("PurchaseKRAL9", &A::PurchaseKRAL9)
      .op("KRAL1SEC", &A::KRAL1SEC)
      .op("KRAL2SEC", &A::KRAL2SEC)
      .op("KRAL3SEC", &A::KRAL3SEC)
      .op("KRAL4SEC", &A::KRAL4SEC)
      .op("KRAL5SEC", &A::KRAL5SEC)
      .op("KRAL6SEC", &A::KRAL6SEC)
      .op("KRAL7SEC", &A::KRAL7SEC)
      .op("KRAL8SEC", &A::KRAL8SEC)
      .op("KRAL9SEC", &A::KRAL9SEC)
      .op("OpenPurchasePanel", &A::OpenPurchasePanel)
      .op("AvatarPANEL", &A::AvatarPANEL);
}

// Four separate types share this helper; their order inside it carries no data from one to the
// next.
void register_incomes(Registry& r) {
  // The rate is static, so Settings::on_create can fill it without an instance. It reads the same
  // preference as show_rate with the same default of 10, and the two defaults have to stay equal.
  r.add<GoldPerSecond>("GoldPerSecond")
      .static_field("goldpersecond", &GoldPerSecond::goldpersecond)
      .op("AddGold", &GoldPerSecond::AddGold);

  // Two scopes meet in this type: the remaining time, the running flag and Instance are statics
  // with one value for the whole program, while the button, the text and the other two fields
  // belong to each object.
  r.add<Timer>("Timer")
      .static_field("timeRemaining", &Timer::timeRemaining)
      .static_field("timerIsRunning", &Timer::timerIsRunning)
      .field("CLAIMREWARDBUTTON", &Timer::CLAIMREWARDBUTTON)
      .field("timeText", &Timer::timeText)
      .field("odul", &Timer::odul)
      .field("MainMenuObject", &Timer::MainMenuObject)
      .static_field("Instance", &Timer::Instance)
      .op("updateUI", &Timer::updateUI)
      .op("DisplayTime", &Timer::DisplayTime);

  // Registered with fields alone, so no method of it can be called by name through this entry.
  r.add<TowerTable>("TowerTable")
      .field("rows", &TowerTable::rows)
      .field("marked", &TowerTable::marked);

  // Its odul is a different member from the one in Timer. Names are given within a type's own
  // chain, so the same one can appear in several types, as label does in the star components.
  r.add<addlistener>("addlistener")
      .field("claimreawrd", &addlistener::claimreawrd)
      .field("odul", &addlistener::odul)
      .op("CLAIMREWARD", &addlistener::CLAIMREWARD);
}

// This type is set up through fields and has no op here; it shares with Settings the use of an
// explicit order.
void register_coins_manager(Registry& r) {
  using C = CoinsManager;
  // Both order constants come from shared/execution_order.h, so the order between this type and
  // Settings is decided there, not by the sequence of the register calls below.
  r.add<C>("CoinsManager")
      .field("kralselection", &C::kralselection)
      .field("myKing", &C::myKing)
      .field("k1", &C::k1)
      .field("k2", &C::k2)
      .field("k3", &C::k3)
      .field("k4", &C::k4)
      .field("k5", &C::k5)
      .field("k6", &C::k6)
      .field("k7", &C::k7)
      .field("k8", &C::k8)
      .field("k9", &C::k9)
      .field("animatedCoinPrefab", &C::animatedCoinPrefab)
      .field("target", &C::target)
      .field("maxCoins", &C::maxCoins)
      .field("coinsQueue", &C::coinsQueue)
      .field("minAnimDuration", &C::minAnimDuration)
      .field("maxAnimDuration", &C::maxAnimDuration)
      .field("easeType", &C::easeType)
      .field("spread", &C::spread)
      .field("targetPosition", &C::targetPosition)
      .order(order::CoinsManager);
}

}  // namespace

// Has to run before the registry is asked for any of these names. It keeps no record of earlier
// calls, so a second call on the same registry would add the same types again.
void register_progression_types(Registry& registry) {
  register_settings(registry);
  register_market(registry);
  register_avatar_select(registry);
  register_incomes(registry);
  register_coins_manager(registry);
  // From here on the functions are defined outside this source, next to the classes they describe;
  // register_stars alone adds three types. A new progression type needs a call here or a chain in
  // one of the helpers above, or this function will not add it.
  register_stars(registry);
  register_afford_look(registry);
  register_first_time_hint(registry);
}

}  // namespace lk
