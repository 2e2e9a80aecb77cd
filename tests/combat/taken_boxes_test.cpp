// The boxes a damage text must not cover, asked through their grid, against a walk over every
// damage text and health label as the texts always did it: on crowds of units, enemies and texts
// whose labels hide, fade, empty and go, under units that walk, turn and die, with texts rising
// and lifting between questions and clones joining.
#include "combat/taken_boxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "battle/level_manager.h"
#include "combat/combat_world.h"
#include "combat/enemy.h"
#include "combat/enemy_health.h"
#include "combat/player_health.h"
#include "combat/warrior.h"
#include "content/game_world.h"

namespace lk::test {
namespace {

bool shows(const Text* t) {
  return t && t->is_active_and_enabled() && !t->game_object().destroying() && !t->text.empty() &&
         t->color.a > 0;
}

template <class Fn>
void for_each_text(Engine& e, const Fn& fn) {
  for (auto* t : e.find_all<TextPopupPlayer>()) fn(*t);
  for (auto* t : e.find_all<TextPopup>()) fn(*t);
  for (auto* t : e.find_all<TextPopupArrow>()) fn(*t);
  for (auto* t : e.find_all<TextPopupArrowEnemy>()) fn(*t);
}

template <class Fn>
void for_each_label(Engine& e, const Fn& fn) {
  for (auto* h : e.find_all<playerHealth>()) fn(h->PlayerHealth.get());
  for (auto* h : e.find_all<EnemyHealth>()) fn(h->enemyHealth.get());
}

// Every box found afresh, each text but `self` and every health label.
bool walk(Engine& e, const WorldBox& mine, const FloatingText& self) {
  bool hit = false;
  auto test = [&](const Text* t) {
    WorldBox b;
    if (shows(t) && box_of(e, t->game_object(), b) && mine.overlaps(b)) hit = true;
  };
  for_each_text(e, [&](const FloatingText& t) {
    if (&t != &self) test(t.txt.get());
  });
  for_each_label(e, test);
  return hit;
}

// Every text's and every health label's box, found afresh.
std::vector<WorldBox> all_boxes(Engine& e) {
  std::vector<WorldBox> boxes;
  auto keep = [&](const Text* t) {
    WorldBox b;
    if (t && box_of(e, t->game_object(), b)) boxes.push_back(b);
  };
  for_each_text(e, [&](const FloatingText& t) { keep(t.txt.get()); });
  for_each_label(e, keep);
  return boxes;
}

const char* const kTexts[] = {"texts/enemy_text", "texts/player_text", "texts/arrow_text",
                              "texts/enemy_arrow_text"};

class RandomFight {
 public:
  explicit RandomFight(uint32_t seed) : rng_(seed) {
    for (int i = 0; i < 12; ++i) add_fighter();
    for (int i = 0; i < 20; ++i) add_text();
    b_.frames(1);
  }

  Engine& engine() { return *b_; }

  // One random change of the kind that happens between two texts' questions.
  void change() {
    GameObject* u = pick_from(fighters_);
    FloatingText* t = pick_text();
    Text* label = u ? label_of(*u) : nullptr;
    switch (rng_() % 18) {
      case 0:
        if (u) u->set_position(spot());
        break;
      case 1:
        if (u) u->set_local_euler({0, one_in(2) ? 180.0f : 0.0f, 0});
        break;
      case 2:
        if (u) u->set_local_scale({1, 1, one_in(2) ? -1.0f : 1.0f});
        break;
      case 3:
        if (label) label->game_object().parent()->set_active(one_in(2));
        break;
      case 4:
        if (label) label->text = one_in(3) ? "" : "42";
        break;
      case 5:
        if (t && t->txt) t->txt->color.a = one_in(3) ? 0.0f : 0.5f;
        break;
      case 6:
        if (t && t->txt) t->txt->set_enabled(!one_in(3));
        break;
      case 7:
        if (u)
          if (auto* h = u->get_component<EnemyHealth>()) b_->destroy(h);
        break;
      case 8:
        if (u) b_->destroy(u);
        break;
      case 9:
        add_fighter();
        break;
      case 10:
        add_text();
        break;
      case 11:
      case 12:
        if (t) lift(*t);
        break;
      case 13:
        if (t) {
          const float scale = one_in(3) ? 30.0f : 0.6f;  // a critical text, or one of a giant
          t->game_object().set_local_scale({scale, scale, scale});
        }
        break;
      case 14:
        // (Not one going with its fighter: a dying tree keeps its parts.)
        if (t && u && t->game_object().parent() && !t->game_object().destroying())
          t->game_object().parent()->set_parent(one_in(2) ? u : nullptr);
        break;
      case 15:  // a label that moves with a text
        if (t && label && !t->game_object().destroying() && !label->game_object().destroying())
          label->game_object().parent()->set_parent(&t->game_object());
        break;
      case 16:  // a health kept apart from the label it shows, which comes and goes alone
        if (keeper_) {
          b_->destroy(keeper_.get());
          keeper_ = {};
        } else if (label) {
          keeper_ = b_->create_object("Keeper")->add_component<EnemyHealth>();
          keeper_->enemyHealth = label;
        }
        break;
      default:
        b_.frames(1);
        break;
    }
  }

