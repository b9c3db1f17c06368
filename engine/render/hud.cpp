// The HUD rules and the HUD steps of the game screen.
#include "engine/render/hud.h"

#include <cmath>
#include <cstdio>

#include "data/game_tables.h"
#include "engine/map/block_collision.h"
#include "engine/render/screen_draw.h"
#include "engine/render/screens.h"
#include "engine/util/degrees.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/humans.h"
#include "platform/matrix.h"

namespace {

// Draws the layer of information over the game screen, in 640 x 480 coordinates, and works out
// what it shows: health colour and word, crosshair spread, name tags and the hit flash. DrawHud
// runs the steps in a fixed order, because later ones paint over earlier ones and the weapon icons
// switch the device to a 3D view partway through. Most steps need a viewed human and are skipped
// without one. ResetHitFlash stands apart from the drawing: it uses up a hit once shown, or
// carries it over when the frame was not drawn.
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t TextShadow = 0x78000000u;
constexpr uint32_t HudFrameColor = 0x96FFFFFFu;
constexpr uint32_t SpeedColor = 0xC8FF00FFu;
constexpr uint32_t OverlayTextColor = 0xC8FFFFFFu;
constexpr uint32_t CrosshairGlyphColor = 0x50FFFFFFu;
constexpr uint32_t CrosshairStemColor = 0x8CFF0000u;
constexpr uint32_t CrosshairStrokeColor = 0xB4FF0000u;
constexpr uint8_t VkF9 = VkF1 + 8;

// The single-precision 5.1, applied in double so that hp 50 gives 254.
constexpr double HealthStep = static_cast<double>(5.1f);
// The name tag looks this far and scores angle (degrees, halved) + distance.
constexpr double NameTagRange = 14.0;
// A score must stay below this. At distance 10 the angle must therefore be under 12 degrees, as
// half of it is added.
constexpr double NameTagScoreLimit = 16.0;
constexpr float EyeHeight = 1.9f;
// The value is pi/2 radians, a yaw of 90 degrees.
constexpr float HalfTurn = 1.5707964f;

// Frame pieces of the full HUD: glyph cells at 32 x 32.
struct FrameRow {
    float x, y;
    const char* cells;
};
// Each string is one row of font cells given as hex escapes. A hex escape takes in every hex digit
// that follows, so a plain character 0-9 or A-F cannot be put directly after one.
constexpr FrameRow HudFrameRows[] = {
    {15, 375, "\xB3\xB4\xB4\xB4\xB4\xB4\xB4\xB5"},
    {15, 407, "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC5"},
    {15, 425, "\xB3\xB4\xB4\xB6\xB7\xB7\xB7\xB8\xB9"},
    {15, 457, "\xC3\xC4\xC4\xC6\xC7\xC7\xC7\xC8\xC9"},
    {385, 382, "\xB0\xB1\xB1\xB1\xB1\xB1\xB1\xB2"},
    {385, 414, "\xC0\xC1\xC1\xC1\xC1\xC1\xC1\xC2"},
    {385, 446, "\xD0\xD1\xD1\xD1\xD1\xD1\xD1\xD2"},
};

bool IsPlayerSlot(int slot) {
    return slot >= 0 && slot < PlayerRecordCount;
}

const char* WeaponName(const World& w, const Human& h) {
    // The mask keeps the index at 0 or 1 whatever slot holds, and the id is tested before it
    // indexes the name table.
    const int weapon = h.weapon[h.slot & 1];
    return IsWeaponId(weapon) ? w.Tables().weaponNames[weapon] : "";
}

void Text(GfxDevice& d, const ScreenContext& s, const char* text, float x, float y, float w,
          float h, uint32_t color) {
    DrawGlyphText(d, s.textures, text, TexFont, x, y, w, h, color);
}

void Centered(GfxDevice& d, const ScreenContext& s, const char* text, float left, float right,
              float y, float w, float h, uint32_t color) {
    DrawGlyphTextCentered(d, s.textures, text, TexFont, left, right, y, w, h, color);
}

void RightAligned(GfxDevice& d, const ScreenContext& s, const char* text, float right, float y,
                  float w, float h, uint32_t color) {
    DrawGlyphTextRightAligned(d, s.textures, text, TexFont, right, y, w, h, color);
}

void DrawFullHud(GfxDevice& d, const ScreenContext& s, const Human& w) {
    DrawHudFrameAndAmmunition(d, s, w);
    const uint32_t health = HealthColor(w.hp, HudFullAlpha);
    Text(d, s, "STATE", 23, 435, 18, 24, health);
    Centered(d, s, HealthWord(w.hp, w.state), 120, 270, 435, 18, 24, health);
    DrawHudWeaponName(d, s, w);
}

void DrawSpeed(GfxDevice& d, const ScreenContext& s) {
    char text[32];
    // A ratio of 1 prints as 100.0%; the doubled percent sign yields a single one.
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(s.shell.speedRatio * 100.0f));
    RightAligned(d, s, text, 635, 5, 14, 18, SpeedColor);
}

