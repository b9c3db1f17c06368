// The screens by state, the game screen's world and overlays, the score
// table.
#include "engine/render/screens.h"

#include <cmath>
#include <cstdio>

#include "data/map_table.h"
#include "engine/map/block_collision.h"
#include "engine/map/block_data.h"
#include "engine/render/hud.h"
#include "engine/render/human_draw.h"
#include "engine/render/screen_draw.h"
#include "engine/util/version_text.h"
#include "engine/world.h"
#include "engine/world/bullets.h"
#include "engine/world/effects.h"
#include "engine/world/grenades.h"
#include "engine/world/humans.h"
#include "engine/world/wall_marks.h"
#include "engine/world/world_items.h"

namespace {

// Draws one of three pictures on a 640 x 480 screen, picked by the shell's screen state: the
// connecting log, the menu, or the game for any other state. Each is painted back to front, so the
// order of calls decides what covers what. The game draws sky and world in 3D first;
// BeginScreenDrawing then sets the state that the flat overlays and the HUD rely on. Menu and game
// both end with the floating texts and the brightness veil. Several steps are also callable alone,
// and GameSceneInputs separately copies the camera and view values for the render pass.
struct NullScreenLog final : ScreenLog {
    void DrawMessageLog(GfxDevice&, int, int) override {}
    void DrawRecentLogLines(GfxDevice&, int, int, int) override {}
};

constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t MenuShadow = 0x82000000u;
constexpr uint32_t MapRowColor = 0xFF8C8CFFu;
constexpr uint32_t MapRowHoverColor = 0xFFFF8C8Cu;
constexpr uint32_t ScrollHoverColor = 0xFF64FFFFu;
constexpr uint32_t CrossLineColor = 0xC8FF0000u;
constexpr uint32_t TitleShadow = 0x9680003Cu;
constexpr uint32_t TitleColor = 0xFFFF0078u;
constexpr uint32_t ScoreHeaderColor = 0xFF64FF64u;
constexpr uint32_t ScoreSlotColor = 0x8CFFFFFFu;
constexpr float SkyScale = 20.0f;
// 25 degrees, the wall-clip probes' spread round the view direction.
constexpr float ProbeSpread = 0.43633223f;
constexpr float ProbeDistance = 0.12f;

// The end of every screen but the connecting one.
void DrawCommonEnd(GfxDevice& device, ScreenContext& s) {
    DrawFloatingTexts(device, s.textures, s.floatingTexts);
    DrawBrightness(device, s.config);
}

void DrawConnecting(GfxDevice& device, ScreenContext& s) {
    BeginScreenDrawing(device);
    s.log.DrawMessageLog(device, 10, 10);
}

// A scroll button of the map list: raised, or pressed while the mouse holds
// it down.
void DrawScrollButton(GfxDevice& device, const ScreenContext& s, const char* text, float y,
                      int32_t hoverIndex) {
    DrawMenuButtonText(device, s, text, 279, y, 25, 25, s.shell.mapIndex == hoverIndex);
}

void DrawServerMapList(GfxDevice& device, ScreenContext& s) {
    for (int i = 0; i < MapListRows; ++i) {
        // Widened to 64 bits before adding, so a large screenFrames cannot overflow. At scroll 7
        // the last line, i = 5, shows row 12 at y = 400.
        const int64_t row = static_cast<int64_t>(s.shell.screenFrames) + i;
        // screenFrames is the scroll position here, 0 to 7; anything else
        // shows only the rows that exist.
        if (row < 0 || row >= MapCount) continue;
        const float y = static_cast<float>(250 + 30 * i);
        // mapIndex doubles as the hover answer: a row number lights that row, while the negative
        // scroll answers light a button instead, so a row and a button are never lit together.
        DrawMenuRowText(device, s, MapTable[row].listName, y, row == s.shell.mapIndex);
    }
    if (s.shell.screenFrames != 0) DrawScrollButton(device, s, "<  UP  >", 219, MapListScrollUp);
    if (s.shell.screenFrames != MapListMaxScroll)
        DrawScrollButton(device, s, "< DOWN >", 429, MapListScrollDown);
    s.log.DrawRecentLogLines(device, 5, 100, 6);
}

void DrawMenu(GfxDevice& device, ScreenContext& s) {
    BeginScreenDrawing(device);
    DrawTexturedRect(device, s.textures, 0, -20, 640, 480, 25, TexTitle);
    if (s.shell.netRole == NetRoleServer)
        DrawServerMapList(device, s);
    else
        s.log.DrawMessageLog(device, 5, 100);
    if (s.shell.keys.Held(VkF12)) DrawScoreboard(device, s.textures, s.players, 47, 100);
    DrawGlyphTextRightAligned(device, s.textures, VersionText, TexFont, 637, 66, 20, 20,
                              MenuShadow);
    DrawGlyphTextRightAligned(device, s.textures, VersionText, TexFont, 635, 64, 20, 20, White);
    DrawGlyphText(device, s.textures, MenuTitleText, TexFont, 447, 22, 18, 28, TitleShadow);
    DrawGlyphText(device, s.textures, MenuTitleText, TexFont, 445, 20, 18, 28, TitleColor);
    DrawMouseCross(device, s.cursorX, s.cursorY);
    // Drawn after the mouse cross, so the title picture lies over the cross's lines where they run
    // through it.
    DrawTexturedRect(device, s.textures, 20, 10, 440, 90, 255, TexTitle);
    // The fade counter is savedListScroll, which LoadBriefing sets to the list's scroll position.
    // A value of 3 draws a veil of 252 and moves on to 7. The floating texts and the brightness
    // veil come later and are not darkened by it.
    DrawFadeIn(device, s.shell.savedListScroll);
    DrawCommonEnd(device, s);
}

bool NightMap(int32_t mapIndex) {
    // The range is tested before the table is read, because mapIndex can hold the negative map
    // list answers. The flag is text, so it is compared with the character '1', not the number.
    return mapIndex >= 0 && mapIndex < MapCount && MapTable[mapIndex].nightFlag[0] == '1';
}

// A probe point 0.12 from the camera, turned from the view by the pitch and
// yaw offsets, inside a block.
bool ProbeInBlock(const World& w, float pitchOffset, float yawOffset) {
    const float p = w.camera.pitch + pitchOffset;
    const float y = w.camera.yaw + yawOffset;
    // Yaw and pitch give a direction of length 1, so the point stays 0.12 away at any angle. With
    // both angles 0 it is (x, y, z + 0.12); a positive pitch raises it.
    const float x = w.camera.x + std::sin(y) * std::cos(p) * ProbeDistance;
    const float py = w.camera.y + std::sin(p) * ProbeDistance;
    const float z = w.camera.z + std::cos(y) * std::cos(p) * ProbeDistance;
    return IsPointInBlock(*w.blocks, x, py, z) != 0;
}

// Only a client's own human can push the camera into a wall.
void DrawWallClipBlackout(GfxDevice& device, const ScreenContext& s) {
    const World& w = s.world;
    if (s.shell.netRole != NetRoleClient) return;
    const Human* viewed = ViewedHuman(w, s.shell);
    // Without a living viewed human nothing is probed, so a camera left inside a block after a
    // death does not black out the screen.
    if (!viewed || viewed->state == HumanFree || viewed->state == HumanDead) return;
    DrawWallClipProbes(device, w);
}

void DrawGame(GfxDevice& device, ScreenContext& s) {
    // The sky has to come before the world: DrawSkyDome ends by clearing the depth buffer, which
    // would throw away the depths of blocks and humans already drawn.
    DrawSky(device, s);
    DrawWorld(device, s);
    BeginScreenDrawing(device);
    if (NightMap(s.shell.mapIndex)) DrawNightTint(device);
    DrawScopeOverlay(device, s);
    // Placed after the scope and before the HUD, so the black covers the world and the scope
    // picture but leaves the HUD readable.
    DrawWallClipBlackout(device, s);
    DrawHud(device, s);
    DrawCommonEnd(device, s);
}

}  // namespace