  // A box near one already taken, or anywhere, or one no grid cell can hold.
  WorldBox question() {
    switch (rng_() % 12) {
      case 0:
        return {-1e7f, -1e7f, 1e7f, 1e7f};
      case 1:
        return {std::numeric_limits<float>::quiet_NaN(), -1, 1, 1};
      case 2:
        return {-std::numeric_limits<float>::infinity(), -8, 0, -7};
      case 3: {
        const float x = coord(), y = coord();
        return {x, y, x + 0.5f, y + 0.3f};
      }
      default:
        return near_a_box();
    }
  }

  FloatingText* pick_text() {
    std::vector<FloatingText*> all;
    for_each_text(*b_, [&](FloatingText& t) { all.push_back(&t); });
    return all.empty() ? nullptr : all[rng_() % all.size()];
  }

 private:
  bool one_in(int n) { return rng_() % n == 0; }
  float coord() { return std::uniform_real_distribution<float>(-9, 9)(rng_); }
  Vec3 spot() { return {static_cast<float>(rng_() % 13) * 0.5f - 3, -6, 0}; }

  template <class T>
  T* pick_from(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r || r->destroying(); });
    return list.empty() ? nullptr : list[rng_() % list.size()].get();
  }

  static Text* label_of(GameObject& u) {
    if (auto* h = u.get_component<EnemyHealth>()) return h->enemyHealth.get();
    if (auto* h = u.get_component<playerHealth>()) return h->PlayerHealth.get();
    return nullptr;
  }

  void add_fighter() {
    const char* prefab = one_in(2) ? "enemies/grunt" : "units/warrior";
    fighters_.emplace_back(b_.spawn(prefab, spot()));
  }

  // On a fighter's canvas, at the root, or on the screen's canvas.
  void add_text() {
    GameObject* u = pick_from(fighters_);
    GameObject* parent = u && !one_in(4) ? u : nullptr;
    if (one_in(8)) parent = b_.find("Canvas");
    Vec3 at = u ? u->position() : spot();
    b_->clone(b_->content().prefab(kTexts[rng_() % 4]), at, Quat{}, parent);
  }

  // The text's own rise or lift, which it reports.
  void lift(FloatingText& t) {
    RectTransform* r = t.game_object().rect_transform();
    if (!r) return;
    r->anchoredPosition.y += static_cast<float>(rng_() % 5) * 13.0f - 20;
    TakenBoxes::of(*b_).moved(t);
  }

