// The offline program's HUD of the game screen, varying the engine's HUD
// steps (engine/render/hud.h) and composing them: the full HUD shows "  HP "
// and a health bar in place of the state and health word, the reload and
// switch banners are glyph cells of the offline font, a processing-speed
// warning replaces the speed ratio below 30 frames per second, the
// mission's message line sits under the crosshair, and there is no name
// tag, message log, time, debug line or score table. Also the centred
// system-font text of the mission messages.
#pragma once

#include <cstdint>

#include "engine/render/system_font_text.h"
#include "platform/gfx_device.h"

struct OfflineScreenContext;
struct Human;

// The health bar of the full HUD: "||||" from 80 hit points, "|||    " from
// 40, "|     " above 0, "    " at 0 and below.
const char* HealthBarText(int hp);

// The banners, as cells of the offline glyph font.
constexpr char ReloadingBanner[] = "  ,[=]{} ";
constexpr char SwitchingBanner[] = " #$%&{} ";

// The warning shown while the game runs slower than 30 frames per second:
// "PROCESSING SPEED %d%%" of the speed against the full 34 frames per
// second, cut toward zero (25 fps: 73 %). False, and no text, from 30 on.
constexpr int ProcessingSpeedTextSize = 32;
bool ProcessingSpeedText(int32_t fps, char (&text)[ProcessingSpeedTextSize]);

// The whole text in system font n, each line centred between left and right,
// from top down to the bottom of the screen.
void DrawSystemFontTextCentered(GfxDevice& device, SystemFonts& fonts, const char* text, int left,
                                int right, int top, uint32_t color, int n);

// A mission message line `frames` frames after it came up, with its shadow;
// fainter in its first four and its last four of 167 frames. An empty or
// null line draws nothing.
void DrawMissionMessageLine(GfxDevice& device, SystemFonts& fonts, const char* line,
                            int32_t frames);

// The HUD steps of the game screen over the world and its overlays, for the
// player's human (none without one): HUD, banners, processing speed,
// crosshair, weapon icons, mission message, hit flash. A flash that is
// shown counts as seen: the human's pending hit direction is cleared then
// (never for a fatal hit, whose direction the dying animation reads).
void DrawOfflineHud(GfxDevice& device, OfflineScreenContext& context);
