// Adding, ageing and drawing the wall marks.
#include "engine/world/wall_marks.h"

#include "engine/assets/texture_lookup.h"
#include "engine/shell_state.h"
#include "engine/util/degrees.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"

namespace {

// UpdateWallMarks does not count this value down, so such a mark ends only by fading.
constexpr int16_t LifeUnlimited = -1;
constexpr float QuarterTurn = 1.570796f;

void Store(float out[3], const Vector3& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

}  // namespace

void ClearWallMarks(World& world) {
    for (WallMark& m : world.wallMarks)
        m = WallMark{};
}

void AddWallMark(World& world, const ShellState& shell, const float position[3],
                 const float* velocity, const float normal[3], float angleDegrees, float size,
                 float growth, uint8_t alpha, int8_t alphaDelta, uint8_t texture, int16_t life,
                 int16_t delay) {
    WallMark* m = nullptr;
    for (WallMark& candidate : world.wallMarks) {
        if (candidate.life == 0) {
            m = &candidate;
            break;
        }
    }
    // A full table drops the mark, and the clients hear nothing of it.
    if (m == nullptr) return;
    if (shell.netRole == NetRoleServer) world.hooks->BroadcastWallMark(position, normal);

    m->x = position[0];
    m->y = position[1];
    m->z = position[2];
    m->vx = velocity ? velocity[0] : 0.0f;
    m->vy = velocity ? velocity[1] : 0.0f;
    m->vz = velocity ? velocity[2] : 0.0f;

    const Vector3 n{normal[0], normal[1], normal[2]};
    // In the plane of the face; a floor or ceiling has no horizontal normal
    // to turn, so its square starts along -z.
    Vector3 a = n.x == 0.0f && n.z == 0.0f ? Vector3{0.0f, 0.0f, -n.y} : Vector3{n.z, 0.0f, -n.x};
    // The vector is already perpendicular to the normal: (1, 0, 0) gives (0, 0, -1). For a slanted
    // face it is shorter than 1, and without this the mark would be drawn too small.
    Normalize(a);
    RotateAboutAxis(a, n, Degrees(angleDegrees));
    // A quarter turn from the first axis, so plus and minus both axes give the four corners of a
    // square.
    Vector3 b = a;
    RotateAboutAxis(b, n, QuarterTurn);
    Store(m->axisA, a);
    Store(m->axisB, b);

    m->size = size;
    m->growth = growth;
    m->alpha = alpha;
    m->alphaDelta = alphaDelta;
    m->texture = texture;
    m->life = life;
    m->delay = delay;
}

void UpdateWallMarks(World& world) {
    for (WallMark& m : world.wallMarks) {
        if (m.life == 0) continue;
        // The life runs during the delay too, so a mark whose delay outlasts its life never grows
        // or fades.
        if (m.life != LifeUnlimited) --m.life;
        m.x += m.vx;
        m.y += m.vy;
        m.z += m.vz;
        if (m.delay > 0) {
            --m.delay;
            // The mark has already moved by now; the delay holds back only growth and fading.
            continue;
        }
        m.size += m.growth;
        // The sum is an int, so it is tested before narrowing: alpha 5 with a delta of -10 gives
        // -5 and frees the slot, where a cast would give 251.
        if (m.alpha + m.alphaDelta < 1)
            m.life = 0;
        else
            m.alpha = static_cast<uint8_t>(m.alpha + m.alphaDelta);
    }
}

void DrawWallMarks(const World& world, GfxDevice& device, const TextureTable& textures) {
    device.SetRenderState(StateAlphaTest, 1);
    for (const WallMark& m : world.wallMarks) {
        if (m.life == 0) continue;
        device.SetTransform(TransformWorld, MatrixTranslation(m.x, m.y, m.z));
        const float ax = m.axisA[0] * m.size, ay = m.axisA[1] * m.size, az = m.axisA[2] * m.size;
        const float bx = m.axisB[0] * m.size, by = m.axisB[1] * m.size, bz = m.axisB[2] * m.size;
        // White with the mark's alpha in the top byte: alpha 128 gives 0x80FFFFFF.
        const uint32_t color = (uint32_t{m.alpha} << 24) | 0x00FFFFFFu;
        // The corners go round the square in order, as the two-triangle fan needs. They are
        // relative to the centre, which the world transform puts in place.
        const BlockVertex quad[4] = {{ax, ay, az, color, 0.0f, 0.0f},
                                     {bx, by, bz, color, 0.0f, 1.0f},
                                     {-ax, -ay, -az, color, 1.0f, 1.0f},
                                     {-bx, -by, -bz, color, 1.0f, 0.0f}};
        device.SetTexture(TextureInSlot(textures, m.texture));
        device.DrawFromMemory(PrimitiveTriangleFan, 2, quad, sizeof(BlockVertex));
    }
    // Switched off again so that the state does not carry over into later drawing.
    device.SetRenderState(StateAlphaTest, 0);
}
