// Key bindings and the mouse into ControlBits and mouse offsets.
#include "engine/world/local_controls.h"

#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/bound_keys.h"
#include "engine/world/human.h"
#include "engine/world/humans.h"
#include "platform/window.h"

namespace {

// The picture is 640 x 480, so this is its middle: offsets are measured from here and the cursor
// is put back here after each reading.
constexpr int CursorCentreX = 320;
constexpr int CursorCentreY = 240;
// The offsets are stored as int8_t. Unclamped, a cursor at x = 0 would give 320, which does not
// fit and would narrow to 64.
constexpr int MouseOffsetLimit = 127;
constexpr uint8_t VkF2 = VkF1 + 1;

enum class KeyTest { Held, Edge };

struct Binding {
    KeyBinding slot;
    uint16_t bit;
    KeyTest test;
};

// The bindings that set a bit whatever the weapon, in the order they are read.
constexpr Binding PlainBindings[] = {
    {KeyLookUp, ControlLookUp, KeyTest::Held},
    {KeyLookDown, ControlLookDown, KeyTest::Held},
    {KeyTurnLeft, ControlTurnLeft, KeyTest::Held},
    {KeyTurnRight, ControlTurnRight, KeyTest::Held},
    {KeyForward, ControlForward, KeyTest::Held},
    {KeyBack, ControlBack, KeyTest::Held},
    {KeyStrafeLeft, ControlStrafeLeft, KeyTest::Held},
    {KeyStrafeRight, ControlStrafeRight, KeyTest::Held},
    {KeyWalk, ControlWalk, KeyTest::Held},
    {KeyJump, ControlJump, KeyTest::Edge},
    {KeyReload, ControlReload, KeyTest::Edge},
    {KeyDropWeapon, ControlDropWeapon, KeyTest::Edge},
};

int ClampOffset(int v) {
    if (v > MouseOffsetLimit) return MouseOffsetLimit;
    if (v < -MouseOffsetLimit) return -MouseOffsetLimit;
    return v;
}

}  // namespace

void SystemCursor::CursorClientPos(int* x, int* y) {
    GetCursorClientPos(x, y);
}

void SystemCursor::SetCursorClientPos(int x, int y) {
    ::SetCursorClientPos(x, y);
}

uint16_t BoundControlBits(const ShellState& shell, const ConfigData& config, int slot,
                          bool semiAuto) {
    // Built from zero on each call, so a bit is set only if its key test passes now.
    uint16_t bits = 0;
    for (const Binding& b : PlainBindings) {
        const bool on = b.test == KeyTest::Held ? BoundKeyHeld(shell.keys, config, b.slot)
                                                : BoundKeyPressed(shell.keys, config, b.slot);
        if (on) bits |= b.bit;
    }
    // A semi-automatic weapon needs a new press for each shot, while others keep firing as long as
    // the key is down.
    const bool fire = semiAuto ? BoundKeyPressed(shell.keys, config, KeyFire)
                               : BoundKeyHeld(shell.keys, config, KeyFire);
    if (fire) bits |= ControlFire;
    // The number keys only ask for a switch when it would change the slot.
    if (slot == 1 && BoundKeyPressed(shell.keys, config, KeyWeapon1)) bits |= ControlSwitchWeapon;
    if (slot == 0 && BoundKeyPressed(shell.keys, config, KeyWeapon2)) bits |= ControlSwitchWeapon;
    // Unlike the number keys this one does not look at the slot, so it asks for a switch from
    // either. Several switch keys in one frame still give one bit.
    if (BoundKeyPressed(shell.keys, config, KeyChangeWeapon)) bits |= ControlSwitchWeapon;
    if (BoundKeyPressed(shell.keys, config, KeyFireMode)) bits |= ControlFireMode;
    return bits;
}

void ReadLocalControls(World& world, ShellState& shell, const ConfigData& config,
                       CursorControl& cursor) {
    // With no viewed human only the control bits are skipped; the zoom, HUD and mouse steps below
    // still run.
    if (Human* h = ViewedHuman(world, shell)) {
        const bool semiAuto = WeaponInHand(world, *h).semiAuto != 0;
        // Assigned, not merged, so a jump or reload press from the previous reading does not
        // linger.
        h->controlBits = BoundControlBits(shell, config, h->slot, semiAuto);
    }
    if (BoundKeyPressed(shell.keys, config, KeyZoom)) shell.zoom = shell.zoom ? 0 : 1;

    // Read straight from the keyboard, not through the bindings, and only on a client. The mode
    // runs 0, 1, 2 and back to 0.
    if (shell.netRole == NetRoleClient && shell.keys.Pressed(VkF2))
        shell.view.hudMode = static_cast<HudMode>((shell.view.hudMode + 1) % 3);
    if (shell.keys.Pressed(VkHome)) shell.view.ownBodyView = shell.view.ownBodyView ? 0 : 1;
    ReadMouseOffsets(world, config, cursor);
}

void ReadMouseOffsets(World& world, const ConfigData& config, CursorControl& cursor) {
    int x = 0, y = 0;
    cursor.CursorClientPos(&x, &y);
    // Positive means left of the centre: x = 300 gives 20.
    world.mouseDx = static_cast<int8_t>(ClampOffset(CursorCentreX - x));
    // Positive means above the centre unless inverted: y = 200 gives 40, or -40 with invertMouse.
    const int dy = config.invertMouse ? y - CursorCentreY : CursorCentreY - y;
    world.mouseDy = static_cast<int8_t>(ClampOffset(dy));
    // Must follow the reading. Without it the next frame would measure the same displacement
    // again, and a resting mouse would keep giving an offset.
    cursor.SetCursorClientPos(CursorCentreX, CursorCentreY);
}
