// The local controls from scripted keyboard images and cursor positions:
// every binding's bit and test, the semi-automatic fire edge, the weapon
// number keys, zoom, the HUD and own-body keys, and the mouse offsets with
// inversion, clamping, re-centring and sensitivity.
#include "engine/world/local_controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/util/degrees.h"
#include "tests/engine/world_fixture.h"

namespace {

// Drives ReadLocalControls with made-up key tables and a fake cursor, then checks the returned
// control bits, the zoom and view settings and the mouse offsets. Read() rewrites both keyboard
// images, so a key edge depends only on its two lists, while zoom, HUD mode and cursor position
// carry over between calls in a test. The fake cursor records each warp and also moves there, so a
// second read without a new position sees no movement. Two tests go on to UpdateHumans to see the
// stored bits and offsets move and turn the human.
struct FakeCursor : CursorControl {
    int x = 320, y = 240;
    std::vector<std::pair<int, int>> warps;
    void CursorClientPos(int* outX, int* outY) override {
        *outX = x;
        *outY = y;
    }
    void SetCursorClientPos(int toX, int toY) override {
        warps.emplace_back(toX, toY);
        x = toX;
        y = toY;
    }
};

struct LocalControlsTest : ::testing::Test, WorldFixture {
    FakeCursor cursor;
    LocalControlsTest() {
        Spawn(0, 0, 0);
        // The binding table expects held fire to keep its bit, which holds only with an automatic
        // weapon in hand.
        H().weapon[1] = WeaponMp5;  // fully automatic
    }
    uint8_t Vk(KeyBinding slot) const { return BoundKeyCode(config, slot); }
    // A frame in which `down` are held now and `before` were held last frame.
    uint16_t Read(std::initializer_list<uint8_t> down, std::initializer_list<uint8_t> before = {}) {
        // Both images are wiped first; otherwise a key left from an earlier call could turn a
        // press into a hold.
        for (int k = 0; k < VirtualKeyCount; ++k)
            shell.keys.previous[k] = shell.keys.current[k] = 0;
        for (uint8_t k : before)
            shell.keys.previous[k] = 0x80;
        for (uint8_t k : down)
            shell.keys.current[k] = 0x80;
        ReadLocalControls(*world, shell, config, cursor);
        return H().controlBits;
    }
};

struct BindingRow {
    KeyBinding slot;
    uint16_t bit;
    bool edge;  // set only in the frame the key goes down
};

TEST_F(LocalControlsTest, EachBindingSetsItsBit) {
    const BindingRow rows[] = {
        {KeyLookUp, ControlLookUp, false},
        {KeyLookDown, ControlLookDown, false},
        {KeyTurnLeft, ControlTurnLeft, false},
        {KeyTurnRight, ControlTurnRight, false},
        {KeyForward, ControlForward, false},
        {KeyBack, ControlBack, false},
        {KeyStrafeLeft, ControlStrafeLeft, false},
        {KeyStrafeRight, ControlStrafeRight, false},
        {KeyWalk, ControlWalk, false},
        {KeyJump, ControlJump, true},
        {KeyReload, ControlReload, true},
        {KeyDropWeapon, ControlDropWeapon, true},
        {KeyFire, ControlFire, false},
        {KeyChangeWeapon, ControlSwitchWeapon, true},
        {KeyFireMode, ControlFireMode, true},
        {KeyWeapon1, ControlSwitchWeapon, true},  // slot 1 is in hand
    };
    // Each key goes through press, hold and release. The whole control word is compared, so a
    // stray extra bit fails as well.
    for (const BindingRow& row : rows) {
        const uint8_t vk = Vk(row.slot);
        EXPECT_EQ(Read({vk}), row.bit) << row.slot;
        EXPECT_EQ(Read({vk}, {vk}), row.edge ? 0 : row.bit) << row.slot;
        EXPECT_EQ(Read({}, {vk}), 0) << row.slot;
    }
    // Several at once.
    EXPECT_EQ(Read({Vk(KeyForward), Vk(KeyStrafeLeft), Vk(KeyJump)}),
              ControlForward | ControlStrafeLeft | ControlJump);
}

TEST_F(LocalControlsTest, ABindingFollowsTheConfiguredKey) {
    // The setting is a row number in the key table, not a key code. UP is still bound to looking
    // up too, so one key gives both bits.
    config.keys[KeyForward] = 0;  // UP
    EXPECT_EQ(Read({VkUp}), ControlForward | ControlLookUp);
    config.keys[KeyForward] = 200;  // no such row: no key
    // Key code 0 is held down as well, so a binding without a key cannot pass merely because entry
    // 0 is up.
    EXPECT_EQ(Read({VkUp, 0}), ControlLookUp);
}

TEST_F(LocalControlsTest, SemiAutomaticWeaponsFireOncePerPress) {
    const uint8_t fire = Vk(KeyFire);
    H().weapon[1] = WeaponM92f;
    ASSERT_EQ(world->Tables().weaponSpec[WeaponM92f].semiAuto, 1);
    EXPECT_EQ(Read({fire}), ControlFire);
    EXPECT_EQ(Read({fire}, {fire}), 0);
    H().weapon[1] = WeaponMp5;
    EXPECT_EQ(Read({fire}, {fire}), ControlFire);
}

TEST_F(LocalControlsTest, NumberKeysSwitchOnlyToTheOtherSlot) {
    const uint8_t one = Vk(KeyWeapon1), two = Vk(KeyWeapon2);
    // The keys count from 1 and the slots from 0: with slot 1 in hand, key one asks for slot 0 and
    // switches, while key two names the weapon already held and gives nothing.
    H().slot = 1;
    EXPECT_EQ(Read({one}), ControlSwitchWeapon);
    EXPECT_EQ(Read({two}), 0);
    H().slot = 0;
    EXPECT_EQ(Read({one}), 0);
    EXPECT_EQ(Read({two}), ControlSwitchWeapon);
}

TEST_F(LocalControlsTest, ZoomHudAndOwnBodyKeysToggle) {
    const uint8_t zoom = Vk(KeyZoom);
    // Zoom changes the shell directly and puts no bit in the control word.
    EXPECT_EQ(Read({zoom}), 0);
    EXPECT_EQ(shell.zoom, 1);
    Read({zoom}, {zoom});
    EXPECT_EQ(shell.zoom, 1);
    Read({zoom});
    EXPECT_EQ(shell.zoom, 0);

    const uint8_t f2 = VkF1 + 1;
    // Three presses run through the whole cycle and end on HudFull. If holding F2 counted as a
    // press, the held frame after the loop would show HudBorder.
    const HudMode cycle[] = {HudBorder, HudNone, HudFull};
    for (HudMode expected : cycle) {
        Read({f2});
        EXPECT_EQ(shell.view.hudMode, expected);
    }
    Read({f2}, {f2});
    EXPECT_EQ(shell.view.hudMode, HudFull);

    Read({VkHome});
    EXPECT_EQ(shell.view.ownBodyView, 1);
    Read({VkHome}, {VkHome});
    EXPECT_EQ(shell.view.ownBodyView, 1);
    Read({VkHome});
    EXPECT_EQ(shell.view.ownBodyView, 0);
}

TEST_F(LocalControlsTest, TheMouseGivesClampedOffsetsAndIsRecentred) {
    struct Row {
        int x, y;
        bool inverted;
        int dx, dy;
    };
    // The offsets are 320 - x and 240 - y, limited to -127..127, and inversion flips the sign of
    // dy. So x = 300 gives 20, x = 20 gives 300 and is cut to 127, and (447, 113) lands exactly on
    // both limits.
    const Row rows[] = {{300, 250, false, 20, -10}, {300, 250, true, 20, 10},
                        {20, 240, false, 127, 0},   {620, 240, false, -127, 0},
                        {320, -60, false, 0, 127},  {320, -60, true, 0, -127},
                        {320, 240, false, 0, 0},    {447, 113, false, -127, 127}};
    for (const Row& row : rows) {
        config.invertMouse = row.inverted;
        cursor.x = row.x;
        cursor.y = row.y;
        cursor.warps.clear();
        Read({});
        EXPECT_EQ(world->mouseDx, row.dx) << row.x << "," << row.y;
        EXPECT_EQ(world->mouseDy, row.dy) << row.x << "," << row.y;
        // One warp is expected per read, even in the row where the cursor is already at the
        // centre.
        ASSERT_EQ(cursor.warps.size(), 1u);
        EXPECT_EQ(cursor.warps[0], std::make_pair(320, 240));
    }
}

// The sensitivity sets the mouse factor (0.01 degree per step and setting);
// the movement turns by the offsets times that factor.
TEST_F(LocalControlsTest, SensitivityScalesTheTurn) {
    SetBoxes(*map, {Floor});
    for (int sensitivity : {10, 25, 50}) {
        config.mouseSensitivity = static_cast<uint8_t>(sensitivity);
        shell.mouseFactor = config.mouseSensitivity * 0.01f;
        H().yaw = 0.0f;
        H().pitch = 0.0f;
        cursor.x = 300;  // 20 steps left
        cursor.y = 250;  // 10 steps down
        Read({});
        UpdateHumans(*world, shell);
        // At sensitivity 25 a step is 0.25 degrees, so the 20 steps left turn the yaw by -5
        // degrees and the 10 steps down turn the pitch by -2.5.
        EXPECT_NEAR(H().yaw, -20 * sensitivity * 0.01 * 0.017453289, 1e-6) << sensitivity;
        EXPECT_NEAR(H().pitch, -10 * sensitivity * 0.01 * 0.017453289, 1e-6) << sensitivity;
    }
}

// A frame without the local controls keeps last frame's bits and offsets.
TEST_F(LocalControlsTest, FramesWithoutControlsRepeatTheLastOnes) {
    SetBoxes(*map, {Floor});
    cursor.x = 310;
    Read({Vk(KeyForward)});
    UpdateHumans(*world, shell);
    const float z = H().z, yaw = H().yaw;
    // No Read comes before this update, so the forward bit and the offset of 10 still stand: the
    // human walks on and turns by the same angle again.
    UpdateHumans(*world, shell);
    EXPECT_GT(H().z, z);
    EXPECT_FLOAT_EQ(H().yaw, 2 * yaw);
}

TEST_F(LocalControlsTest, NoViewedHumanStillReadsTheMouse) {
    shell.view.viewHuman = 40;
    cursor.x = 310;
    Read({Vk(KeyForward)});
    // Only the offset is checked, since the bits Read returns belong to the spawned human, not to
    // index 40.
    EXPECT_EQ(world->mouseDx, 10);
}

}  // namespace
