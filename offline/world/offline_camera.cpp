// The offline camera with its death view.
#include "offline/world/offline_camera.h"

#include "engine/shell_state.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/camera.h"
#include "offline/world/offline_humans.h"

namespace {

// Runs the player's camera for one frame: it handles the view switch, then either the death view
// or the orbit keys change the orbit angles, and the camera is placed last so that it uses this
// frame's angles.
constexpr float CircleStep = 0.017453289f;  // 1 degree
constexpr float TiltStep = 0.026179934f;    // 1.5 degrees
constexpr float TiltHigh = -1.5533427f;     // -89 degrees
constexpr float TiltLow = -1.5882493f;      // -91 degrees

void DeathView(World& world, ShellState& shell, const Human& h) {
    // Repeated every frame, because F1 can turn first person back on while the human is dead.
    shell.view.firstPerson = 0;
    world.cameraOrbitYaw += CircleStep;
    float p = world.cameraOrbitPitch + h.pitch;
    WrapAngle(p);
    // The band is 2 degrees wide and a step 1.5, so a step cannot jump across it: -88.9 goes to
    // -90.4 and rests there.
    if (p > TiltHigh) world.cameraOrbitPitch -= TiltStep;
    if (p < TiltLow) world.cameraOrbitPitch += TiltStep;
}

}  // namespace

void UpdateOfflineCamera(World& world, ShellState& shell, int32_t playerHuman) {
    const Human* h = PlayerHumanOf(world, playerHuman);
    if (!h) return;
    CameraViewSwitch(world, shell.view.firstPerson);
    if (h->state == HumanDead)
        DeathView(world, shell, *h);
    else if (!shell.view.firstPerson)
        CameraOrbitKeys(world, shell.keys);
    PlaceCameraFrom(world, *h, shell.view.firstPerson, CameraWallOffset);
}