void DrawSky(GfxDevice& device, const ScreenContext& s) {
    if (s.world.skyNumber == 0) return;
    // Fog is switched off for the dome alone, so the sky keeps its own colours, and back on for
    // the world that follows. With sky number 0 neither the fog state nor the depth buffer is
    // touched here.
    device.SetRenderState(StateFog, 0);
    DrawSkyDome(device, s);
    device.SetRenderState(StateFog, 1);
}

void DrawSkyDome(GfxDevice& device, const ScreenContext& s) {
    const World& w = s.world;
    DrawMeshTextured(device, s.meshes, s.textures, w.camera.x, w.camera.y, w.camera.z, 0.0f, 0.0f,
                     0.0f, SkyScale, TexSky, MeshSlotSky);
    device.SetVertexFormat(FormatXyzDiffuseTex1);
    // The dome is centred on the camera and may be nearer than much of the map. Without this
    // clear, blocks farther away than the dome would fail the depth test and vanish behind the
    // sky.
    device.Clear(ClearDepth, 0, 1.0f);
}

void DrawWallClipProbes(GfxDevice& device, const World& w) {
    if (!w.blocks) return;
    // The black parts overlap, 230 to 250 between top and bottom and 305 to 335 between left and
    // right, so two opposite probes inside blocks cover the whole screen without a gap.
    if (ProbeInBlock(w, ProbeSpread, 0)) DrawRect(device, 0, 0, 640, 250, 0, 0, 0, 255);
    if (ProbeInBlock(w, -ProbeSpread, 0)) DrawRect(device, 0, 230, 640, 480, 0, 0, 0, 255);
    if (ProbeInBlock(w, 0, -ProbeSpread)) DrawRect(device, 0, 0, 335, 480, 0, 0, 0, 255);
    if (ProbeInBlock(w, 0, ProbeSpread)) DrawRect(device, 305, 0, 640, 480, 0, 0, 0, 255);
}

