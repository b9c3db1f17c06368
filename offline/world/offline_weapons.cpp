// The offline weapon steps.
#include "offline/world/offline_weapons.h"

#include <cmath>

#include "engine/util/degrees.h"
#include "engine/world.h"
#include "engine/world/human_weapons.h"
#include "engine/world/humans.h"
#include "engine/world/world_items.h"

namespace {

// Finishes a living human's frame with its weapon steps and, once its hp is gone, starts its death
// and throws both weapons into the world.
constexpr float DropHeight = 1.6f;

}  // namespace

void DeathDropStep(World& world, Human& h) {
    // UpdateOfflineHumans comes here only for alive states, so the drop happens once per death.
    if (h.hp > 0) return;
    h.state = HumanDying;
    h.stateFrames = 0;
    GameRandom& r = world.random;
    for (int s = 0; s < 2; ++s) {
        // The draws come in the order of AddWorldWeapon's parameters.
        const float heading = Degrees(r.Next() % 360);
        const float direction = Degrees(r.Next() % 360);
        // Ranges from 0.03 to 0.12: a draw of 47 leaves 7 and gives 0.10.
        const float speed =
            static_cast<float>(0.03f + (r.Next() % 10) * static_cast<double>(0.01f));
        const float lift = static_cast<float>((r.Next() % 20) * static_cast<double>(0.01f));
        AddWorldWeapon(world, h.x, h.y + DropHeight, h.z, heading, h.weapon[s], h.loaded[s],
                       h.reserve[s], direction, speed, lift);
        // Cleared only after the weapon has been passed on above.
        h.weapon[s] = WeaponNone;
    }
}

void UpdateOfflineWeapon(World& world, ShellState& shell, int i, bool focus) {
    if (!IsHumanSlot(world, i)) return;
    Human& h = world.humans[i];
    RunWeaponSteps(world, shell, h, i, focus);
    DeathDropStep(world, h);
}
