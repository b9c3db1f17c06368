// The world fixture on its floor as the screen tests draw it: brightness and
// the crosshair's change off, the list scrolled and the screen's fades over
// (255), no floating texts; with the player table and the floating texts a
// screen context reads.
#pragma once

#include <gtest/gtest.h>

#include "engine/player_records.h"
#include "engine/render/floating_text.h"
#include "tests/engine/world_fixture.h"

struct ScreenWorldFixture : WorldFixture {
    PlayerTable players;
    FloatingTexts floating;

    ScreenWorldFixture() {
        SetBoxes(*map, {Floor});
        config.brightness = 0;
        config.crosshairChange = 0;
        shell.savedListScroll = 255;
        shell.screenFrames = 255;
        ClearFloatingTexts(floating);
    }

    // The game screen with human 0 spawned holding an MP5 in slot 1 (an M92F
    // in slot 0), the camera at its eyes looking along +z.
    void PlayingWithAnMp5() {
        shell.screenState = ScreenStatePlaying;
        shell.view = ViewState{};
        ASSERT_EQ(Spawn(0, 0, 0), 0);
        Human& h = H(0);
        h.weapon[0] = WeaponM92f;
        h.weapon[1] = WeaponMp5;
        h.slot = 1;
        world->camera = Camera{0.0f, 1.9f, 0.0f, 0.0f, 0.0f, 0.0f};
    }
};
