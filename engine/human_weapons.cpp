// The weapon steps of the own human. Until they are written the human moves
// but its weapon does nothing: no shots, throws, drops, reloads or switches.
#include "engine/human_weapons.h"

void UpdateHumanWeapon(World& world, ShellState& shell, int human) {
    (void)world;
    (void)shell;
    (void)human;
}
