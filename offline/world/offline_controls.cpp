// The offline controls.
#include "offline/world/offline_controls.h"

#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/bound_keys.h"
#include "engine/world/humans.h"
#include "engine/world/local_controls.h"
#include "offline/shell/offline_frame.h"
#include "offline/shell/offline_state.h"
#include "offline/world/offline_humans.h"

namespace {

// Turns one frame's keys and mouse into the player's control bits, the view switches and the debug
// changes. The control bits are set first, for the human that is the player at the start of the
// call. A restart or a debug key may then choose another slot, whose bits are set on the next
// call.
constexpr uint8_t VkF2 = VkF1 + 1;
constexpr uint8_t VkF5 = VkF1 + 4;
constexpr uint8_t VkF6 = VkF1 + 5;
constexpr uint8_t VkF7 = VkF1 + 6;
constexpr uint8_t VkF8 = VkF1 + 7;
constexpr int WeaponIdCount = 23;
constexpr float DebugLift = 0.4f;

void SetControlBits(World& world, const ShellState& shell, const ConfigData& config,
                    int32_t player) {
    Human* h = PlayerHumanOf(world, player);
    if (!h) return;
    const bool zombie = IsHumanType(h->type) && SpecOf(world, *h).kind == HumanKindZombie;
    // SpecOf is reached only for a type that passes IsHumanType.
    const bool edge = WeaponInHand(world, *h).semiAuto != 0 || zombie;
    h->controlBits = BoundControlBits(shell, config, h->slot, edge);
}

}  // namespace

void ReadDebugKeys(World& world, const ShellState& shell, OfflineState& game) {
    const KeyboardState& k = shell.keys;
    // Without a player's human these keys are skipped, but F8 below still works, so one can step
    // on from an empty slot.
    if (Human* h = PlayerHumanOf(world, game.playerHuman)) {
        // Both keys are tested as held, so the lift repeats: ten frames raise the human by 4.0.
        if (k.Held(VkF5) && k.Held(VkReturn)) {
            h->y += DebugLift;
            h->vy = 0.0f;
        }
        const int s = h->slot & 1;
        if (k.Held(VkF6) && k.Pressed(VkReturn)) {
            const uint8_t magazine = static_cast<uint8_t>(WeaponInHand(world, *h).magazine & 0xFF);
            h->reserve[s] = static_cast<uint8_t>(h->reserve[s] + magazine);
        }
        if (k.Held(VkF7) && k.Pressed(VkLeft))
            h->weapon[s] = static_cast<int8_t>((h->weapon[s] + 1) % WeaponIdCount);
        // Adding 22 steps back by one without going negative: 0 becomes 22 and 5 becomes 4.
        if (k.Held(VkF7) && k.Pressed(VkRight))
            h->weapon[s] = static_cast<int8_t>((h->weapon[s] + WeaponIdCount - 1) % WeaponIdCount);
    }
    const int32_t slots = world.profile.humanCount;
    if (k.Held(VkF8) && k.Pressed(VkLeft)) game.playerHuman = (game.playerHuman + 1) % slots;
    // With 24 slots, both 0 and -1 lead to 23.
    if (k.Held(VkF8) && k.Pressed(VkRight))
        game.playerHuman = game.playerHuman <= 0 ? slots - 1 : game.playerHuman - 1;
}

void ReadOfflineControls(OfflineControls& c) {
    ShellState& shell = c.shell;
    const KeyboardState& k = shell.keys;
    SetControlBits(c.world, shell, c.config, c.game.playerHuman);
    if (BoundKeyPressed(k, c.config, KeyZoom)) shell.zoom = shell.zoom ? 0 : 1;
    if (k.Pressed(VkF1)) shell.view.firstPerson = shell.view.firstPerson ? 0 : 1;
    if (k.Pressed(VkF2)) shell.view.hudMode = static_cast<HudMode>((shell.view.hudMode + 1) % 3);
    if (k.Pressed(VkF12)) c.hooks.LoadMapWorld(0);
    // Comes after the restart, so the debug keys act on the slot the restart chose.
    ReadDebugKeys(c.world, shell, c.game);
    if (k.Pressed(VkHome)) shell.view.ownBodyView = shell.view.ownBodyView ? 0 : 1;
    ReadMouseOffsets(c.world, c.config, c.cursor);
}
