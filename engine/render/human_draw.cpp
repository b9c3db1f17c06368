// The humans' meshes.
#include "engine/render/human_draw.h"

#include "engine/assets/texture_lookup.h"
#include "engine/shell_state.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/humans.h"

namespace {

// Applies to the body, leg and arm meshes only; the weapon is drawn at its own scalePercent, and
// ShoulderHeight is in world units, not scaled by this.
constexpr float ModelScale = 0.9f;
constexpr float ShoulderHeight = 1.6f;
// Models face -z; the world's yaw 0 looks along +z.
constexpr float HalfTurn = 3.1415927f;

Vector3 Plus(const Human& h, const Vector3& v) {
    return Vector3{h.x + v.x, h.y + v.y, h.z + v.z};
}

// Places the parts from the feet at (h.x, h.y, h.z): body and legs directly, arms and weapon
// through a shoulder point that follows tilt and yaw. With seenFromItsEyes set, only the arms and
// the weapon are drawn.
void DrawHuman(const World& world, const Human& h, bool seenFromItsEyes, GfxDevice& device,
               const MeshTable& meshes, const TextureTable& textures) {
    const HumanSpec& entry = SpecOf(world, h);
    const int skin = world.skinTextureSlot[entry.skin];
    // Without a loaded skin the texture set last stays in use.
    if (skin != -1) device.SetTexture(TextureInSlot(textures, skin));

    const float bodyYaw = h.yaw + HalfTurn;
    if (!seenFromItsEyes) {
        DrawMesh(device, meshes, h.x, h.y - 0.02f, h.z, h.tilt, bodyYaw, 0.0f, ModelScale,
                 entry.bodyMesh);
        // The legs turn by their own yaw, so they can point another way than the body while
        // sharing its tilt.
        DrawMesh(device, meshes, h.x, h.y, h.z, h.tilt, h.legYaw + HalfTurn, 0.0f, ModelScale,
                 LegFrameTable[h.legFrame]);
    }

    const WeaponSpec& weapon = WeaponInHand(world, h);
    const float armPitch = h.armPose + h.tilt + h.pitch;
    Vector3 shoulder{0.0f, ShoulderHeight, 0.0f};
    // The shoulder is turned about the feet, so the arms stay on the body when the human tilts
    // over.
    RotateVector(shoulder, 0.0f, h.tilt, h.yaw);
    const Vector3 arms = Plus(h, shoulder);
    DrawMesh(device, meshes, arms.x, arms.y, arms.z, armPitch, bodyYaw, 0.0f, ModelScale,
             weapon.armsMesh);

    // Empty hands still show arms; only the weapon mesh is left out.
    if (h.weapon[h.slot] == WeaponNone) return;
    Vector3 offset{weapon.modelOffsetX * 0.01f, weapon.modelOffsetY * 0.01f,
                   weapon.modelOffsetZ * 0.01f};
    // The order matters: the offset, given in hundredths (25 is 0.25), first swings about the
    // shoulder with the arms, is then lifted to shoulder height, and last turns about the feet.
    // Lifting it first would swing the weapon about the feet by the arm pitch.
    RotateVector(offset, 0.0f, h.armPose + h.pitch, 0.0f);
    offset.y += ShoulderHeight;
    RotateVector(offset, 0.0f, h.tilt, h.yaw);
    const Vector3 at = Plus(h, offset);
    DrawMeshTextured(device, meshes, textures, at.x, at.y, at.z, armPitch, bodyYaw, 0.0f,
                     weapon.scalePercent * 0.01f, weapon.texture, weapon.mesh);
}

}  // namespace

void DrawHumans(const World& world, const ShellState& shell, GfxDevice& device,
                const MeshTable& meshes, const TextureTable& textures) {
    for (int i = 0; i < world.profile.humanCount; ++i) {
        const Human& h = world.humans[i];
        if (h.state == HumanFree) continue;
        // A dead viewed human counts as seen from its eyes only if the rule
        // firstPersonHidesTheDead is set; otherwise its whole body is drawn even in first person.
        const bool ownEyes = i == shell.view.viewHuman && shell.view.firstPerson == 1 &&
                             (h.state != HumanDead || world.profile.rules.firstPersonHidesTheDead);
        if (ownEyes && shell.view.ownBodyView == 0) continue;
        DrawHuman(world, h, ownEyes, device, meshes, textures);
    }
}