void DrawNightTint(GfxDevice& device) {
    DrawRect(device, 0, 0, 640, 480, 0, 0, 20, 60);
}

void DrawScopeOverlay(GfxDevice& device, const ScreenContext& s) {
    if (s.shell.zoom && s.shell.view.firstPerson == 1)
        DrawTexturedRect(device, s.textures, 0, 0, 640, 480, 255, TexScope);
}

void DrawMouseCross(GfxDevice& device, int x, int y) {
    const float mx = static_cast<float>(x), my = static_cast<float>(y);
    DrawLine(device, 0, my, 640, my, CrossLineColor);
    DrawLine(device, mx, 0, mx, 480, CrossLineColor);
    // The faint bands are three pixels wide, from one before the mouse position up to two after
    // it, with the stronger line inside.
    DrawRect(device, mx - 1, 0, mx + 2, 480, 255, 0, 0, 60);
    DrawRect(device, 0, my - 1, 640, my + 2, 255, 0, 0, 60);
}

void DrawMenuRowText(GfxDevice& device, const ScreenContext& s, const char* text, float y,
                     bool hover) {
    DrawGlyphText(device, s.textures, text, TexFont, 281, y + 1, 20, 25, MenuShadow);
    DrawGlyphText(device, s.textures, text, TexFont, 280, y, 20, 25,
                  hover ? MapRowHoverColor : MapRowColor);
}

void DrawMenuButtonText(GfxDevice& device, const ScreenContext& s, const char* text, float x,
                        float y, float w, float h, bool hover) {
    const bool pressed = hover && s.shell.keys.Held(VkLButton);
    DrawGlyphText(device, s.textures, text, TexFont, x + 2, y + 2, w, h, MenuShadow);
    // The pressed offset equals the shadow's offset. A button at x = 279 has its shadow at 281,
    // and its text moves to 281 while pressed, hiding the shadow.
    const float offset = pressed ? 2.0f : 0.0f;
    DrawGlyphText(device, s.textures, text, TexFont, x + offset, y + offset, w, h,
                  hover ? ScrollHoverColor : White);
}

void DrawBrightness(GfxDevice& device, const ConfigData& config) {
    // The setting is scaled by 5 into the veil's alpha, so a brightness of 4 gives a white veil of
    // 20.
    if (config.brightness != 0)
        DrawRect(device, 0, 0, 640, 480, 255, 255, 255, config.brightness * 5);
}

