// The offline screens by state.
#include "offline/screens/offline_screens.h"

#include "data/mission_table.h"
#include "engine/map/block_data.h"
#include "engine/render/human_draw.h"
#include "engine/render/screen_draw.h"
#include "engine/world.h"
#include "engine/world/bullets.h"
#include "engine/world/effects.h"
#include "engine/world/humans.h"
#include "engine/world/wall_marks.h"
#include "engine/world/world_items.h"
#include "offline/screens/offline_hud.h"
#include "offline/screens/result_statistics.h"

namespace {

// Draws the offline screens on a 640 by 480 layout, back to front, so the order of the calls
// decides what covers what. DrawOfflineScreen picks the screen by screenState and then adds the
// floating texts and the brightness veil. The screens work from the state that the frame step left
// behind. screenFrames changes its meaning with the screen: a frame count in the opening, the
// first visible row in the mission list, a picture flag in the briefing, the fade counter in the
// game.
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Shadow = 0x82000000u;
constexpr uint32_t DimmedColor = 0x5AFFFFFFu;
constexpr uint32_t BriefingTitleColor = 0xFFFF6414u;
constexpr uint32_t ResultTitleColor = 0xFF6478FFu;
constexpr uint32_t ModeColor = 0xFFFAFAFAu;
constexpr uint32_t WinColor = 0xFF0AFF14u;
constexpr uint32_t DefeatColor = 0xFFFF0000u;
constexpr uint32_t BriefingHeaderRgb = 0xF0DC14u;
constexpr uint32_t ResultHeaderRgb = 0xFF14FFu;

// The opening's fades, in its frames.
constexpr int32_t OpeningFadeInEnd = 64;
constexpr int32_t OpeningFadeOutStart = 372;
constexpr int32_t OpeningBlackFrom = 500;

// UpdateMissionList hit-tests the rows with numbers of its own, y between 170 + 30 * i and 195 +
// 30 * i, so a change here needs the same change there.
constexpr float ListRowTop = 170;
constexpr float ListRowStep = 30;

void Text(GfxDevice& d, const ScreenContext& s, const char* text, float x, float y, float w,
          float h, uint32_t color) {
    DrawGlyphText(d, s.textures, text, TexFont, x, y, w, h, color);
}

void Centered(GfxDevice& d, const ScreenContext& s, const char* text, float y, float w, float h,
              uint32_t color) {
    DrawGlyphTextCentered(d, s.textures, text, TexFont, 0, 640, y, w, h, color);
}

void Veil(GfxDevice& d, int alpha) {
    DrawRect(d, 0, 0, 640, 480, 0, 0, 0, alpha);
}

// A blinking header: its alpha falls by 8 a frame over 25 frames and jumps
// back.
uint32_t BlinkingColor(int32_t frameCounter, uint32_t rgb) {
    // The unsigned remainder stays within 0 to 24 even for a negative counter, which keeps the
    // alpha between 255 and 63: counter 24 gives 63, counter 25 gives 255 again.
    const uint32_t step = static_cast<uint32_t>(frameCounter) % 25u;
    return (255u - 8u * step) << 24 | rgb;
}

// The floating texts as the frame has aged them, and the brightness veil.
void DrawOfflineCommonEnd(GfxDevice& d, const ScreenContext& s) {
    DrawFloatingTextsAsAged(d, s.textures, s.floatingTexts);
    DrawBrightness(d, s.config);
}

// Draws the demo world without fog, then switches to screen-space vertices for the two black bars
// of 40 pixels and the fade. The bars cover the world, and the veil covers both.
void DrawOpening(GfxDevice& d, ScreenContext& s) {
    World& w = s.world;
    d.SetRenderState(StateFog, 0);
    DrawSkyDome(d, s);
    if (w.blocks) DrawBlocks(*w.blocks, d, s.textures);
    DrawHumans(w, s.shell, d, s.meshes, s.textures);
    DrawBullets(w, -1, d, s.meshes, s.textures);
    DrawWorldWeapons(w, d, s.meshes, s.textures);
    d.SetVertexFormat(FormatXyzDiffuseTex1);
    if (s.config.blood) DrawWallMarks(w, d, s.textures);
    DrawEffects(w, d, s.textures);

    d.SetVertexFormat(FormatXyzrhwDiffuseTex1);
    DrawRect(d, 0, 0, 640, 40, 0, 0, 0, 255);
    DrawRect(d, 0, 440, 640, 480, 0, 0, 0, 255);
    const int32_t frames = s.shell.screenFrames;
    // The fade-in runs from alpha 255 at frame 0 to 3 at frame 63, and from 64 to 371 no branch
    // applies. The fade-out reaches 254 at frame 499. The test for full black stands before it
    // because frames from 500 on satisfy both.
    if (frames < OpeningFadeInEnd)
        Veil(d, 255 - frames * 4);
    else if (frames >= OpeningBlackFrom)
        Veil(d, 255);
    else if (frames >= OpeningFadeOutStart)
        Veil(d, (frames - OpeningFadeOutStart) * 2);
}

// "<  UP  >" or "< DOWN >" at its raised place `y`: dimmed where the list
// cannot scroll that way, pressed two pixels lower right while held.
void DrawListArrow(GfxDevice& d, const OfflineScreenContext& c, const char* text, float y,
                   bool dimmed, int32_t hoverIndex) {
    const ScreenContext& s = c.screen;
    if (dimmed) {
        Text(d, s, text, 279, y, 25, 25, DimmedColor);
        return;
    }
    DrawMenuButtonText(d, s, text, 279, y, 25, 25, c.game.missionRow == hoverIndex);
}

void DrawScrollBar(GfxDevice& d, const OfflineState& g) {
    DrawRect(d, 620, 140, 640, 440, 160, 160, 160, 80);
    const int32_t l = g.scrollThumbLength;
    // UpdateScrollBarSize sets -1 when the add-on list fits its window; the track is then drawn
    // without a thumb.
    if (l <= 0) return;
    int r = 200, gr = 200, b = 40;
    if (g.scrollThumbState == ScrollThumbDragged) {
        gr = 60;
    } else if (g.scrollThumbState == ScrollThumbHovered) {
        r = 80;
        b = 160;
    }
    // The thumb's top counts from the track's top at 140: top 56 and length 150 give an outer box
    // from 196 to 346 and an inner one, 3 pixels in, from 199 to 343.
    const float t = static_cast<float>(g.scrollThumbTop);
    const float fl = static_cast<float>(l);
    DrawRect(d, 620, t + 140, 640, t + fl + 140, r, gr, b, 160);
    DrawRect(d, 623, t + 143, 637, t + fl + 137, r, gr, b, 200);
}

void DrawListRows(GfxDevice& d, OfflineScreenContext& c, int n) {
    const ScreenContext& s = c.screen;
    for (int k = 0; k < MissionListRows; ++k) {
        // The sum is taken in 64 bits so that a large scroll value cannot overflow before the
        // range tests.
        const int64_t row = static_cast<int64_t>(s.shell.screenFrames) + k;
        if (row >= n) break;
        if (row < 0) continue;
        const int r = static_cast<int>(row);
        const char* name = c.game.addonListShown ? c.hooks.AddonName(r) : MissionTable[r].listName;
        if (!name) continue;
        const float y = ListRowTop + ListRowStep * static_cast<float>(k);
        DrawMenuRowText(d, s, name, y, r == c.game.missionRow);
    }
}

void DrawListToggle(GfxDevice& d, const OfflineScreenContext& c) {
    const ScreenContext& s = c.screen;
    const char* text = c.game.addonListShown ? ToBuiltInListText : ToAddonListText;
    DrawMenuButtonText(d, s, text, 279, 439, 17, 22, c.game.missionRow == MissionListSwitch);
}

// Paints the demo world, then the panel with its scroll bar, rows and arrows, then the mouse cross
// and the title, with the fade last so that it darkens them all. The highlights compare against
// missionRow, which UpdateMissionList leaves behind.
void DrawMissionList(GfxDevice& d, OfflineScreenContext& c) {
    ScreenContext& s = c.screen;
    const OfflineState& g = c.game;
    if (s.world.blocks) DrawBlocks(*s.world.blocks, d, s.textures);
    DrawHumans(s.world, s.shell, d, s.meshes, s.textures);
    BeginScreenDrawing(d);

    DrawRect(d, 278, 139, 640, static_cast<float>(MissionListPanelBottom(g.addonCount)), 5, 10, 0,
             160);
    DrawScrollBar(d, g);
    const int n = g.addonListShown ? g.addonCount : MissionListCount;
    DrawListRows(d, c, n);
    const int32_t scroll = s.shell.screenFrames;
    DrawListArrow(d, c, "<  UP  >", 139, scroll == 0, MissionListScrollUp);
    // A list shorter than the eight visible rows makes the bound negative, so DOWN is dimmed at
    // scroll 0 too: 5 rows give 0 >= -3.
    DrawListArrow(d, c, "< DOWN >", 409, scroll >= n - MissionListRows, MissionListScrollDown);
    if (g.addonCount > 0) DrawListToggle(d, c);
    Text(d, s, " R-F", 522, 76, 20, 20, Shadow);
    Text(d, s, " R-F", 520, 74, 20, 20, White);
    DrawMouseCross(d, s.cursorX, s.cursorY);
    DrawTexturedRect(d, s.textures, 20, 20, 500, 100, 255, TexTitle);
    // In the menu savedListScroll is the fade-in counter and not a scroll: ReturnToMenu sets it to
    // 0 and RunMenu adds 4 a frame, so the black is gone after 64 frames.
    if (s.shell.savedListScroll < 255) Veil(d, 255 - s.shell.savedListScroll);
}

// The title picture faintly behind a dark box: the briefing's and the
// result's page.
void DrawPage(GfxDevice& d, const ScreenContext& s) {
    BeginScreenDrawing(d);
    DrawTexturedRect(d, s.textures, 0, 0, 640, 480, 100, TexTitle);
    DrawRect(d, 10, 10, 630, 470, 0, 0, 0, 180);
}

void DrawBriefing(GfxDevice& d, OfflineScreenContext& c) {
    const ScreenContext& s = c.screen;
    DrawPage(d, s);
    const int32_t frameCounter = s.shell.frameCounter;
    Centered(d, s, "BRIEFING", 30, 60, 40, BlinkingColor(frameCounter, BriefingHeaderRgb));
    Centered(d, s, RunningMissionTitle(c), 90, 18, 24, BriefingTitleColor);
    Text(d, s, "RAIDFALL MODE!", 250, 430, 18, 24, ModeColor);
    // A growing, fading echo of the line, once every 30 frames.
    const float f = static_cast<float>(static_cast<uint32_t>(frameCounter) % 30u);
    // The alpha falls from 180 to 6 as f goes from 0 to 29. The height grows by f while y rises by
    // half of it, which keeps the middle in place: at f 20 the echo spans 420 to 464, centred on
    // 442 like the line itself at 430 to 454.
    const uint32_t echoAlpha = static_cast<uint32_t>(180 - 6 * static_cast<int>(f));
    Text(d, s, "RAIDFALL MODE!", 250 - 1.71f * f, 430 - 0.5f * f, 18 + 0.18f * f, 24 + f,
         echoAlpha << 24 | 0xFAFAFAu);
    DrawSystemFontText(d, c.fonts, c.mission.briefingText, 230, 180, White, 0);
    // screenFrames is the briefing's picture flag: 1 with two pictures.
    if (s.shell.screenFrames == 1) {
        DrawTexturedRect(d, s.textures, 40, 130, 200, 280, 240, TexBriefing1);
        DrawTexturedRect(d, s.textures, 40, 300, 200, 450, 240, TexBriefing2);
    } else {
        DrawTexturedRect(d, s.textures, 40, 180, 200, 330, 240, TexBriefing1);
    }
}

void DrawResult(GfxDevice& d, OfflineScreenContext& c) {
    const ScreenContext& s = c.screen;
    DrawPage(d, s);
    Centered(d, s, "RESULT", 40, 50, 40, BlinkingColor(s.shell.frameCounter, ResultHeaderRgb));
    Centered(d, s, RunningMissionTitle(c), 100, 18, 24, ResultTitleColor);
    if (c.game.missionResult == MissionWin)
        Centered(d, s, "      W I N       ", 150, 25, 30, WinColor);
    else if (c.game.missionResult == MissionDefeat)
        Centered(d, s, "    DEFEAT     ", 150, 25, 30, DefeatColor);
    const ResultLines lines = FormatResultLines(c.game.statistics, c.game.missionFrames);
    for (int i = 0; i < ResultLineCount; ++i)
        Centered(d, s, lines.line[i], static_cast<float>(210 + 50 * i), 20, 30, White);
}

// Sky and world come first, then the screen-space layers: night tint, scope, wall probes, HUD. The
// fades are last so that they darken the HUD as well.
void DrawGame(GfxDevice& d, OfflineScreenContext& c) {
    ScreenContext& s = c.screen;
    DrawSky(d, s);
    DrawWorld(d, s);
    BeginScreenDrawing(d);
    if (c.mission.missionNight == 1) DrawNightTint(d);
    DrawScopeOverlay(d, s);
    // Every mission: the player's camera can push into a wall wherever it
    // walks.
    if (IsHumanSlot(s.world, c.game.playerHuman) &&
        s.world.humans[c.game.playerHuman].state != HumanDead)
        DrawWallClipProbes(d, s.world);
    DrawOfflineHud(d, c);
    const int32_t frames = s.shell.screenFrames;
    if (frames < 255) Veil(d, 255 - frames);
    // After the result the counter climbs on past 255 to the result screen;
    // its low byte is the fade to black. A result that comes during the
    // fade-in makes the two veils add up for those few frames.
    if (c.game.missionResult == MissionWin || c.game.missionResult == MissionDefeat)
        Veil(d, frames & 0xFF);
}

}  // namespace

int MissionListPanelBottom(int32_t addonCount) {
    return addonCount > 0 ? 465 : 441;
}

const char* RunningMissionTitle(const OfflineScreenContext& c) {
    if (c.game.addonListShown) {
        const char* title = c.hooks.AddonTitle();
        return title ? title : "";
    }
    const int32_t row = c.game.missionRow;
    // missionRow can also hold list codes such as MissionListScrollUp, so it is range-checked
    // before it indexes the table.
    return row >= 0 && row < MissionCount ? MissionTable[row].title : "";
}

void DrawOfflineScreen(GfxDevice& device, OfflineScreenContext& context) {
    switch (context.screen.shell.screenState) {
        case ScreenStateOpening:
            DrawOpening(device, context.screen);
            break;
        case ScreenStateMenu:
            DrawMissionList(device, context);
            break;
        case ScreenStateBriefing:
            DrawBriefing(device, context);
            break;
        case ScreenStateResult:
            DrawResult(device, context);
            break;
        default:
            DrawGame(device, context);
            break;
    }
    // This comes after the screen's own veils, so the fades do not darken the floating texts.
    DrawOfflineCommonEnd(device, context.screen);
}
