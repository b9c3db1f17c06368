// Grenades: the table, the flight with its bounces, the deciding peer's fuse,
// the explosion, and the grenade models.
#include "engine/world/grenades.h"

#include <cmath>

#include "data/game_tables.h"
#include "data/sound_table.h"
#include "engine/map/block_collision.h"
#include "engine/shell_state.h"
#include "engine/util/degrees.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/article_damage.h"
#include "engine/world/effects.h"
#include "engine/world/humans.h"
#include "engine/world/noise_events.h"
#include "engine/world/world_items.h"
#include "engine/world/world_sound.h"

namespace {

// Flies thrown grenades through the block map and blows them up. A grenade occupies a slot of
// world.grenades from AddGrenade until ExplodeGrenade clears its active byte. UpdateGrenades moves
// and bounces the live ones on every peer, but the fuse runs only where DecidesAsServer holds;
// elsewhere a grenade flies on until ExplodeGrenade is called for it. The explosion adds its
// effects, then strikes humans, then articles, all drawing from world.random, so this order is
// part of the result.
constexpr float ModelHalfTurn = 3.141592f;
// Used to mirror the velocity in Bounce; the constant above turns only the drawn model.
constexpr float HalfTurn = 3.1415927f;
constexpr float RightAngle = 1.570796f;
constexpr float BounceSoundSpeed = 0.4f;
constexpr float Gravity = 0.017f;
constexpr float Drag = 0.98f;
constexpr float BlastRadius = 7.5f;
constexpr float LyingRoll = 1.5707964f;
constexpr int8_t ArticleHitVolume = 92;

// The two points of a human a blast is tested at, from the feet up.
struct BlastPoint {
    float height;
    float damagePerUnit;  // hit points per unit inside the radius
    float knockBack;      // push per unit inside the radius
};
// Each point in reach is charged separately and the losses add up. A blast 4 units from the upper
// point leaves 3.5 inside the radius, which costs 3.5 x 14 = 49 hit points and pushes by 3.5 x
// 0.016 = 0.056.
constexpr BlastPoint BlastPoints[2] = {
    {0.2f, 11.333333f, 0.021333333f},
    {1.8f, 14.0f, 0.016f},
};

// A cloud drawn with three numbers for its offset, one for its roll, one for
// its size and three for its drift, in that order.
struct Cloud {
    int offsetXZ, offsetY;  // the offset is 0.01 x (R(2n + 1) - n)
    int sizeSpread;         // the size is 3.0 + 0.1 x (R(2n + 1) - n)
    uint8_t alpha;
    int driftXZ, driftY;  // the drift is 0.01 x (R(2n + 1) - n), + 0.01 upwards
    float rollSpeed;
    float growth;
    uint8_t life;
};

// A whole number from -n to n: for n = 3, R(7) - 3 gives -3 to 3.
int Centred(GameRandom& r, int n) {
    return r.Next() % (2 * n + 1) - n;
}

float Hundredths(int n) {
    return static_cast<float>(n * static_cast<double>(0.01f));
}

// Takes one draw, for the roll. Life is left at 0, so the caller must set it before AddEffect.
EffectSpec Flat(const Grenade& g, GameRandom& r, float halfSize, uint8_t darkness, uint8_t alpha) {
    EffectSpec s{};
    s.x = g.x;
    s.y = g.y;
    s.z = g.z;
    s.roll = Degrees(r.Next() % 360);
    s.halfSize = halfSize;
    s.darkness = darkness;
    s.alpha = alpha;
    s.texture = TexSmoke;
    return s;
}

// Each draw has its own statement, which fixes the order. With the clouds used below, alpha equals
// life and falls by 1 a frame, so fade and life run out in the same step.
void AddCloud(World& world, const Grenade& g, const Cloud& c) {
    GameRandom& r = world.random;
    EffectSpec s{};
    s.x = g.x + Hundredths(Centred(r, c.offsetXZ));
    s.y = g.y + Hundredths(Centred(r, c.offsetY));
    s.z = g.z + Hundredths(Centred(r, c.offsetXZ));
    s.roll = Degrees(r.Next() % 360);
    s.halfSize = static_cast<float>(3.0f + Centred(r, c.sizeSpread) * static_cast<double>(0.1f));
    s.alpha = c.alpha;
    s.vx = Hundredths(Centred(r, c.driftXZ));
    s.vy = 0.01f + Hundredths(Centred(r, c.driftY));
    s.vz = Hundredths(Centred(r, c.driftXZ));
    s.rollSpeed = c.rollSpeed;
    s.growth = c.growth;
    s.alphaDelta = -1;
    s.life = c.life;
    s.texture = TexSmoke;
    AddEffect(world, s);
}

// The flash, the dark column, the cloud, the two turning clouds and the shock
// ring: 27 random numbers.
void BlastEffects(World& world, const Grenade& g) {
    // The draws add up as one each for flash, column and ring and eight for each of three clouds:
    // 3 + 24 = 27. A change here shifts the rolls drawn for the humans and articles struck
    // afterwards.
    GameRandom& r = world.random;
    EffectSpec flash = Flat(g, r, 2.0f, 0, 160);
    flash.texture = TexMuzzleFlash;
    flash.life = 2;
    AddEffect(world, flash);

    EffectSpec column = Flat(g, r, 1.8f, 220, 150);
    column.vy = 0.01f;
    column.growth = 0.01f;
    column.alphaDelta = -3;
    column.life = 50;
    AddEffect(world, column);

    AddCloud(world, g, Cloud{3, 2, 5, 120, 2, 1, 0.0f, 0.015f, 120});
    AddCloud(world, g, Cloud{6, 5, 10, 100, 3, 2, 0.0174533f, 0.01f, 100});
    AddCloud(world, g, Cloud{6, 5, 10, 100, 3, 2, -0.0174533f, 0.01f, 100});

    EffectSpec ring = Flat(g, r, 3.0f, 0, 60);
    ring.growth = 0.5f;
    ring.alphaDelta = -10;
    // No time limit: alpha 60 falling by 10 ends the ring in its sixth step, by when its half size
    // has grown from 3.0 to 6.0.
    ring.life = 255;
    AddEffect(world, ring);
}

// Tests both blast points and applies hit points, effect, push and hit direction for each one
// reached. It draws one number per point reached, so the count depends on who stands where. It
// does not change the life state, and hp may drop below 0.
void StrikeHuman(World& world, const Grenade& g, Human& h) {
    const Vector3 blast{g.x, g.y, g.z};
    for (const BlastPoint& point : BlastPoints) {
        const Vector3 p{h.x, h.y + point.height, h.z};
        const double distance =
            VectorLength(static_cast<double>(blast.x) - p.x, static_cast<double>(blast.y) - p.y,
                         static_cast<double>(blast.z) - p.z);
        if (!(distance < BlastRadius)) continue;
        // A block between the blast and this point shields this point alone; a low wall can cover
        // the feet and leave the upper point exposed.
        if (SegmentHitsBlock(*world.blocks, blast, p) != 0) continue;
        const double inside = BlastRadius - distance;
        // The loss is cut to a whole number: 0.05 inside the radius at the upper point gives 0.7,
        // so no hit points, yet the push and the hit direction still apply.
        h.hp = static_cast<int16_t>(
            h.hp - static_cast<int>(inside * static_cast<double>(point.damagePerUnit)));

        EffectSpec s{};
        s.x = p.x;
        s.y = p.y;
        s.z = p.z;
        s.roll = Degrees(world.random.Next() % 360);
        // The roll is drawn before this choice, so the blood setting changes the look but not the
        // sequence of random numbers.
        if (world.blood) {
            s.halfSize = 0.2f;
            s.alpha = 240;
            s.growth = 0.08f;
            s.alphaDelta = -20;
            s.texture = TexBlood;
        } else {
            s.halfSize = 0.4f;
            s.alpha = 120;
            s.growth = 0.03f;
            s.alphaDelta = -10;
            s.texture = TexSmoke;
        }
        s.life = 255;
        AddEffect(world, s);

        // This vector points from the body to the blast, which is why the push is subtracted
        // below.
        Vector3 u{blast.x - p.x, blast.y - p.y, blast.z - p.z};
        Normalize(u);
        const double push = inside * static_cast<double>(point.knockBack);
        h.vx = static_cast<float>(h.vx - u.x * push);
        h.vy = static_cast<float>(h.vy - u.y * push);
        h.vz = static_cast<float>(h.vz - u.z * push);

        // The heading from the human to the blast, with x before z because yaw 0 looks along +z.
        // It uses the feet position, so both points give the same direction.
        SetHitDirection(h, static_cast<float>(Atan2Safe(blast.x - h.x, blast.z - h.z)));
        // The thrower may come from a peer; only a human of the table is recorded.
        if (IsHumanSlot(world, g.thrower)) h.lastAttacker = g.thrower;
    }
}

// Unlike a human, an article is tested at a single point, its own position. Articles without hit
// points or with a kind that has no spec are passed over before anything is drawn.
void StrikeArticles(World& world, const ShellState& shell, const Grenade& g) {
    const Vector3 blast{g.x, g.y, g.z};
    for (int i = 0; i < world.profile.articleCount; ++i) {
        const Article& a = world.articles[i];
        const ArticleSpec* kind = ArticleSpecOf(world, a.kind);
        if (a.hp <= 0 || kind == nullptr) continue;
        const Vector3 at{a.x, a.y, a.z};
        const double distance =
            VectorLength(static_cast<double>(blast.x) - at.x, static_cast<double>(blast.y) - at.y,
                         static_cast<double>(blast.z) - at.z);
        if (!(distance < BlastRadius)) continue;
        if (SegmentHitsBlock(*world.blocks, blast, at) != 0) continue;
        EffectSpec s{};
        s.x = at.x;
        s.y = at.y;
        s.z = at.z;
        s.roll = Degrees(world.random.Next() % 360);
        s.halfSize = 0.25f;
        s.darkness = 10;
        s.alpha = 180;
        s.vy = 0.01f;
        s.growth = 0.04f;
        s.alphaDelta = -12;
        s.life = 255;
        s.texture = TexSmoke;
        AddEffect(world, s);
        PlayWorldSound(world, shell, at.x, at.y, at.z, kind->sound, ArticleHitVolume);
        DamageArticle(world, shell, i, ExplosionArticleLoss(distance));
    }
}

// Against a face the grenade stays where it was and its velocity is mirrored
// in the face's plane, keeping 0.7 of its speed when it skims the face and 0.3
// when it meets it head-on.
void Bounce(World& world, const ShellState& shell, Grenade& g, const Vector3& old, int face) {
    Vector3 v{g.vx, g.vy, g.vz};
    // Gravity keeps pressing a settled grenade into the ground, so it goes on bouncing in tiny
    // steps; the speed limit keeps those silent.
    if (VectorLength(v.x, v.y, v.z) > BounceSoundSpeed)
        PlayWorldSound(world, shell, g.x, g.y, g.z, SoundCco, 85);
    g.x = old.x;
    g.y = old.y;
    g.z = old.z;
    // A face number counts through all blocks: the quotient is the block, the remainder the face
    // within it.
    const Vector3& n = world.blocks->faceNormal[face / BlockFaceCount][face % BlockFaceCount];
    // The angle is taken against a unit copy: the velocity keeps its speed.
    Vector3 direction = v;
    Normalize(direction);
    const double theta = AngleBetween(n, direction);
    // Theta is a right angle when skimming and a half turn when head-on, and 0.6366199 is 2 / pi,
    // so the bracket scales to 0..1. At 135 degrees k is 0.7 - 0.5 x 0.4 = 0.5.
    const double k = 0.7f - (theta - RightAngle) * static_cast<double>(0.6366199f) * 0.4f;
    // A half turn about the normal flips the part along the face, and the negative factor then
    // flips everything, so only the part along the normal ends up reversed. On level ground (0.2,
    // -0.3, 0) turns into (-0.2, -0.3, 0) and leaves as k x (0.2, 0.3, 0).
    RotateAboutAxis(v, n, HalfTurn);
    g.vx = static_cast<float>(-k * v.x);
    g.vy = static_cast<float>(-k * v.y);
    g.vz = static_cast<float>(-k * v.z);
}

}  // namespace

