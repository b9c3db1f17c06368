// The game screen's HUD over the world: health, ammunition and weapon name,
// the reload and switch banners, the speed meter, the crosshairs, the weapon
// icons, the hit flash and the name of the player under the crosshair; and
// the rules they follow (health colour and word, crosshair spread and bar
// colour, the name-tag choice), kept apart so that they can be checked
// without a device.
#pragma once

#include <cstdint>

#include "engine/player_records.h"
#include "engine/util/vector3.h"
#include "engine/world/human.h"

struct World;
struct ShellState;
struct WeaponSpec;
struct ScreenContext;
class GfxDevice;

// Human.team colours: team 0 red, team 1 blue.
constexpr uint32_t TeamColors[2] = {0xFFFF3C3Cu, 0xFF6464FFu};
// The colour of a team; a team outside the table draws in white.
uint32_t TeamColor(int team);

// The HUD's opacity of the health colour.
constexpr uint8_t HudFullAlpha = 0xFF;
constexpr uint8_t HudBorderAlpha = 0xA0;

// Green at 100 hit points and above, through yellow at 50 to red at 0 and
// below, at the given alpha. The 5.1 per hit point is the single-precision
// constant taken exactly, so hp 50 gives red 254 and hp 60 gives 0xFFCBFF00.
uint32_t HealthColor(int hp, uint8_t alpha);
// "FINE" from 80, "CAUTION" from 40, below that "DEAD" for a dead or dying
// human and "DANGER" otherwise.
const char* HealthWord(int hp, uint8_t state);

// How far the spreading crosshair opens, in pixels: the human's movement and
// aim errors above the weapon's least error. Negative where the aim error has
// not yet been raised to that least error this frame.
int CrosshairSpread(const Human& human, const WeaponSpec& weapon);
// The colour of the side bars of crosshair option 1, fading as the spread
// grows; 0 when they are not drawn (7 x spread of 255 or more). A negative
// spread counts as 0 and the arithmetic is unsigned, so the alpha byte
// never overflows into a wrong or undefined value.
uint32_t CrosshairBarColor(int spread);

// The human whose player's name the client shows under the crosshair: of
// the other humans that are neither free, dead nor dying, within 14 of the
// camera and in clear sight of it, the one with the least angle (in degrees,
// halved) plus distance below 16, the lower slot on a tie; -1 when there is
// none. `aim` is the camera's unit view direction.
int ChooseNameTagHuman(const World& world, const Vector3& camera, const Vector3& aim,
                       int viewHuman);
// The camera's unit view direction.
Vector3 CameraAimDirection(const World& world);

// The human of the own player's record, or -1 when there is no own player
// or its record names no slot of the table.
int OwnPlayerHuman(const World& world, const PlayerTable& players);

// The client's name tag of human `tagged`: "<name>:<tag>" with "RED",
// "BLUE" or "UNKNOWN" in a replay, else "FRIENDLY" or "ENEMY" as seen by the
// own player's human. False (nothing to show) when the human has no player
// record. `text` holds at least NameTagTextSize bytes.
constexpr int NameTagTextSize = 40;
bool NameTagText(const World& world, const PlayerTable& players, int tagged, bool replay,
                 char* text);

// A hit is pending on a living human. A fatal hit keeps its direction for the
// dying animation.
bool HitFlashPending(const Human& human);
// The flash of the viewed human `viewed` shows: a hit is pending, or a hit of
// an undrawn frame is owed.
bool HitFlashShown(const Human& viewed, const ShellState& shell);
// Once per frame after drawing, drawn or not, while the game screen is up: the
// viewed human's pending hit is taken off the world (so that the world does
// not depend on whether or how often a window draws); when this frame was not
// drawn its flash is owed to the next drawn one.
void ResetHitFlash(World& world, ShellState& shell);

// The HUD steps of the game screen, after the world and its overlays.
void DrawHud(GfxDevice& device, ScreenContext& screen);

// Steps of the HUD that the offline HUD composes with its own, each for the
// human `w` whose HUD it is.
// The full HUD's frame pieces and the ammunition text.
void DrawHudFrameAndAmmunition(GfxDevice& device, const ScreenContext& screen, const Human& w);
// The full HUD's name of the weapon in hand.
void DrawHudWeaponName(GfxDevice& device, const ScreenContext& screen, const Human& w);
// The border HUD: a frame round the screen in the health colour and the
// weapon's name.
void DrawBorderHud(GfxDevice& device, const ScreenContext& screen, const Human& w);
// A big shadowed text centred over the middle of the screen.
void DrawHudBanner(GfxDevice& device, const ScreenContext& screen, const char* text);
// The crosshair of the weapon in hand, in first person only.
void DrawCrosshair(GfxDevice& device, const ScreenContext& screen, const Human& w);
// The two weapons in their own small 3D view; leaves the block vertex
// format and the icon view's transforms set.
void DrawWeaponIcons(GfxDevice& device, const ScreenContext& screen, const Human& w);
// The red flash of a pending or owed hit (nothing for a fatal one).
void DrawHitFlash(GfxDevice& device, const Human& w, const ShellState& shell);
