// The world fixture on its floor as the screen tests draw it: brightness and
// the crosshair's change off, the list scrolled and the screen's fades over
// (255), no floating texts; with the player table and the floating texts a
// screen context reads.
#pragma once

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
};