// e is the spread in pixels by which the moving parts stand away from the centre. Any
// crosshairChange other than 0 or 1 draws nothing.
void DrawSpreadCrosshair(GfxDevice& d, const ScreenContext& s, int e) {
    const float fe = static_cast<float>(e);
    if (s.config.crosshairChange == 0) {
        // Only the two glyphs move with the spread: at e = 10 they sit at x 295 and 314, while the
        // four red strokes stay in place.
        Text(d, s, "\xBD", 305 - fe, 225, 32, 32, CrosshairGlyphColor);
        Text(d, s, "\xBE", 304 + fe, 225, 32, 32, CrosshairGlyphColor);
        DrawLine(d, 317, 240, 306, 240, Red);
        DrawLine(d, 320, 237, 320, 226, Red);
        DrawLine(d, 323, 240, 334, 240, Red);
        DrawLine(d, 320, 243, 320, 254, Red);
    } else if (s.config.crosshairChange == 1) {
        DrawLine(d, 316, 244, 325, 244, Red);
        DrawLine(d, 320, 240, 320, 244, CrosshairStemColor);
        // A colour of 0 means the spread is too wide for bars. At e = 20 they stand at x 296 and
        // 344 and reach from y 226 to 254.
        if (const uint32_t bar = CrosshairBarColor(e)) {
            const float h = static_cast<float>(e / 2);
            DrawLine(d, 316 - fe, 236 - h, 316 - fe, 244 + h, bar);
            DrawLine(d, 324 + fe, 236 - h, 324 + fe, 244 + h, bar);
        }
        DrawLine(d, 335, 255, 340, 260, CrosshairStrokeColor);
        DrawLine(d, 305, 255, 300, 260, CrosshairStrokeColor);
    }
}

void DrawWeaponIcon(GfxDevice& d, const ScreenContext& s, int weaponId, float x, float y, float z,
                    float yaw, float scalePerPercent) {
    // The id indexes the table unchecked, so callers must test it with IsWeaponId first.
    const WeaponSpec& entry = s.world.Tables().weaponSpec[weaponId];
    DrawMeshTextured(d, s.meshes, s.textures, x, y, z, 0.0f, yaw, 0.0f,
                     static_cast<float>(entry.scalePercent) * scalePerPercent, entry.texture,
                     entry.mesh);
}

void DrawClientNameTag(GfxDevice& d, const ScreenContext& s) {
    const World& w = s.world;
    const Vector3 camera{w.camera.x, w.camera.y, w.camera.z};
    const int tagged = ChooseNameTagHuman(w, camera, CameraAimDirection(w), s.shell.view.viewHuman);
    char text[NameTagTextSize];
    // tagged is -1 when nobody qualifies. NameTagText refuses that, which is what makes indexing
    // w.humans below valid.
    if (!NameTagText(w, s.players, tagged, s.shell.replayMode, text)) return;
    // Raising both bounds by 1 moves the centre one pixel right; the shadow goes first so that the
    // coloured text covers it.
    Centered(d, s, text, 1, 641, 331, 14, 16, TextShadow);
    Centered(d, s, text, 0, 640, 330, 14, 16, TeamColor(w.humans[tagged].team));
}