// A reused slot still holds the thrower and id of its last grenade until the caller overwrites
// them. Passing active 0 would leave the slot free.
int32_t AddGrenade(World& world, float x, float y, float z, float yaw, float pitch, float speed,
                   uint8_t fuse, uint8_t active) {
    for (int i = 0; i < world.profile.grenadeCount; ++i) {
        Grenade& g = world.grenades[i];
        if (g.active != 0) continue;
        const double cosPitch = std::cos(static_cast<double>(pitch));
        g.x = x;
        g.y = y;
        g.z = z;
        g.vx = static_cast<float>(std::sin(static_cast<double>(yaw)) * cosPitch * speed);
        g.vy = static_cast<float>(std::sin(static_cast<double>(pitch)) * speed);
        g.vz = static_cast<float>(std::cos(static_cast<double>(yaw)) * cosPitch * speed);
        g.drawYaw = yaw + ModelHalfTurn;
        g.fuse = fuse;
        g.active = active;
        g.byPlayer = 0;
        return i;
    }
    return -1;
}

void UpdateGrenades(World& world, const ShellState& shell) {
    const bool decides = DecidesAsServer(world, shell);
    for (int i = 0; i < world.profile.grenadeCount; ++i) {
        Grenade& g = world.grenades[i];
        if (g.active == 0) continue;
        const Vector3 old{g.x, g.y, g.z};
        g.x += g.vx;
        g.y += g.vy;
        g.z += g.vz;
        // The whole path of this frame is tested, not just its end, so a fast grenade cannot skip
        // through a thin block.
        const int face =
            SegmentNearestBlockHit(*world.blocks, old, Vector3{g.x, g.y, g.z}, nullptr);
        if (face != -1) Bounce(world, shell, g, old, face);
        // Gravity and drag act after the bounce, on the mirrored velocity. Together they limit the
        // fall to about 0.83 a frame, where (0.833 + 0.017) x 0.98 gives 0.833 again.
        g.vy -= Gravity;
        g.vx *= Drag;
        g.vy *= Drag;
        g.vz *= Drag;
        if (!decides) continue;
        // A fuse of n goes off in the nth update. The byte wraps, so a fuse of 0 becomes 255 and
        // takes 256 updates.
        g.fuse = static_cast<uint8_t>(g.fuse - 1);
        if (g.fuse != 0) continue;
        world.hooks->BroadcastGrenadeExplode(g.x, g.y, g.z, g.grenadeId);
        ExplodeGrenade(world, shell, i);
    }
}

