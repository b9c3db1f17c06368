// The player camera and the free camera.
#include "engine/world/camera.h"

#include <cmath>

#include "engine/map/block_collision.h"
#include "engine/shell_state.h"
#include "engine/util/degrees.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/bound_keys.h"
#include "engine/world/humans.h"

namespace {

// Places world.camera once per frame, either tied to a human or flown freely. The player path
// finds the viewed human, resets the orbit angles if the view changed, adds the orbit keys and
// then turns the angles into a position, in that order. The orbit angles and the last view persist
// in World, and the third-person blend also reads the camera angles left by the frame before. The
// free camera moves the same Camera directly and uses neither the orbit angles nor the blocks.
constexpr float OrbitStep = 0.034906577f;         // 2 degrees a frame
constexpr float ThirdPersonPitch = -0.34906578f;  // the view from behind starts 20 degrees down
constexpr float EyeHeight = 1.9f;
constexpr float QuarterTurn = 1.570796f;

constexpr uint8_t VkNumpad4 = VkNumpad0 + 4;
constexpr uint8_t VkNumpad5 = VkNumpad0 + 5;
constexpr uint8_t VkNumpad6 = VkNumpad0 + 6;
constexpr uint8_t VkNumpad8 = VkNumpad0 + 8;

}  // namespace

void CameraViewSwitch(World& world, int32_t firstPerson) {
    if (firstPerson == world.lastFirstPerson) return;
    world.lastFirstPerson = firstPerson;
    world.cameraOrbitYaw = 0.0f;
    // Only the orbit angles jump here. cam.yaw and cam.pitch keep their values, so a switch to
    // third person swings over through the blend in PlaceCameraFrom.
    world.cameraOrbitPitch = firstPerson ? 0.0f : ThirdPersonPitch;
}

void CameraOrbitKeys(World& world, const KeyboardState& keys) {
    if (keys.Held(VkNumpad4)) world.cameraOrbitYaw += OrbitStep;
    if (keys.Held(VkNumpad6)) world.cameraOrbitYaw -= OrbitStep;
    if (keys.Held(VkNumpad8)) world.cameraOrbitPitch -= OrbitStep;
    if (keys.Held(VkNumpad5)) world.cameraOrbitPitch += OrbitStep;
}

void PlaceCameraFrom(World& world, const Human& h, int32_t firstPerson, float wallOffset) {
    Camera& cam = world.camera;
    Vector3 v;
    if (firstPerson) {
        cam.yaw = world.cameraOrbitYaw + h.yaw;
        cam.pitch = world.cameraOrbitPitch + h.pitch;
        v = Vector3{0.0f, 0.0f, 0.01f};
    } else {
        // A plain blend of the angle values, which are not wrapped.
        const double yaw = static_cast<double>(world.cameraOrbitYaw) + h.yaw;
        const double pitch = static_cast<double>(world.cameraOrbitPitch) + h.pitch;
        // Keeps 0.8 of the old angle and adds 0.2 of the wanted one: from 0 towards a steady 1.0
        // the frames give 0.2, 0.36, 0.488.
        cam.yaw = static_cast<float>(cam.yaw * static_cast<double>(0.8f) + yaw * 0.2f);
        cam.pitch = static_cast<float>(cam.pitch * static_cast<double>(0.8f) + pitch * 0.2f);
        v = Vector3{0.0f, 0.3f, -1.4f};
    }
    RotateVector(v, 0.0f, cam.pitch, cam.yaw);

    const Vector3 eye{h.x, h.y + EyeHeight, h.z};
    const Vector3 target{eye.x + v.x, eye.y + v.y, eye.z + v.z};
    Vector3 hit;
    // The segment starts at the eye, so the nearest hit is the first block on the way to the
    // camera; a negative face means the way is clear. world.blocks must be set.
    const int face = SegmentNearestBlockHit(*world.blocks, eye, target, &hit);
    Vector3 at = target;
    if (face >= 0) {
        at = hit;
        if (wallOffset != 0.0f) {
            // The face number runs through all blocks: the quotient is the block, the remainder
            // its face. With six faces a block, 13 would be face 1 of block 2.
            const Vector3& n =
                world.blocks->faceNormal[face / BlockFaceCount][face % BlockFaceCount];
            at.x = static_cast<float>(at.x + n.x * static_cast<double>(wallOffset));
            at.y = static_cast<float>(at.y + n.y * static_cast<double>(wallOffset));
            at.z = static_cast<float>(at.z + n.z * static_cast<double>(wallOffset));
        }
    }
    cam.x = at.x;
    cam.y = at.y;
    cam.z = at.z;
}

void UpdatePlayerCamera(World& world, const ShellState& shell) {
    const Human* h = ViewedHuman(world, shell);
    if (!h) return;
    const int32_t firstPerson = shell.view.firstPerson;
    CameraViewSwitch(world, firstPerson);
    // Comes after the switch, so that a key held in that frame adds to the reset angles instead of
    // being wiped by them.
    if (h->state != HumanDead && !firstPerson) CameraOrbitKeys(world, shell.keys);
    PlaceCameraFrom(world, *h, firstPerson, 0.0f);
}

void UpdateFreeCamera(World& world, const ShellState& shell, const ConfigData& config) {
    Camera& cam = world.camera;
    const double factor = shell.mouseFactor;
    cam.yaw = static_cast<float>(cam.yaw - world.mouseDx * factor * DegreeFactor);
    cam.pitch = static_cast<float>(cam.pitch + world.mouseDy * factor * DegreeFactor);

    const double f = BoundKeyHeld(shell.keys, config, KeyFire) ? 2.0 : 1.0;
    // The direction has length 1, so speed is the distance per frame: level at yaw 0, forward adds
    // 0.16 to z, or 0.32 with the fire key.
    auto fly = [&](double speed) {
        const double yaw = cam.yaw, pitch = cam.pitch;
        cam.x = static_cast<float>(cam.x + f * std::sin(yaw) * std::cos(pitch) * speed);
        cam.z = static_cast<float>(cam.z + f * std::cos(yaw) * std::cos(pitch) * speed);
        cam.y = static_cast<float>(cam.y + f * std::sin(pitch) * speed);
    };
    // Pitch is left out, so a strafe keeps the camera's height.
    auto strafe = [&](double turn) {
        const double yaw = static_cast<double>(cam.yaw) + turn;
        cam.x = static_cast<float>(cam.x + f * std::sin(yaw) * 0.12f);
        cam.z = static_cast<float>(cam.z + f * std::cos(yaw) * 0.12f);
    };
    if (BoundKeyHeld(shell.keys, config, KeyForward)) fly(0.16f);
    if (BoundKeyHeld(shell.keys, config, KeyBack)) fly(-0.1f);
    if (BoundKeyHeld(shell.keys, config, KeyStrafeLeft)) strafe(-QuarterTurn);
    if (BoundKeyHeld(shell.keys, config, KeyStrafeRight)) strafe(QuarterTurn);
}