void DrawServerNameTag(GfxDevice& d, const ScreenContext& s, const Human& viewed) {
    // A human without a player has no record to take a name from, so it gets no tag.
    if (!IsPlayerSlot(viewed.ownerPlayer)) return;
    char text[NameTagTextSize];
    std::snprintf(text, sizeof text, "%.20s %d", s.players.records[viewed.ownerPlayer].name,
                  viewed.hp);
    Centered(d, s, text, 1, 641, 251, 14, 16, TextShadow);
    Centered(d, s, text, 0, 640, 250, 14, 16, TeamColor(viewed.team));
}

void DrawOverlayLine(GfxDevice& d, const ScreenContext& s, const char* text, float y) {
    RightAligned(d, s, text, 636, y + 1, 12, 16, TextShadow);
    RightAligned(d, s, text, 635, y, 12, 16, OverlayTextColor);
}

void DrawSixValues(GfxDevice& d, const ScreenContext& s, const float* v, float y) {
    char text[128];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f %.1f %.1f", static_cast<double>(v[0]),
                  static_cast<double>(v[1]), static_cast<double>(v[2]), static_cast<double>(v[3]),
                  static_cast<double>(v[4]), static_cast<double>(v[5]));
    DrawOverlayLine(d, s, text, y);
}

void DrawServerDebugLines(GfxDevice& d, const ScreenContext& s) {
    const PlayerTable& p = s.players;
    char text[192];
    int n = std::snprintf(text, sizeof text, "[%d]", p.activeConnections);
    // snprintf returns the length it wanted, not what it wrote, so n can pass the buffer size. The
    // loop test then stops before sizeof text - n would wrap to a huge value.
    for (int i = 0; i < PlayerRecordCount && n > 0 && n < static_cast<int>(sizeof text); ++i)
        n += std::snprintf(text + n, sizeof text - n, " %d", p.outgoingQueued[i]);
    DrawOverlayLine(d, s, text, 30);
    // The twelve kick scores take two lines, slots 0 to 5 here and 6 to 11 on the next.
    DrawSixValues(d, s, p.kickScore, 60);
    DrawSixValues(d, s, p.kickScore + 6, 90);
    DrawSixValues(d, s, p.stateRate, 120);
}

void DrawMessages(GfxDevice& d, const ScreenContext& s) {
    // Anyone but the server sees the last 4 log lines, or the whole log while F1 is held. The
    // server has the whole log permanently, along with the round time.
    if (s.shell.netRole != NetRoleServer) {
        if (s.shell.keys.Held(VkF1))
            s.log.DrawMessageLog(d, 5, 5);
        else
            s.log.DrawRecentLogLines(d, 5, 5, 4);
        return;
    }
    s.log.DrawMessageLog(d, 5, 5);
    char text[32];
    std::snprintf(text, sizeof text, "TIME %d", s.players.roundTimeLeft);
    Centered(d, s, text, 1, 641, 6, 14, 18, TextShadow);
    Centered(d, s, text, 0, 640, 5, 14, 18, OverlayTextColor);
    if (s.shell.keys.Held(VkF9)) DrawServerDebugLines(d, s);
}

}  // namespace

uint32_t TeamColor(int team) {
    // Other team values get white instead of reading past the two team colours.
    return team == 0 || team == 1 ? TeamColors[team] : White;
}

// Runs from green at 100 through yellow near 50 to red at 0 and below. One channel stays full
// while the other changes, and blue is always 0.
uint32_t HealthColor(int hp, uint8_t alpha) {
    uint32_t r = 0xFF, g = 0xFF;
    if (hp >= 100) {
        r = 0x00;
    } else if (hp >= 50) {
        // At hp 75 this is 25 * 5.1 = 127.5, cut to 127, with green still at 255.
        r = static_cast<uint32_t>(static_cast<int>((100 - hp) * HealthStep)) & 0xFF;
    } else if (hp >= 1) {
        // At hp 25 green is 127 and red is full.
        g = static_cast<uint32_t>(static_cast<int>(hp * HealthStep)) & 0xFF;
    } else {
        g = 0x00;
    }
    return uint32_t{alpha} << 24 | r << 16 | g << 8;
}

