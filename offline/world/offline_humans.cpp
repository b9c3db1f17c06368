// The offline human update.
#include "offline/world/offline_humans.h"

#include "engine/world.h"
#include "engine/world/human_movement.h"
#include "engine/world/human_update.h"
#include "engine/world/humans.h"
#include "offline/world/offline_weapons.h"
#include "offline/world/zombie_melee.h"

// Updates each human that is not free, in slot order. A dying one only runs its dying step, while
// an alive one moves first and then handles its weapon. A human whose hp reaches 0 during the move
// is therefore turned to dying by the weapon update in the same frame.
Human* PlayerHumanOf(World& world, int32_t slot) {
    if (!IsHumanSlot(world, slot)) return nullptr;
    Human& h = world.humans[slot];
    return h.state == HumanFree ? nullptr : &h;
}

void MoveOfflineHuman(World& world, const ShellState& shell, int i, bool focus) {
    if (!IsHumanSlot(world, i)) return;
    Human& h = world.humans[i];
    // The later steps compare with or return to this position, so it must be taken before anything
    // moves the human.
    const float x0 = h.x, y0 = h.y, z0 = h.z;
    h.moveError = 0;
    TurnStep(world, shell, h, focus);
    MotionStep(world, h);
    AnimateLegs(h);
    PushStep(h);
    CrowdStep(world, i);
    ZombieMelee(world, shell, i);
    if (CollideStep(world, i, x0, y0, z0) && h.y < VoidDeathY) h.hp = 0;
    SlideCooldownStep(world, i);
    const GroundTest ground = focus ? GroundTest::FourPointsHalfSide : GroundTest::PointAndBehind;
    FallStep(world, i, FallRules{ground, false, 4});
    CheckMoveStep(world, i, x0, y0, z0, focus ? HeadCheck::ResetAll : HeadCheck::None);
    HurtStep(h);
}

void UpdateOfflineHumans(World& world, ShellState& shell, int32_t playerHuman) {
    for (int i = 0; i < world.profile.humanCount; ++i) {
        Human& h = world.humans[i];
        if (h.state == HumanFree) continue;
        // Fades the pose by half each frame: 1, 0.5, 0.25.
        h.armPose *= 0.5f;
        if (h.state == HumanDying) {
            DyingStep(world, h);
        } else if (IsAliveState(h.state)) {
            const bool focus = i == playerHuman;
            MoveOfflineHuman(world, shell, i, focus);
            UpdateOfflineWeapon(world, shell, i, focus);
        }
        // Wraps from 255 to 0. A human that began dying above was set to 0 and leaves this frame
        // at 1.
        h.stateFrames = static_cast<uint8_t>(h.stateFrames + 1);
    }
}
