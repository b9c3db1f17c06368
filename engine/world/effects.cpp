// Adding, ageing, ordering and drawing the effects.
#include "engine/world/effects.h"

#include "engine/assets/texture_lookup.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"

namespace {

// Particles live in a fixed table, world.effects, where a life of 0 marks a free slot, so adding,
// ageing and freeing move no memory. UpdateEffects runs one frame of motion and fading.
// DrawEffects first has SortEffectsByDepth write slot numbers into world.effectOrder, then follows
// that list to its -1, so the effects themselves stay in their slots.
constexpr uint8_t LifeUnlimited = 255;
constexpr float HalfTurn = 3.141592f;

}  // namespace

// A spec with life 0 is copied but leaves the slot free, so the next call overwrites it.
void AddEffect(World& world, const EffectSpec& s) {
    for (int i = 0; i < world.profile.effectCount; ++i) {
        Effect& e = world.effects[i];
        if (e.life != 0) continue;
        e.x = s.x;
        e.y = s.y;
        e.z = s.z;
        e.roll = s.roll;
        e.halfSize = s.halfSize;
        e.darkness = s.darkness;
        e.alpha = s.alpha;
        e.vx = s.vx;
        e.vy = s.vy;
        e.vz = s.vz;
        e.rollSpeed = s.rollSpeed;
        e.gravity = s.gravity;
        e.growth = s.growth;
        e.darknessDelta = s.darknessDelta;
        e.alphaDelta = s.alphaDelta;
        e.life = s.life;
        e.texture = s.texture;
        return;
    }
}

void ClearEffects(World& world) {
    for (Effect& e : world.effects)
        e = Effect{};
}

void UpdateEffects(World& world) {
    for (int i = 0; i < world.profile.effectCount; ++i) {
        Effect& e = world.effects[i];
        if (e.life == 0) continue;
        // A faded effect ends with this step, even one without a time limit.
        if (e.alpha + e.alphaDelta <= 0) e.life = 1;
        // The move uses the old velocity and gravity is added afterwards, so it first shows in the
        // next frame's move.
        e.x += e.vx;
        e.y += e.vy;
        e.z += e.vz;
        e.roll += e.rollSpeed;
        e.vy += e.gravity;
        e.halfSize += e.growth;
        e.darkness = static_cast<uint8_t>(e.darkness + e.darknessDelta);
        e.alpha = static_cast<uint8_t>(e.alpha + e.alphaDelta);
        // A life of 255 is not counted down, so such an effect needs a negative alphaDelta to end.
        // The fade test has by then set life to 1, and this line turns it into 0.
        if (e.life != LifeUnlimited) --e.life;
    }
}

void SortEffectsByDepth(World& world) {
    const int count = world.profile.effectCount;
    const Camera& c = world.camera;
    float depth[MaxEffects];
    for (int i = 0; i < count; ++i) {
        const Effect& e = world.effects[i];
        if (e.life == 0) {
            // -1 stands for free slots here and for slots already listed further down, so both
            // lose against anything in view.
            depth[i] = -1.0f;
            continue;
        }
        Vector3 v{e.x - c.x, e.y - c.y, e.z - c.z};
        // After the turn, v.z is the distance along the view direction, not the straight-line
        // distance.
        RotateVectorInverse(v, -c.yaw, -c.pitch, -c.roll);
        depth[i] = v.z;
    }
    // A selection sort, farthest first; of equal depths the lower slot comes
    // first. Effects behind the camera end the list.
    for (int k = 0; k < count; ++k) {
        int best = 0;
        for (int i = 1; i < count; ++i)
            if (depth[i] > depth[best]) best = i;
        if (depth[best] < 0.0f) {
            world.effectOrder[k] = -1;
            return;
        }
        world.effectOrder[k] = best;
        depth[best] = -1.0f;
    }
}

void DrawEffects(World& world, GfxDevice& device, const TextureTable& textures) {
    SortEffectsByDepth(world);
    const Camera& c = world.camera;
    // Turns a square in the x-y plane to face the camera.
    const Matrix facing =
        MatrixMultiply(MatrixRotationX(c.pitch + HalfTurn), MatrixRotationY(c.yaw + HalfTurn));
    // No 8-bit texture number equals -1, so the first effect drawn sets its texture.
    int lastTexture = -1;
    for (int k = 0; k < world.profile.effectCount; ++k) {
        const int slot = world.effectOrder[k];
        if (slot < 0) break;
        const Effect& e = world.effects[slot];
        // The roll comes first, while the square still lies in its own plane; subtracting the
        // camera's roll keeps it relative to the world.
        const Matrix turned = MatrixMultiply(MatrixRotationZ(e.roll - c.roll + HalfTurn), facing);
        device.SetTransform(TransformWorld,
                            MatrixMultiply(turned, MatrixTranslation(e.x, e.y, e.z)));
        // Darkness 220 gives grey 35; with alpha 150 the colour is 0x96232323.
        const uint32_t g = 255u - e.darkness;
        const uint32_t color = (uint32_t{e.alpha} << 24) | (g << 16) | (g << 8) | g;
        const float s = e.halfSize;
        const BlockVertex quad[4] = {{s, s, 0.0f, color, 1.0f, 0.0f},
                                     {s, -s, 0.0f, color, 1.0f, 1.0f},
                                     {-s, -s, 0.0f, color, 0.0f, 1.0f},
                                     {-s, s, 0.0f, color, 0.0f, 0.0f}};
        if (e.texture != lastTexture) {
            device.SetTexture(TextureInSlot(textures, e.texture));
            lastTexture = e.texture;
        }
        device.DrawFromMemory(PrimitiveTriangleFan, 2, quad, sizeof(BlockVertex));
    }
}