void ExplodeGrenade(World& world, const ShellState& shell, int32_t slot) {
    // Only the range is checked, not whether the slot is active, so the caller must pass a grenade
    // that is still live.
    if (slot < 0 || slot >= world.profile.grenadeCount) return;
    Grenade& g = world.grenades[slot];
    BlastEffects(world, g);
    for (int i = 0; i < world.profile.humanCount; ++i) {
        Human& h = world.humans[i];
        // Dying humans are still struck and pushed; only free slots and bodies on the ground are
        // left out.
        if (h.state == HumanFree || h.state == HumanDead) continue;
        const int16_t hpBefore = h.hp;
        StrikeHuman(world, g, h);
        // Called for every human not skipped above, also those out of reach; for them hp still
        // equals hpBefore unless the hook's earlier calls changed it.
        world.hooks->BlastHitHuman(g, i, hpBefore);
    }
    StrikeArticles(world, shell, g);
    PlayWorldSound(world, shell, g.x, g.y, g.z, SoundBang, 100);
    AddNoiseEvent(world, g.x, g.y, g.z, 8.0f, NoiseTagNoSide);
    // Freed last, because the strikes and the hook read the position and thrower from this slot.
    g.active = 0;
}

void DrawGrenades(const World& world, GfxDevice& device, const MeshTable& meshes,
                  const TextureTable& textures) {
    // Grenades in flight borrow the mesh, texture and scale of the grenade weapon; a scalePercent
    // of 50 draws it at half size.
    const WeaponSpec& w = world.Tables().weaponSpec[WeaponGrenade];
    const float scale = static_cast<float>(w.scalePercent * static_cast<double>(0.01f));
    for (int i = 0; i < world.profile.grenadeCount; ++i) {
        const Grenade& g = world.grenades[i];
        if (g.active == 0) continue;
        DrawMeshTextured(device, meshes, textures, g.x, g.y, g.z, 0.0f, g.drawYaw, LyingRoll, scale,
                         w.texture, w.mesh);
    }
}

int32_t AddThrownGrenade(World& world, const GrenadeThrow& grenade) {
    const GrenadeThrow& t = grenade;
    const int32_t slot =
        AddGrenade(world, t.x, t.y, t.z, t.yaw, t.pitch, t.speed, t.fuse, t.active);
    // The -1 of a full table has to be caught before it is used as an index.
    if (slot == -1) return -1;
    world.grenades[slot].thrower = t.thrower;
    world.grenades[slot].grenadeId = t.grenadeId;
    return slot;
}
