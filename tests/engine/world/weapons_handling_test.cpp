// The own human's weapon steps end to end through the human update: cadence
// and magazines over every weapon, reloads, the semi-automatic rule with the
// real local controls, the spread and recoil against the predicted random
// draws, throws, switches, the fire-mode pair and drops, with the sends the
// hooks receive (and, relayed, what reaches the world).
#include <gtest/gtest.h>

#include <cmath>

#include "data/game_tables.h"
#include "data/sound_table.h"
#include "engine/util/degrees.h"
#include "engine/world/human_weapons.h"
#include "engine/world/local_controls.h"
#include "engine/world/world_items.h"
#include "tests/engine/weapons_fixture.h"

namespace {

// Runs human updates frame by frame with chosen control bits and reads the outcome from the
// human's fields and from the sends the fixture records. Where a result is random, a DrawPredictor
// started from the world's generator before the frame foretells it, so those tests depend on the
// exact number and order of draws. Tests that go through several weapons or cases build a new
// OwnHumanWorld for each, so that no cooldown, magazine or recorded send carries over. The weapon
// in hand is in slot 1 until a switch moves to slot 0.
constexpr double SpreadStep = 0.0026179934f;

// The own human 0 standing on a floor, looking level.
struct OwnHumanWorld : WeaponsFixture {
    // The pitch is set to 0 because the spread and kick tests compare against absolute angles.
    OwnHumanWorld() {
        SetBoxes(*map, {Floor});
        Spawn(0.0f, 0.0f, 0.0f);
        H().pitch = 0.0f;
    }
    // Adds up the three kinds of send, so a cadence test need not know what a weapon fires. A
    // shotgun blast counts as one shot, since it is sent as a single message.
    int Shots() const {
        return static_cast<int>(sent.bulletShots.size() + sent.shotgunShots.size() +
                                sent.throws.size());
    }
    const WeaponSpec& WeaponRow(int w) const { return world->Tables().weaponSpec[w]; }
};

struct WeaponsHandlingTest : ::testing::Test, OwnHumanWorld {};

// Held fire shoots once per fireInterval until the magazine is empty; the
// first shot comes in the first frame. No weapon reloads by itself.
TEST(WeaponsCadenceTest, HeldFireShootsAtEachWeaponsIntervalUntilTheMagazineIsEmpty) {
    constexpr int Frames = 120;
    for (int w = 0; w < WeaponCount; ++w) {
        OwnHumanWorld t;
        const WeaponSpec& entry = t.WeaponRow(w);
        const uint8_t magazine = static_cast<uint8_t>(entry.magazine & 0xFF);
        // The reserve is 0, so the last grenade cannot be replaced and its slot must become empty.
        t.Give(0, static_cast<int8_t>(w), magazine, 0);
        std::vector<int> shotFrames;
        for (int f = 0; f < Frames; ++f) {
            const int before = t.Shots();
            t.Frame(ControlFire);
            if (t.Shots() > before) shotFrames.push_back(f);
        }
        int expected = 0;
        // The shots that fit are 120 / fireInterval rounded up, because the first falls in frame
        // 0: an interval of 35 allows (120 + 34) / 35 = 4, in frames 0, 35, 70 and 105. The
        // magazine may cap this lower. Rows without a magazine skip the division and expect no
        // shot.
        if (magazine > 0)
            expected =
                std::min<int>(magazine, (Frames + entry.fireInterval - 1) / entry.fireInterval);
        SCOPED_TRACE(testing::Message() << "weapon " << w);
        // This has to be an assertion that stops the test, since the loop below takes the number
        // of shots as right.
        ASSERT_EQ(static_cast<int>(shotFrames.size()), expected);
        for (size_t k = 0; k < shotFrames.size(); ++k)
            EXPECT_EQ(shotFrames[k], static_cast<int>(k) * entry.fireInterval);
        if (w == WeaponGrenade) {
            EXPECT_EQ(t.H().weapon[1], WeaponNone) << "the last grenade empties the slot";
        } else {
            EXPECT_EQ(t.H().loaded[1], magazine - expected);
            EXPECT_EQ(t.H().state, HumanAlive) << "nothing reloads by itself";
        }
    }
}

TEST_F(WeaponsHandlingTest, AWeaponWithInterval4FiresEveryFourthFrameAndStopsEmpty) {
    // The 60 rounds in reserve are there to show that an empty magazine is not refilled without
    // the reload control. The next shot would be due in frame 12, but the three rounds are gone by
    // frame 8.
    Give(0, WeaponMp5, 3, 60);
    std::vector<int> shotFrames;
    for (int f = 0; f < 20; ++f) {
        const int before = Shots();
        Frame(ControlFire);
        if (Shots() > before) shotFrames.push_back(f);
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(H().loaded[1], 0);
    EXPECT_EQ(H().reserve[1], 60);
    EXPECT_EQ(H().state, HumanAlive);
}

TEST_F(WeaponsHandlingTest, ReloadsTakeTheirFramesAndDiscardTheRoundsLeft) {
    struct Case {
        int8_t weapon;
        uint8_t loaded, reserve;
        uint8_t loadedAfter, reserveAfter;
    };
    // The new load is the smaller of magazine size and reserve, and the reserve pays for all of
    // it. With 12 loaded and 60 in reserve the result is 30 and 30, not 30 and 42, because the 12
    // rounds are thrown away; with only 5 in reserve the reload even lowers the load from 12 to 5.
    const Case cases[] = {
        {WeaponMp5, 12, 60, 30, 30},
        {WeaponMp5, 12, 5, 5, 0},
        {WeaponMp5, 30, 60, 30, 30},  // a full magazine does not prevent it
        {WeaponPsg1, 0, 3, 3, 0},
        {WeaponGrenade, 1, 2, 1, 1},  // reloadFrames 0: done at once, the grenade in hand lost
    };
    for (const Case& c : cases) {
        OwnHumanWorld t;
        SCOPED_TRACE(testing::Message() << "weapon " << int(c.weapon));
        t.Give(0, c.weapon, c.loaded, c.reserve);
        const int frames = t.WeaponRow(c.weapon).reloadFrames;
        t.Frame(ControlReload);
        // The state is checked before each of the reloadFrames updates, and the last of them ends
        // the reload. With reloadFrames 0 the loop is skipped, and the single frame above must
        // have done everything.
        for (int f = 1; f <= frames; ++f) {
            ASSERT_EQ(t.H().state, HumanReloading) << "frame " << f;
            EXPECT_FLOAT_EQ(t.H().armPose, Degrees(-20));
            // The frame that ends the reload would switch already.
            t.Frame(f < frames ? ControlFire | ControlReload | ControlSwitchWeapon : 0);
        }
        EXPECT_EQ(t.H().state, HumanAlive);
        EXPECT_EQ(t.H().loaded[1], c.loadedAfter);
        EXPECT_EQ(t.H().reserve[1], c.reserveAfter);
        EXPECT_EQ(t.Shots(), 0) << "no shot while reloading";
        EXPECT_EQ(t.H().slot, 1) << "no switch while reloading";
    }
}

// As a reload discards the rounds left, starting one with an empty reserve would lose the 4 loaded
// rounds for nothing.
TEST_F(WeaponsHandlingTest, NoReserveNoReload) {
    Give(0, WeaponMp5, 4, 0);
    Frame(ControlReload);
    EXPECT_EQ(H().state, HumanAlive);
    EXPECT_EQ(H().loaded[1], 4);
}

// Through the real local controls: a semi-automatic weapon fires once per
// press of the fire button, and at most once per fireInterval; a fully
// automatic one fires while the button is held.
TEST_F(WeaponsHandlingTest, SemiAutomaticWeaponsFireOncePerPress) {
    // This cursor stays at the centre, so the mouse offsets are 0 and the view does not turn
    // during the run.
    struct StillCursor : CursorControl {
        void CursorClientPos(int* x, int* y) override { *x = 320, *y = 240; }
        void SetCursorClientPos(int, int) override {}
    } cursor;
    const uint8_t fireKey = VkLButton;
    // Each run plays one entry of held per frame in a new world and returns the number of shots.
    auto run = [&](int8_t weapon, const std::vector<bool>& held) {
        OwnHumanWorld t;
        t.Give(0, weapon, 30, 0);
        for (bool down : held) {
            // Last frame's image must be copied before the new key state is written, or the press
            // edge that a semi-automatic weapon needs would be lost.
            for (int k = 0; k < VirtualKeyCount; ++k)
                t.shell.keys.previous[k] = t.shell.keys.current[k];
            t.shell.keys.current[fireKey] = down ? 0x80 : 0;
            // The controls are read first because the update acts on the bits they leave in the
            // human.
            ReadLocalControls(*t.world, t.shell, t.config, cursor);
            UpdateHumans(*t.world, t.shell);
        }
        return t.Shots();
    };
    const std::vector<bool> held30(30, true);
    EXPECT_EQ(run(WeaponM92f, held30), 1) << "held: one shot";
    // Shots fall in frames 0, 4, ..., 28, which makes 8 in 30 frames.
    EXPECT_EQ(run(WeaponMp5, held30), 8) << "fully automatic: every 4th frame";
    std::vector<bool> pressEvery6(30, false), pressEvery2(30, false);
    for (int f = 0; f < 30; f += 6)
        pressEvery6[f] = true;
    for (int f = 0; f < 30; f += 2)
        pressEvery2[f] = true;
    // Presses come in frames 0, 6, 12, 18 and 24, further apart than the cooldown of 5, so none is
    // swallowed.
    EXPECT_EQ(run(WeaponM92f, pressEvery6), 5) << "one shot per press";
    // Presses at 0, 2, 4, ...: the cooldown of 5 lets through 0, 6, 12, 18, 24.
    EXPECT_EQ(run(WeaponM92f, pressEvery2), 5) << "at most one shot per interval";
}

// The draws of a shot: 7 for the fire effects, the yaw and the pitch spread,
// the two of the shot id, then the recoil.
TEST_F(WeaponsHandlingTest, AShotCarriesTheSpreadAndIdOfThePredictedDraws) {
    Give(0, WeaponMp5, 30, 60);
    H().yaw = 0.5f;
    H().aimError = 9;  // e = 9 + 0 (standing)
    // The movement of a grounded human draws once (its slope test), then the
    // fire effects seven times.
    DrawPredictor next(world->random);
    next.Skip(1 + 7);
    // The initialisers run from left to right, so the four values are taken in the order in which
    // the shot draws them.
    const int y = next.Next(), p = next.Next(), id1 = next.Next(), id2 = next.Next();
    const GameRandom before = world->random;
    Frame(ControlFire);
    ASSERT_EQ(sent.bulletShots.size(), 1u);
    const SentBulletShot& s = sent.bulletShots[0];
    // An error of e gives 2e + 1 possible steps, here 19, from -9 to 9. A draw with remainder 12
    // shifts the yaw by 3 steps of 0.15 degrees, or 0.45 degrees.
    EXPECT_EQ(s.yaw, static_cast<float>(0.5f + (y % 19 - 9) * SpreadStep));
    EXPECT_EQ(s.pitch, static_cast<float>(0.0f + (p % 19 - 9) * SpreadStep));
    // The first id draw fills the upper half of the id and the second the lower half.
    EXPECT_EQ(s.shotId, (static_cast<uint32_t>(id1) << 16) | static_cast<uint32_t>(id2));
    // One draw is the slope test; the 11 are 7 for the effects, 2 for the spread and 2 for the id.
    // The MP5 draws nothing for a view kick, unlike the sniper rifle in the next test.
    EXPECT_EQ(DrawsSince(before, world->random), 1 + 11);
    EXPECT_EQ(s.x, H().x);
    EXPECT_EQ(s.y, H().y + 1.9f);
    EXPECT_EQ(s.z, H().z);
    EXPECT_EQ(s.speed, 10);
    EXPECT_EQ(s.penetration, 0);
    EXPECT_EQ(s.team, H().team);
    EXPECT_EQ(s.life, 40);
    EXPECT_EQ(s.damage, 44);
    EXPECT_EQ(s.shooter, 0);
    EXPECT_EQ(H().loaded[1], 29);
    EXPECT_EQ(H().aimError, 9 + 6 - 1) << "errorPerShot added, then one recovered";
    EXPECT_EQ(Played(0), 1) << "the MP5's report";
}

TEST_F(WeaponsHandlingTest, TheSniperRifleUnzoomedAimsBadlyAndKicksTheView) {
    Give(0, WeaponPsg1, 5, 10);
    shell.zoom = 0;
    DrawPredictor next(world->random);
    next.Skip(1 + 7);
    const int y = next.Next(), p = next.Next();
    // These are the two draws of the shot id, which come between the spread and the kick.
    next.Skip(2);
    const int kickPitch = next.Next(), kickYaw = next.Next();
    Frame(ControlFire);
    ASSERT_EQ(sent.bulletShots.size(), 1u);
    // e = 20: the aim error forced before the spread.
    EXPECT_EQ(sent.bulletShots[0].yaw, static_cast<float>((y % 41 - 20) * SpreadStep));
    EXPECT_EQ(sent.bulletShots[0].pitch, static_cast<float>((p % 41 - 20) * SpreadStep));
    // The kick is 3 degrees plus -6 to 6 tenths, so a remainder of 8 gives 3.2 degrees. The
    // widened 0.1f keeps the rounding of the float constant, which the exact comparison below
    // needs.
    const float kick = Degrees(3.0f + (kickPitch % 13 - 6) * static_cast<double>(0.1f));
    EXPECT_EQ(H().pitch, kick);
    EXPECT_GE(H().pitch, Degrees(2.4) - 1e-6f);
    EXPECT_LE(H().pitch, Degrees(3.6) + 1e-6f);
    EXPECT_EQ(H().yaw, Degrees((kickYaw % 13 - 6) * static_cast<double>(0.1f)));
    EXPECT_EQ(H().aimError, 19) << "back into its 0..19 range";
}

TEST_F(WeaponsHandlingTest, ZoomedScopesKickTheViewInsteadOfTheAim) {
    struct Case {
        int8_t weapon;
        float low, high;  // degrees of kick
    };
    // The draws are not predicted here, so only the range is checked: 3 degrees give or take 0.6
    // for the PSG-1, and 1.6 give or take 0.4 for the AUG.
    for (const Case c : {Case{WeaponPsg1, 2.4f, 3.6f}, Case{WeaponAug, 1.2f, 2.0f}}) {
        OwnHumanWorld t;
        SCOPED_TRACE(testing::Message() << "weapon " << int(c.weapon));
        t.Give(0, c.weapon, 5, 0);
        t.shell.zoom = 1;
        t.Frame(ControlFire);
        ASSERT_EQ(t.sent.bulletShots.size(), 1u);
        // With an error of 0 the spread has one possible value, draw % 1 - 0 = 0, so the yaw is
        // exact whatever is drawn.
        EXPECT_EQ(t.sent.bulletShots[0].yaw, 0.0f) << "no aim error yet, standing";
        EXPECT_GE(t.H().pitch, Degrees(c.low) - 1e-6f);
        EXPECT_LE(t.H().pitch, Degrees(c.high) + 1e-6f);
        EXPECT_EQ(t.H().aimError, t.WeaponRow(c.weapon).errorMin) << "the shot adds no aim error";
    }
}

TEST_F(WeaponsHandlingTest, TheShotgunSendsItsSeedInsteadOfABullet) {
    Give(0, WeaponM1, 7, 0);
    DrawPredictor next(world->random);
    // The shotgun uses up the two spread draws as well; its seed is the draw after them, where a
    // bullet would take the first half of its id.
    next.Skip(1 + 7 + 2);
    const int seed = next.Next();
    Frame(ControlFire);
    EXPECT_TRUE(sent.bulletShots.empty());
    ASSERT_EQ(sent.shotgunShots.size(), 1u);
    EXPECT_EQ(sent.shotgunShots[0].seed, static_cast<uint32_t>(seed));
    EXPECT_EQ(sent.shotgunShots[0].shooter, 0);
    EXPECT_EQ(sent.shotgunShots[0].y, H().y + 1.9f);
}

TEST_F(WeaponsHandlingTest, GrenadesAreThrownRefilledFromTheReserveAndTheLastEmptiesTheSlot) {
    // One grenade in hand and one in reserve allow exactly two throws: the first refills the hand,
    // the second empties the slot.
    Give(0, WeaponGrenade, 1, 1);
    Frame(ControlFire);
    ASSERT_EQ(sent.throws.size(), 1u);
    const SentThrow& t = sent.throws[0];
    EXPECT_EQ(t.speed, 0.8f);
    EXPECT_EQ(t.fuse, 100);
    EXPECT_EQ(t.active, 1);
    EXPECT_EQ(t.thrower, 0);
    EXPECT_EQ(t.y, H().y + 1.9f);
    EXPECT_FLOAT_EQ(H().armPose, Degrees(20));
    EXPECT_EQ(H().loaded[1], 1) << "the next grenade comes into the hand";
    EXPECT_EQ(H().reserve[1], 0);
    EXPECT_EQ(Played(0), 0) << "a throw has no report";
    EXPECT_EQ(EffectCount(), 0) << "and no fire effects";
    // The first throw was in frame 0, so these are frames 1 to 34, still within the interval of
    // 35. The frame after them is the first that may throw again.
    Frames(34, ControlFire);
    EXPECT_EQ(sent.throws.size(), 1u) << "35 frames between throws";
    Frame(ControlFire);
    ASSERT_EQ(sent.throws.size(), 2u);
    EXPECT_EQ(H().weapon[1], WeaponNone);
    // Only the emptied slot is announced; the refill after the first throw sent no weapon change.
    ASSERT_EQ(sent.weaponChanges.size(), 1u);
    EXPECT_EQ(sent.weaponChanges[0], (std::pair<int32_t, int8_t>{0, WeaponNone}));
}

TEST_F(WeaponsHandlingTest, ASwitchTakesTenFramesAndTellsTheNewWeapon) {
    // Zoom is on beforehand, so the check below shows that the switch turns it off.
    shell.zoom = 1;
    Frame(ControlSwitchWeapon);
    // The slot changes and the weapon is announced in the first frame; the remaining frames only
    // hold the human in the switching state.
    EXPECT_EQ(H().slot, 0);
    EXPECT_EQ(H().state, HumanSwitching);
    EXPECT_EQ(shell.zoom, 0);
    EXPECT_FLOAT_EQ(H().armPose, Degrees(-20));
    ASSERT_EQ(sent.weaponChanges.size(), 1u);
    EXPECT_EQ(sent.weaponChanges[0], (std::pair<int32_t, int8_t>{0, H().weapon[0]}));
    // Together with the frame that began the switch, these nine make ten frames of switching. Fire
    // and further switch requests have no effect in them.
    for (int f = 1; f < 10; ++f) {
        Frame(ControlFire | ControlSwitchWeapon);
        ASSERT_EQ(H().state, HumanSwitching) << "frame " << f;
    }
    // The state returns to alive in this frame, yet the held fire must not shoot in it.
    Frame(ControlFire);
    EXPECT_EQ(H().state, HumanAlive);
    EXPECT_EQ(Shots(), 0) << "no shot while switching";
    EXPECT_EQ(sent.weaponChanges.size(), 1u);
}

TEST_F(WeaponsHandlingTest, TheFireModeControlTogglesOnlyThePair) {
    struct Case {
        int8_t weapon, after;
        uint8_t state;
    };
    // The two fire modes are separate weapon numbers, so toggling replaces the number in the slot.
    // The pair also toggles during a reload or a switch, while another weapon or an empty hand
    // stays as it is.
    const Case cases[] = {
        {WeaponGlock18Semi, WeaponGlock18Full, HumanAlive},
        {WeaponGlock18Full, WeaponGlock18Semi, HumanAlive},
        {WeaponGlock18Semi, WeaponGlock18Full, HumanReloading},
        {WeaponGlock18Full, WeaponGlock18Semi, HumanSwitching},
        {WeaponMp5, WeaponMp5, HumanAlive},
        {WeaponNone, WeaponNone, HumanAlive},
    };
    for (const Case& c : cases) {
        OwnHumanWorld t;
        t.Give(0, c.weapon, 5, 5);
        t.H().state = c.state;
        t.Frame(ControlFireMode);
        EXPECT_EQ(t.H().weapon[1], c.after) << int(c.weapon) << " in state " << int(c.state);
        EXPECT_TRUE(t.sent.weaponChanges.empty()) << "nothing is sent";
    }
}

// The drop comes first: no shot follows, and the switch then changes slots.
TEST_F(WeaponsHandlingTest, DropFireAndSwitchInOneFrame) {
    H().yaw = 0.3f;
    // These are saved before the frame because the drop clears the slot, and the message must
    // carry the old values.
    const uint8_t loaded = H().loaded[1], reserve = H().reserve[1];
    const int8_t weapon = H().weapon[1];
    Frame(ControlDropWeapon | ControlFire | ControlSwitchWeapon);
    ASSERT_EQ(sent.drops.size(), 1u);
    const SentDrop& d = sent.drops[0];
    // The weapon appears half a unit ahead of the human and 1.6 above the feet, turned to face
    // back by half a circle. At yaw 0.3 that is about 0.148 along x and 0.478 along z.
    EXPECT_FLOAT_EQ(d.x, H().x + std::sin(0.3f) * 0.5f);
    EXPECT_FLOAT_EQ(d.y, H().y + 1.6f);
    EXPECT_FLOAT_EQ(d.z, H().z + std::cos(0.3f) * 0.5f);
    EXPECT_FLOAT_EQ(d.yaw, 0.3f + 3.1415927f);
    EXPECT_EQ(d.weapon, weapon);
    EXPECT_EQ(d.loaded, loaded);
    EXPECT_EQ(d.reserve, reserve);
    EXPECT_EQ(d.direction, 0.3f);
    EXPECT_EQ(d.horizontalSpeed, 0.15f);
    EXPECT_EQ(d.verticalSpeed, 0.0f);
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(H().weapon[1], WeaponNone);
    EXPECT_EQ(H().loaded[1], 0);
    EXPECT_EQ(H().reserve[1], 0);
    EXPECT_EQ(H().slot, 0);
    // The order of the sends follows the order of the steps: first the emptied hand, then the
    // weapon of slot 0.
    ASSERT_EQ(sent.weaponChanges.size(), 2u);
    EXPECT_EQ(sent.weaponChanges[0], (std::pair<int32_t, int8_t>{0, WeaponNone}));
    EXPECT_EQ(sent.weaponChanges[1], (std::pair<int32_t, int8_t>{0, H().weapon[0]}));
}

// The dropper's own world gets the weapon from the relayed message, with the
// message's item id and its quantised position.
TEST_F(WeaponsHandlingTest, ADroppedWeaponReachesTheGroundThroughTheRelay) {
    // Without the relay the drop would only be recorded in sent; with it the message also comes
    // back into the world, which places the weapon on the ground.
    Relay();
    H().x = 1.234f;
    Frame(ControlDropWeapon);
    ASSERT_EQ(sent.drops.size(), 1u);
    const WorldWeapon& w = world->worldWeapons[0];
    EXPECT_EQ(w.weapon, WeaponP90);
    EXPECT_EQ(w.itemId, static_cast<int32_t>(sent.drops[0].itemId));
    // 1.234 * 50 is 61.7, and the fraction is cut off rather than rounded, leaving 1.22. The
    // height of 1.6 is exactly 80 fiftieths and loses nothing.
    EXPECT_EQ(w.x, 61 * 0.02f) << "1.234 crosses the wire as 61 fiftieths";
    EXPECT_EQ(w.y, 80 * 0.02f);
    // Only the items are updated here, and the reference taken above follows the weapon's fall in
    // its table entry.
    for (int f = 0; f < 60; ++f)
        UpdateWorldWeapons(*world, shell);
    EXPECT_EQ(w.moving, 0) << "it has landed";
    EXPECT_LT(w.y, 0.1f);
    EXPECT_GT(w.y, -0.1f);
}

}  // namespace
