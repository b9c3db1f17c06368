// The offline HUD steps and their texts.
#include "offline/screens/offline_hud.h"

#include <cstdio>
#include <cstring>

#include "engine/render/hud.h"
#include "engine/render/screen_draw.h"
#include "engine/render/screens.h"
#include "engine/world.h"
#include "engine/world/humans.h"
#include "offline/screens/offline_screens.h"

namespace {

// From this rate upwards no speed text is shown, although 100 percent stands for 34 frames per
// second.
constexpr int32_t FullSpeedFps = 30;
// 100 / 34: the game's full speed is 34 frames per second.
constexpr float SpeedPercentPerFps = 2.9411764f;
constexpr uint32_t SpeedColor = 0xC8FF00FFu;
// A message line is up for 167 frames; its first and last four are faint.
constexpr int32_t MessageFaintFrames = 4;
// Counting from 0, frames 0 to 3 and 163 to 166 are faint and 4 to 162 are full.
constexpr int32_t MessageLastFullFrame = 162;

void DrawFullHud(GfxDevice& d, const ScreenContext& s, const Human& w) {
    DrawHudFrameAndAmmunition(d, s, w);
    const uint32_t health = HealthColor(w.hp, HudFullAlpha);
    DrawGlyphText(d, s.textures, "  HP ", TexFont, 23, 435, 18, 24, health);
    DrawGlyphTextCentered(d, s.textures, HealthBarText(w.hp), TexFont, 120, 270, 435, 18, 24,
                          health);
    DrawHudWeaponName(d, s, w);
}

void DrawProcessingSpeed(GfxDevice& d, const ScreenContext& s) {
    char text[ProcessingSpeedTextSize];
    if (ProcessingSpeedText(s.shell.fps, text))
        DrawGlyphTextRightAligned(d, s.textures, text, TexFont, 635, 5, 14, 18, SpeedColor);
}

}  // namespace

// The first limit reached decides, so 79 gives three bars, 1 gives one, and 0 or a negative value
// gives blanks only. The trailing spaces belong to the string that DrawFullHud centres.
const char* HealthBarText(int hp) {
    if (hp >= 80) return "||||";
    if (hp >= 40) return "|||    ";
    if (hp > 0) return "|     ";
    return "    ";
}

bool ProcessingSpeedText(int32_t fps, char (&text)[ProcessingSpeedTextSize]) {
    // Emptied first, so the buffer holds a valid string even when the result is false.
    text[0] = '\0';
    if (fps >= FullSpeedFps) return false;
    // The cast cuts the fraction off: 29 frames give 85.29 and show as 85%, 20 give 58.8 and show
    // as 58%.
    const int percent = static_cast<int>(static_cast<float>(fps) * SpeedPercentPerFps);
    std::snprintf(text, sizeof text, "PROCESSING SPEED %d%%", percent);
    return true;
}

void DrawSystemFontTextCentered(GfxDevice& device, SystemFonts& fonts, const char* text, int left,
                                int right, int top, uint32_t color, int n) {
    // The rectangle runs from `top` down to the bottom of the screen; `true` asks for the
    // centring.
    DrawSystemFontTextInRect(device, fonts, text, left, top, right, GfxScreenHeight, true, color,
                             n);
}

void DrawMissionMessageLine(GfxDevice& device, SystemFonts& fonts, const char* line,
                            int32_t frames) {
    if (!line || line[0] == '\0') return;
    const bool faint = frames < MessageFaintFrames || frames > MessageLastFullFrame;
    // The top byte is the alpha and the rest stays 0, so the shadow is black at 200, or at 100
    // while faint.
    const uint32_t shadow = (faint ? 100u : 200u) << 24;
    // The shift binds tighter than the `|`, which gives white as 0xFFFFFFFF, or 0x82FFFFFF while
    // faint.
    const uint32_t text = (faint ? 130u : 255u) << 24 | 0xFFFFFFu;
    // The shadow goes first, one pixel right and down, so that the text lands on top of it.
    DrawSystemFontTextCentered(device, fonts, line, 1, 641, 341, shadow, 0);
    DrawSystemFontTextCentered(device, fonts, line, 0, 640, 340, text, 0);
}

void DrawOfflineHud(GfxDevice& d, OfflineScreenContext& c) {
    ScreenContext& s = c.screen;
    // playerHuman is -1 when no spawn gave the player a human. `w` is then null, and only the
    // speed text and the mission message can appear.
    Human* w =
        IsHumanSlot(s.world, c.game.playerHuman) ? &s.world.humans[c.game.playerHuman] : nullptr;
    if (w) {
        if (s.shell.view.hudMode == HudFull)
            DrawFullHud(d, s, *w);
        else if (s.shell.view.hudMode == HudBorder)
            DrawBorderHud(d, s, *w);
        // The banners depend on the human's state alone and show in every HUD mode.
        if (w->state == HumanReloading) DrawHudBanner(d, s, ReloadingBanner);
        if (w->state == HumanSwitching) DrawHudBanner(d, s, SwitchingBanner);
    }
    DrawProcessingSpeed(d, s);
    // Tested a second time to keep the drawing order: the speed text comes before the crosshair
    // and icons, whether or not there is a human.
    if (w) {
        DrawCrosshair(d, s, *w);
        if (s.shell.view.hudMode == HudFull) DrawWeaponIcons(d, s, *w);
    }
    d.SetVertexFormat(FormatXyzrhwDiffuseTex1);
    // The hook hands back the line and its frame count together; the count picks faint or full in
    // DrawMissionMessageLine, which also accepts a null line.
    int32_t messageFrames = 0;
    const char* message = c.hooks.MissionMessage(messageFrames);
    DrawMissionMessageLine(d, c.fonts, message, messageFrames);
    // Drawn last, over the rest of the HUD. The direction is cleared only after DrawHitFlash has
    // been given the human, and this makes the HUD step write to the world: drawing it twice in a
    // frame would not repeat the flash.
    if (w && HitFlashPending(*w)) {
        DrawHitFlash(d, *w, s.shell);
        w->hitDirection = HitDirectionNone;
    }
}