// The state matters only below 40; from there up hp alone picks the word.
const char* HealthWord(int hp, uint8_t state) {
    if (hp >= 80) return "FINE";
    if (hp >= 40) return "CAUTION";
    if (state == HumanDead || state == HumanDying) return "DEAD";
    return "DANGER";
}

// Subtracting the weapon's smallest error makes the spread 0 when the human's two errors add up to
// just that.
int CrosshairSpread(const Human& human, const WeaponSpec& weapon) {
    return human.moveError + human.aimError - weapon.errorMin;
}

// Bars fade as the spread grows: 0 gives alpha 255, 36 gives 3, and from 37 on the result is 0,
// meaning no bars. A negative spread counts as 0.
uint32_t CrosshairBarColor(int spread) {
    const uint32_t e = spread > 0 ? static_cast<uint32_t>(spread) : 0u;
    // Must come before the subtraction, which is unsigned and would wrap for a larger spread.
    if (7u * e >= 255u) return 0;
    return (255u - 7u * e) << 24 | 0xFF0000u;
}

// Turns the forward vector +z by the camera's angles; normalising afterwards removes rounding
// error from its length.
Vector3 CameraAimDirection(const World& world) {
    Vector3 d{0.0f, 0.0f, 1.0f};
    RotateVector(d, world.camera.roll, world.camera.pitch, world.camera.yaw);
    Normalize(d);
    return d;
}

// Returns the slot with the lowest score, or -1 when no visible human is near enough to the aim.
int ChooseNameTagHuman(const World& world, const Vector3& camera, const Vector3& aim,
                       int viewHuman) {
    int best = -1;
    double bestScore = NameTagScoreLimit;
    for (int i = 0; i < world.profile.humanCount; ++i) {
        if (i == viewHuman) continue;
        const Human& h = world.humans[i];
        if (h.state == HumanFree || h.state == HumanDead || h.state == HumanDying) continue;
        const Vector3 head{h.x, h.y + EyeHeight, h.z};
        Vector3 v{head.x - camera.x, head.y - camera.y, head.z - camera.z};
        const double dist =
            std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                      static_cast<double>(v.z) * v.z);
        // Overwrites v with a unit vector, so the distance has to be taken before this.
        Normalize(v);
        const double a = AngleBetween(aim, v);
        // 57.29579 turns radians into degrees. A human 10 degrees off at distance 8 scores 13 and
        // beats one 2 degrees off at distance 13, who scores 14.
        const double score = a * static_cast<double>(57.29579f) * 0.5 + dist;
        // Equal scores are rejected too, so the lower slot keeps a tie.
        if (dist > NameTagRange || score >= bestScore) continue;
        // Sight is tested only for a human who would take the lead. A world without blocks hides
        // nobody.
        if (world.blocks && SegmentHitsBlock(*world.blocks, camera, head) != 0) continue;
        best = i;
        bestScore = score;
    }
    return best;
}

// Checks both the player slot and the human it names, so the result is either -1 or a usable index
// into world.humans.
int OwnPlayerHuman(const World& world, const PlayerTable& players) {
    if (!IsPlayerSlot(players.ownPlayerSlot)) return -1;
    const int human = players.records[players.ownPlayerSlot].human;
    return IsHumanSlot(world, human) ? human : -1;
}

// text must have room for NameTagTextSize bytes, and is left untouched when the result is false.
bool NameTagText(const World& world, const PlayerTable& players, int tagged, bool replay,
                 char* text) {
    if (!IsHumanSlot(world, tagged)) return false;
    const Human& h = world.humans[tagged];
    if (!IsPlayerSlot(h.ownerPlayer)) return false;
    const char* tag;
    if (replay) {
        tag = h.team == 0 ? "RED" : h.team == 1 ? "BLUE" : "UNKNOWN";
    } else {
        const int own = OwnPlayerHuman(world, players);
        // An own player without a human has no team to compare, so everyone is tagged ENEMY.
        tag = own >= 0 && world.humans[own].team == h.team ? "FRIENDLY" : "ENEMY";
    }
    std::snprintf(text, NameTagTextSize, "%.20s:%s", players.records[h.ownerPlayer].name, tag);
    return true;
}

