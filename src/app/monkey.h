#pragma once
// monkey: a random player that presses like an impatient human, from the menu on, for as long as
// the run lasts. About three times a second (sometimes in quick bursts, during slides and panels
// that are just opening) it presses a random interactable element that a pointer can reach,
// double-clicks one, presses a random point of the screen, presses Escape, P or Space, or a unit
// shortcut 1 to 7; before a press it may pick the outcome of the next advert (finished, skipped,
// failed, unready). It does not aim to win, but it grows impatient: after half a minute in the
// menu it heads for a level, after four minutes in a battle it heads for the way out, so every
// run keeps going between menu and battles. Its random numbers are its own (seeded from the
// run's seed), so the game's draws are untouched.
#include <memory>

#include "app/bot.h"

namespace lk {

std::unique_ptr<Bot> make_monkey();

}  // namespace lk