  WorldBox near_a_box() {
    const std::vector<WorldBox> boxes = all_boxes(*b_);
    if (boxes.empty()) return {0, 0, 1, 1};
    WorldBox b = boxes[rng_() % boxes.size()];
    const float w = b.x1 - b.x0, h = b.y1 - b.y0;
    switch (rng_() % 6) {
      case 0:
        return b;
      case 1:
        return {b.x1, b.y0, b.x1 + w, b.y1};  // touching along an edge: no overlap
      case 2:                                 // reaching out of every cell
        return {-std::numeric_limits<float>::infinity(), b.y0, b.x1, b.y1};
      case 3:
        return {b.x0 - 1e6f, b.y1 + 50 * h, b.x1 + 1e6f, b.y1 + 60 * h};
      default: {
        const float dx = (static_cast<float>(rng_() % 9) - 4) * w / 4;
        const float dy = (static_cast<float>(rng_() % 9) - 4) * h / 2;
        return {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
      }
    }
  }

  Skirmish b_{"Lane", 3};
  std::mt19937 rng_;
  std::vector<Ref<GameObject>> fighters_;
  Ref<EnemyHealth> keeper_;
};

TEST(TakenBoxes, AnswersExactlyAsTheWalkOverEveryBox) {
  std::size_t questions = 0, rebuilds = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    RandomFight fight(seed);
    TakenBoxes& taken = TakenBoxes::of(fight.engine());
    for (int round = 0; round < 250; ++round) {
      fight.change();
      for (int q = 0; q < 8; ++q) {
        FloatingText* self = fight.pick_text();
        if (!self) continue;
        const WorldBox mine = fight.question();
        taken.refresh();
        ASSERT_EQ(taken.covers_any(mine, *self), walk(fight.engine(), mine, *self))
            << "seed " << seed << " round " << round << " box " << mine.x0 << "," << mine.y0 << " "
            << mine.x1 << "," << mine.y1;
        ++questions;
      }
    }
    rebuilds += taken.rebuilds();
  }
  // The grid answered most questions without finding the boxes again.
  EXPECT_LT(rebuilds * 2, questions);
}

// A text that turns and shrinks its own object (a critical one) tells the boxes, which then skip
// their look for changes: they still answer as the walk does, about its old place and its new one.
TEST(TakenBoxes, AnswerAsTheWalkAfterATextChangedOnlyItself) {
  Skirmish b("Lane", 3);
  std::vector<GameObject*> fighters;
  for (int i = 0; i < 4; ++i)
    fighters.push_back(b.spawn(i % 2 ? "enemies/grunt" : "units/warrior", {i * 2.0f - 3, -6, 0}));
  for (GameObject* f : fighters)
    for (const char* t : kTexts) b->clone(b->content().prefab(t), f->position(), Quat{}, f);
  b.frames(1);
  std::vector<FloatingText*> texts;
  for_each_text(*b, [&](FloatingText& t) { texts.push_back(&t); });
  ASSERT_EQ(texts.size(), 16u);
  TakenBoxes& taken = TakenBoxes::of(*b);
  for (std::size_t k = 0; k < texts.size(); ++k) {
    FloatingText& t = *texts[k];
    FloatingText& asker = *texts[(k + 1) % texts.size()];
    taken.refresh();
    WorldBox was, now;
    ASSERT_TRUE(box_of(*b, t.game_object(), was));
    const uint64_t before = b->watched_moves();
    t.game_object().set_local_scale({0.6f, 0.6f, 0.6f});
    t.game_object().set_local_euler({0, k % 2 ? 180.0f : 0.0f, 20});
    taken.changed_itself(t, before);
    ASSERT_TRUE(box_of(*b, t.game_object(), now));
    taken.refresh();
    const WorldBox questions[] = {
        was,
        now,
        {was.x0, was.y0, now.x0, was.y1},  // the parts of the old box the new one left
        {now.x1, was.y0, was.x1, was.y1},
        {was.x0, was.y0, was.x1, now.y0},
        {was.x0, now.y1, was.x1, was.y1},
    };
    for (const WorldBox& q : questions)
      ASSERT_EQ(taken.covers_any(q, asker), walk(*b, q, asker))
          << "text " << k << " box " << q.x0 << "," << q.y0 << " " << q.x1 << "," << q.y1;
  }
}