bool HitFlashPending(const Human& human) {
    return human.hitDirection != HitDirectionNone && human.hp > 0;
}

// The flash comes from a fresh hit or from one owed by an undrawn frame. hp is tested separately
// because an owed flash must not show once the viewed human is dead.
bool HitFlashShown(const Human& viewed, const ShellState& shell) {
    return viewed.hp > 0 && (HitFlashPending(viewed) || shell.view.hitFlashOwed);
}

// Belongs after the frame's drawing, since it clears the hitDirection that HitFlashShown reads. A
// hit in an undrawn frame is cleared but sets hitFlashOwed; the next drawn frame shows it, and the
// call after that frame drops the debt.
void ResetHitFlash(World& world, ShellState& shell) {
    // The states in which the game screen, and so the flash, is up.
    if (shell.screenState == ScreenStateMenu || shell.screenState == ScreenStateConnecting) {
        shell.view.hitFlashOwed = 0;
        return;
    }
    // Settled before the new hit is looked at, so that a debt just paid is not mixed up with one
    // added below.
    if (shell.frameDrawn) shell.view.hitFlashOwed = 0;
    Human* viewed = ViewedHuman(world, shell);
    if (viewed && HitFlashPending(*viewed)) {
        viewed->hitDirection = HitDirectionNone;
        if (!shell.frameDrawn) shell.view.hitFlashOwed = 1;
    }
}

void DrawHudFrameAndAmmunition(GfxDevice& d, const ScreenContext& s, const Human& w) {
    for (const FrameRow& row : HudFrameRows)
        Text(d, s, row.cells, row.x, row.y, 32, 32, HudFrameColor);
    const int slot = w.slot & 1;
    char ammo[32];
    // Shows the rounds loaded, then those in reserve, for the slot in hand.
    std::snprintf(ammo, sizeof ammo, "\xBB%d \xBA%d", w.loaded[slot], w.reserve[slot]);
    Text(d, s, ammo, 23, 385, 24, 24, White);
}

void DrawHudWeaponName(GfxDevice& d, const ScreenContext& s, const Human& w) {
    Text(d, s, WeaponName(s.world, w), 394, 386, 16, 20, White);
}

// The frame around the screen stands in for the health word, as its colour follows hp. Its lines
// end at 639 and 479, the last pixel column and row.
void DrawBorderHud(GfxDevice& d, const ScreenContext& s, const Human& w) {
    const uint32_t health = HealthColor(w.hp, HudBorderAlpha);
    DrawLine(d, 0, 0, 639, 0, health);
    DrawLine(d, 0, 479, 639, 479, health);
    DrawLine(d, 0, 0, 0, 479, health);
    DrawLine(d, 639, 0, 639, 479, health);
    DrawRect(d, 8, 448, 228, 474, 10, 10, 10, 60);
    Text(d, s, WeaponName(s.world, w), 10, 450, 18, 22, White);
}

void DrawHudBanner(GfxDevice& d, const ScreenContext& s, const char* text) {
    // A right bound larger by 6 moves the centre by 3, which matches the 3 pixels downwards.
    Centered(d, s, text, 0, 646, 303, 32, 32, TextShadow);
    Centered(d, s, text, 0, 640, 300, 32, 32, White);
}