void DrawWorld(GfxDevice& device, ScreenContext& s) {
    World& w = s.world;
    if (w.blocks) DrawBlocks(*w.blocks, device, s.textures);
    DrawHumans(w, s.shell, device, s.meshes, s.textures);
    DrawGrenades(w, device, s.meshes, s.textures);
    DrawBullets(w, OwnPlayerHuman(w, s.players), device, s.meshes, s.textures);
    DrawWorldWeapons(w, device, s.meshes, s.textures);
    DrawArticles(w, device, s.meshes, s.textures);
    // Wall marks and effects need this format, whatever the model draws before them left set.
    device.SetVertexFormat(FormatXyzDiffuseTex1);
    if (w.blood) DrawWallMarks(w, device, s.textures);
    DrawEffects(w, device, s.textures);
}

ScreenLog& NoScreenLog() {
    // Created on the first call and kept until the program ends, so the reference may be stored in
    // any ScreenContext. It holds no state, so all users can share it.
    static NullScreenLog log;
    return log;
}

void BeginScreenDrawing(GfxDevice& device) {
    // Nothing here restores the earlier fog or vertex format, so 3D drawing that follows must set
    // its own.
    device.SetRenderState(StateFog, 0);
    device.SetVertexFormat(FormatXyzrhwDiffuseTex1);
}

void DrawFadeIn(GfxDevice& device, int32_t& counter) {
    if (counter >= 255) return;
    DrawRect(device, 0, 0, 640, 480, 0, 0, 0, 255 - counter);
    // The counter moves per drawn frame, not by time. Starting from 0, the last veil is drawn at
    // 252 with alpha 3; the counter then stops at 256 and later calls draw nothing.
    counter += 4;
}

void DrawScreen(GfxDevice& device, ScreenContext& screen) {
    switch (screen.shell.screenState) {
        case ScreenStateConnecting:
            DrawConnecting(device, screen);
            break;
        case ScreenStateMenu:
            DrawMenu(device, screen);
            break;
        default:
            DrawGame(device, screen);
            break;
    }
}

void DrawScoreboard(GfxDevice& device, const TextureTable& textures, const PlayerTable& players,
                    float x, float y) {
    DrawRect(device, x, y, x + 546, y + 280, 0, 0, 0, 160);
    DrawGlyphText(device, textures, "  S   K   D PING NAME", TexFont, x, y, 14, 18,
                  ScoreHeaderColor);
    // A client takes the limit from the server's join answer: the table has
    // twelve records whatever it says.
    int rows = players.maxPlayers;
    if (rows > PlayerRecordCount) rows = PlayerRecordCount;
    for (int i = 0; i < rows; ++i) {
        const PlayerRecord& r = players.records[i];
        // The header takes the first line, so slot 0 sits at y + 20 and slot 11 at y + 240, still
        // inside the box of 280.
        const float rowY = y + static_cast<float>((i + 1) * 20);
        char line[64];
        // The widths match the header's columns. A name is cut at 20 bytes, so a usual line has at
        // most 37 characters and, at 14 pixels each, ends at x + 518, just before the slot number
        // at x + 522. Longer numbers are cut at the buffer's end by snprintf.
        std::snprintf(line, sizeof line, "%3d %3d %3d %4d %.20s", r.score, r.kills, r.deaths,
                      r.ping, r.name);
        DrawGlyphText(device, textures, line, TexFont, x, rowY, 14, 18, r.colour);
        if (r.joined) {
            char slot[8];
            std::snprintf(slot, sizeof slot, "%d", i);
            DrawGlyphText(device, textures, slot, TexFont, x + 522, rowY, 12, 18, ScoreSlotColor);
        }
    }
}

SceneInputs GameSceneInputs(const ShellState& shell, const World& world) {
    SceneInputs in;
    in.playing = shell.screenState == ScreenStatePlaying;
    in.skyNumber = world.skyNumber;
    in.zoom = shell.zoom;
    in.firstPerson = shell.view.firstPerson;
    // With no viewed human, viewScope keeps the default of SceneInputs.
    if (const Human* h = ViewedHuman(world, shell)) in.viewScope = WeaponInHand(world, *h).scope;
    in.cameraX = world.camera.x;
    in.cameraY = world.camera.y;
    in.cameraZ = world.camera.z;
    in.cameraYaw = world.camera.yaw;
    in.cameraPitch = world.camera.pitch;
    in.cameraRoll = world.camera.roll;
    return in;
}