// Fighters standing still, so that no watched object moves, while their texts run out one after
// another, a health goes with its label kept, and a label's object goes with its health kept:
// the boxes answer as the walk does after every frame (a label gone counts as gone).
TEST(TakenBoxes, AnswerAsTheWalkWhileLabelsAndTheirOwnersGoUnmoved) {
  Skirmish b("Lane", 3);
  std::vector<GameObject*> fighters;
  for (int i = 0; i < 4; ++i) {
    GameObject* f = b.spawn(i % 2 ? "enemies/grunt" : "units/warrior", {i * 1.5f - 3, -6, 0});
    if (auto* e = f->get_component<Enemy>()) e->set_enabled(false);
    if (auto* w = f->get_component<Warrior>()) w->set_enabled(false);
    fighters.push_back(f);
  }
  b.frames(1);
  TakenBoxes& taken = TakenBoxes::of(*b);
  FloatingText* keeper = nullptr;  // a text on no fighter, alive throughout, asks
  for (int frame = 0; frame < 80; ++frame) {
    if (frame % 3 == 0 && frame < 45)
      for (GameObject* f : fighters)
        b->clone(b->content().prefab(kTexts[frame % 4]), f->position(), Quat{}, f);
    if (frame == 20) b->destroy(fighters[1]->get_component<EnemyHealth>());
    if (frame == 30)
      b->destroy(&fighters[0]->get_component<playerHealth>()->PlayerHealth->game_object());
    if (!keeper) {
      b->clone(b->content().prefab(kTexts[0]), {8, 8, 0}, Quat{});
      b.frames(1);
      for_each_text(*b, [&](FloatingText& t) {
        if (!t.game_object().parent() || !t.game_object().parent()->parent()) keeper = &t;
      });
      ASSERT_NE(keeper, nullptr);
    }
    b.frames(1);
    taken.refresh();
    for (const WorldBox& q : all_boxes(*b))
      ASSERT_EQ(taken.covers_any(q, *keeper), walk(*b, q, *keeper)) << "frame " << frame;
  }
}

// The shipped battle lays out its units' health labels every frame (HealthLabels): a label rises
// over one placed before it and its rect follows its number's width, while its unit stands still.
// Two warriors side by side, the boxes current; then one change, a frame, and the questions.
struct StillUnitCase {
  const char* what;
  void (*change)(playerHealth& first, playerHealth& second);
};

TEST(TakenBoxes, SeeAStillUnitsLabelWhereItsLayoutPutItThisFrame) {
  const StillUnitCase cases[] = {
      {"raised over a unit that came to stand on its spot",
       [](playerHealth& first, playerHealth& second) {
         first.game_object().set_position(second.game_object().position());
       }},
      {"narrowed to a one-digit number",
       [](playerHealth&, playerHealth& second) { second.currentHealth = 5; }},
  };
  for (const StillUnitCase& c : cases) {
    Game g;
    g.w->start(25);
    g.w.frames(2);
    LevelManager* lm = LevelManager::Instance();
    ASSERT_NE(lm, nullptr);
    lm->myGold = 100000;
    lm->SpawnWarrior();
    lm->SpawnWarrior();
    g.w.frames(1);
    std::vector<playerHealth*> units;
    for (playerHealth* h : g.w->find_all<playerHealth>())
      if (h->game_object().layer() == 8) units.push_back(h);
    ASSERT_EQ(units.size(), 2u);
    units[0]->game_object().set_position({-4, -6.5f, 0});
    units[1]->game_object().set_position({0, -6.5f, 0});
    g.w.frames(1);
    // A damage text far off, with no number, asks for the boxes as texts do.
    GameObject* text = g.w->clone(g.w->content().prefab("ui/damage_player"), {40, 40, 0}, Quat{});
    g.w.frames(1);
    auto* self = text->get_component_in_children<TextPopupPlayer>();
    ASSERT_NE(self, nullptr);
    const GameObject& label = units[1]->PlayerHealth->game_object();
    WorldBox before, after;
    ASSERT_TRUE(box_of(*g.w, label, before));
    TakenBoxes& taken = TakenBoxes::of(*g.w);
    taken.refresh();

    c.change(*units[0], *units[1]);
    g.w.frames(1);
    ASSERT_TRUE(box_of(*g.w, label, after));
    ASSERT_FALSE(std::memcmp(&before, &after, sizeof before) == 0) << c.what << ": laid out anew";
    taken.refresh();
    const WorldBox questions[] = {
        before,
        after,
        {after.x1, before.y0, before.x1, before.y1},  // where the wider number reached
        {before.x0, before.y1, before.x1, after.y1},  // where the raised label reaches
    };
    for (const WorldBox& q : questions)
      EXPECT_EQ(taken.covers_any(q, *self), walk(*g.w, q, *self))
          << c.what << ": box " << q.x0 << "," << q.y0 << " " << q.x1 << "," << q.y1;
  }
}

}  // namespace
}  // namespace lk::test