// The sight depends on scope and zoom. A sniper scope shows nothing until zoomed, a zoom scope
// uses the spread crosshair until then, and a weapon with no magazine has no spread crosshair.
void DrawCrosshair(GfxDevice& d, const ScreenContext& s, const Human& w) {
    if (s.shell.view.firstPerson != 1) return;
    const WeaponSpec& weapon = WeaponInHand(s.world, w);
    const bool zoom = s.shell.zoom != 0;
    if (weapon.scope == ScopeSniper) {
        if (!zoom) return;
        DrawLine(d, 0, 240, 640, 240, Black);
        DrawLine(d, 320, 0, 320, 480, Black);
        DrawRect(d, 0, 239, 640, 242, 0, 0, 0, 60);
        DrawRect(d, 319, 0, 322, 480, 0, 0, 0, 60);
    } else if (weapon.scope == ScopeZoom && zoom) {
        DrawLine(d, 316, 240, 270, 240, Black);
        DrawLine(d, 320, 236, 320, 190, Black);
        DrawLine(d, 324, 240, 370, 240, Black);
        DrawLine(d, 320, 244, 320, 290, Black);
        DrawRect(d, 270, 239, 370, 242, 0, 0, 0, 60);
        DrawRect(d, 319, 190, 322, 290, 0, 0, 0, 60);
    } else if (weapon.magazine > 0) {
        DrawSpreadCrosshair(d, s, CrosshairSpread(w, weapon));
    }
}

// The two weapons in their own small 3D view: the other slot's standing
// still at half size, the one in hand turning once every 180 frames.
void DrawWeaponIcons(GfxDevice& d, const ScreenContext& s, const Human& w) {
    d.SetVertexFormat(FormatXyzDiffuseTex1);
    // Clearing depth keeps the map already drawn from hiding the icons.
    d.Clear(ClearDepth, 0, 1.0f);
    d.SetTransform(TransformView, MatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    d.SetTransform(TransformProjection,
                   MatrixPerspectiveFovLH(1.0471973f, 1.3333334f, 0.1f, 10.0f));
    const int slot = w.slot & 1;
    const int other = w.weapon[slot ^ 1];
    if (other != WeaponNone && IsWeaponId(other))
        DrawWeaponIcon(d, s, other, 1.5f, -1.3f, 2.5f, HalfTurn, 0.005f);
    // Cleared again so that the weapon in hand is drawn over the other one wherever they overlap.
    d.Clear(ClearDepth, 0, 1.0f);
    const int inHand = w.weapon[slot];
    if (inHand != WeaponNone && IsWeaponId(inHand)) {
        // Two degrees per frame: frame 45 gives 90 degrees. The remainder keeps the angle below
        // 360 however far the counter has run.
        const float yaw = static_cast<float>((s.shell.frameCounter % 180) * 2) * DegreeFactor;
        DrawWeaponIcon(d, s, inHand, 1.1f, -1.2f, 2.5f, yaw, 0.01f);
    }
}

void DrawHitFlash(GfxDevice& d, const Human& w, const ShellState& shell) {
    if (HitFlashShown(w, shell)) DrawRect(d, 0, 0, 640, 480, 255, 0, 0, 200);
}

void DrawHud(GfxDevice& d, ScreenContext& s) {
    // Null when nobody is viewed; speed, fade, messages and scoreboard are still drawn then.
    const Human* w = ViewedHuman(s.world, s.shell);
    if (w) {
        if (s.shell.view.hudMode == HudFull)
            DrawFullHud(d, s, *w);
        else if (s.shell.view.hudMode == HudBorder)
            DrawBorderHud(d, s, *w);
        if (w->state == HumanReloading) DrawHudBanner(d, s, "RELOADING");
        if (w->state == HumanSwitching) DrawHudBanner(d, s, "CHANGING");
    }
    DrawSpeed(d, s);
    if (w) {
        DrawCrosshair(d, s, *w);
        if (s.shell.view.hudMode == HudFull) DrawWeaponIcons(d, s, *w);
        // The icons leave the device on 3D vertices, so the screen-space format must be restored
        // before the flash and the text that follow.
        d.SetVertexFormat(FormatXyzrhwDiffuseTex1);
        DrawHitFlash(d, *w, s.shell);
    }
    // The server labels the human it is viewing, with hp; everyone else gets a label for the human
    // the camera points at.
    if (s.shell.netRole == NetRoleServer) {
        if (w) DrawServerNameTag(d, s, *w);
    } else {
        DrawClientNameTag(d, s);
    }
    // Comes before the messages and the scoreboard, so those are drawn on top of the fade.
    DrawFadeIn(d, s.shell.screenFrames);
    DrawMessages(d, s);
    if (s.shell.keys.Held(VkF12)) DrawScoreboard(d, s.textures, s.players, 47, 100);
}
