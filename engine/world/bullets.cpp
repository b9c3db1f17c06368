// Bullets: the table, the step-by-step flight with its hits on humans,
// articles and blocks, and the bullet models.
//
// The random draws of one frame of a bullet come in this order: the noise
// before it moves; then per hit the effects, the blood mark, the damage; per
// wall step the effects and the sound's choice. Several numbers inside one
// effect are drawn in the order of AddEffect's parameters.
#include "engine/world/bullets.h"

#include <cmath>

#include "data/sound_table.h"
#include "engine/assets/texture_lookup.h"
#include "engine/map/block_collision.h"
#include "engine/shell_state.h"
#include "engine/util/degrees.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/article_damage.h"
#include "engine/world/effects.h"
#include "engine/world/humans.h"
#include "engine/world/noise_events.h"
#include "engine/world/wall_marks.h"
#include "engine/world/world_items.h"
#include "engine/world/world_sound.h"

namespace {

constexpr float StepLength = 0.25f;
constexpr int BulletMesh = 12;
constexpr float BulletScale = 0.1f;
constexpr float ModelHalfTurn = 3.141592f;
constexpr float FlyByDistance = 1.2f;
// A blood mark sits this many steps off the face, on the bullet's side.
constexpr float MarkOffset = 0.04f;
// The bullet's own life after its first frame, in which the shooter's own
// client does not draw it.
constexpr uint8_t FirstDrawnLife = 39;

// One hit zone of a human: where it is, what a hit there costs and shows.
struct HitZone {
    float radius;      // horizontal distance below which the zone is hit
    float low, high;   // height above the feet, low <= h < high
    int damageRandom;  // dealt = R(damageRandom) + floor(damageFactor * damage)
    float damageFactor;
    int8_t aimError;
    float knockBack;
    int8_t volume;
    float noiseRadius;
    float kept;        // damage kept when the bullet passes through
    float bloodDrops;  // drops per point of damage
    float puffGrowth;
    int probeShort, probeLong;  // blood-mark probe in steps, penetration 0 / above 0
    float markSize;             // + 0.006 per point of damage
    int markAlpha;              // + damage / 2
    int16_t markDelay;
};

constexpr HitZone HitZones[3] = {
    // legs
    {0.26f, 0.0f, 1.05f, 6, 0.7f, 8, 0.7f, 65, 4.0f, 0.7f, 0.049f, 0.03f, 6, 8, 0.2f, 135, 150},
    // body
    {0.24f, 1.05f, 1.75f, 8, 1.0f, 10, 0.8f, 70, 5.0f, 0.6f, 0.07f, 0.03f, 7, 10, 0.25f, 140, 160},
    // head
    {0.15f, 1.75f, 2.04f, 16, 2.0f, 15, 0.6f, 75, 6.0f, 0.5f, 0.14f, 0.05f, 8, 12, 0.3f, 145, 170},
};

// floor(factor * value), with the single-precision factor taken exactly.
int Trunc(float factor, int value) {
    return static_cast<int>(static_cast<double>(factor) * value);
}

// A velocity of a * d + (0, lift, 0).
struct Motion {
    float a;
    float lift;
};

class BulletFrame {
  public:
    BulletFrame(World& world, const ShellState& shell, Bullet& b)
        : world_(world), shell_(shell), b_(b), r_(world.random) {}

    void Run();

  private:
    Vector3 Position() const { return Vector3{b_.x, b_.y, b_.z}; }
    void Puff(const Vector3& at, float halfSize, uint8_t darkness, uint8_t alpha, Motion m,
              float growth, int8_t alphaDelta, uint8_t life, uint8_t texture);
    // The first zone of human h the bullet is in, or -1.
    int ZoneOf(const Human& h) const;
    // True when the bullet stopped in the human.
    bool HitHuman(int victim, const HitZone& zone);
    void BloodMark(const HitZone& zone, int damage);
    void HitArticles();
    // False when the bullet stopped in the wall.
    bool WallStep();
    void Graze();
    void PlayImpact(const Vector3& at, int8_t volume);

    World& world_;
    const ShellState& shell_;
    Bullet& b_;
    GameRandom& r_;
    Vector3 d_;
};

void BulletFrame::Puff(const Vector3& at, float halfSize, uint8_t darkness, uint8_t alpha, Motion m,
                       float growth, int8_t alphaDelta, uint8_t life, uint8_t texture) {
    EffectSpec s{};
    s.x = at.x;
    s.y = at.y;
    s.z = at.z;
    s.roll = Degrees(r_.Next() % 360);
    s.halfSize = halfSize;
    s.darkness = darkness;
    s.alpha = alpha;
    s.vx = static_cast<float>(static_cast<double>(m.a) * d_.x);
    s.vy = static_cast<float>(static_cast<double>(m.a) * d_.y + m.lift);
    s.vz = static_cast<float>(static_cast<double>(m.a) * d_.z);
    s.growth = growth;
    s.alphaDelta = alphaDelta;
    s.life = life;
    s.texture = texture;
    AddEffect(world_, s);
}

int BulletFrame::ZoneOf(const Human& h) const {
    const double r = std::hypot(static_cast<double>(b_.x) - h.x, static_cast<double>(b_.z) - h.z);
    const double height = static_cast<double>(b_.y) - h.y;
    for (int z = 0; z < 3; ++z) {
        const HitZone& zone = HitZones[z];
        if (r < zone.radius && height >= zone.low && height < zone.high) return z;
    }
    return -1;
}

void BulletFrame::BloodMark(const HitZone& zone, int damage) {
    const int steps = b_.penetration > 0 ? zone.probeLong : zone.probeShort;
    const Vector3 from = Position();
    const Vector3 to{static_cast<float>(from.x + static_cast<double>(steps) * d_.x),
                     static_cast<float>(from.y + static_cast<double>(steps) * d_.y),
                     static_cast<float>(from.z + static_cast<double>(steps) * d_.z)};
    Vector3 hit;
    const int face = SegmentNearestBlockHit(*world_.blocks, from, to, &hit);
    if (face == -1) return;
    const double back = MarkOffset;
    const float at[3] = {static_cast<float>(hit.x - back * d_.x),
                         static_cast<float>(hit.y - back * d_.y),
                         static_cast<float>(hit.z - back * d_.z)};
    const Vector3& n = world_.blocks->faceNormal[face / BlockFaceCount][face % BlockFaceCount];
    const float normal[3] = {n.x, n.y, n.z};
    const float angle = static_cast<float>(r_.Next() % 360);
    const float size = static_cast<float>(zone.markSize + 0.006f * static_cast<double>(damage));
    const uint8_t alpha = static_cast<uint8_t>(zone.markAlpha + (damage >> 1));
    AddWallMark(world_, shell_, at, nullptr, normal, angle, size, 0.0f, alpha, -1, TexBlood, -1,
                zone.markDelay);
}

bool BulletFrame::HitHuman(int victim, const HitZone& zone) {
    Human& h = world_.humans[victim];
    const bool robot = SpecOf(world_, h).kind == HumanKindRobot;
    const int damage = b_.damage;
    const Vector3 at = Position();

    if (!world_.blood) {
        Puff(at, 0.3f, 20, 120, {-0.12f, 0.01f}, 0.03f, -5, 24, TexSmoke);
    } else {
        Puff(at, 0.15f, 0, 240, {-0.1f, 0.0f}, zone.puffGrowth, -12, 20, TexBlood);
        if (!robot) {
            const int drops = Trunc(zone.bloodDrops, damage);
            for (int k = 0; k < drops; ++k) {
                EffectSpec s{};
                s.x = at.x;
                s.y = at.y;
                s.z = at.z;
                s.roll = Degrees(r_.Next() % 360);
                s.halfSize = static_cast<float>(0.16f + 0.04f * (r_.Next() % 5 - 2));
                s.alpha = 255;
                s.vx = static_cast<float>(0.01f * (r_.Next() % 13 - 6));
                s.vy = static_cast<float>(0.03f + 0.01f * (r_.Next() % 13 - 6));
                s.vz = static_cast<float>(0.01f * (r_.Next() % 13 - 6));
                s.gravity = -0.01f;
                s.growth = 0.01f;
                s.alphaDelta = -5;
                s.life = static_cast<uint8_t>(17 + r_.Next() % 11);
                s.texture = TexBlood;
                AddEffect(world_, s);
            }
        }
    }
    // A strong hit always marks the wall behind; a weak one every other time.
    // Where the mark needs blood, a hit without blood draws nothing for it.
    const bool markable = world_.blood || !world_.profile.rules.bloodMarkNeedsBlood;
    if (markable && !robot && (damage > 32 || r_.Next() % 2 == 0)) BloodMark(zone, damage);

    const int dealt = r_.Next() % zone.damageRandom + Trunc(zone.damageFactor, damage);
    const int16_t hpBefore = h.hp;
    h.hp = static_cast<int16_t>(h.hp - dealt);
    world_.hooks->BulletHitHuman(b_, victim, static_cast<int>(&zone - HitZones), hpBefore);
    h.aimError = zone.aimError;
    h.vx = static_cast<float>(static_cast<double>(zone.knockBack) * d_.x);
    h.vz = static_cast<float>(static_cast<double>(zone.knockBack) * d_.z);
    PlayWorldSound(world_, shell_, at.x, at.y, at.z, SoundHit2, zone.volume);
    AddNoiseEvent(world_, at.x, at.y, at.z, zone.noiseRadius, NoiseTagNoSide);

    SetHitDirection(h, b_.yaw + ModelHalfTurn);
    // The shooter may come from a peer; only a human of the table is recorded.
    if (IsHumanSlot(world_, b_.shooter)) h.lastAttacker = b_.shooter;

    if (b_.penetration >= 1 && !robot) {
        b_.damage = static_cast<uint8_t>(Trunc(zone.kept, damage));
        b_.penetration = static_cast<int8_t>(b_.penetration - 1);
        b_.lastHit = static_cast<int8_t>(victim);
        if (world_.blood) Puff(at, 0.08f, 0, 240, {0.6f, 0.0f}, 0.06f, -24, 10, TexBlood);
        world_.hooks->BroadcastHumanHit(at.x, at.y, at.z, static_cast<int16_t>(dealt), b_.shotId,
                                        victim, false);
        return false;
    }
    world_.hooks->BroadcastHumanHit(at.x, at.y, at.z, static_cast<int16_t>(dealt), b_.shotId,
                                    victim, true);
    b_.life = 0;
    return true;
}

void BulletFrame::HitArticles() {
    for (int i = 0; i < world_.profile.articleCount; ++i) {
        const Article& a = world_.articles[i];
        if (a.hp <= 0) continue;
        const ArticleSpec* kind = ArticleSpecOf(world_, a.kind);
        if (kind == nullptr) continue;
        const double reach = kind->sizeCm * static_cast<double>(0.013f);
        if (VectorLength(static_cast<double>(a.x) - b_.x, static_cast<double>(a.y) - b_.y,
                         static_cast<double>(a.z) - b_.z) > reach)
            continue;
        const Vector3 at = Position();
        Puff(at, 0.1f, 10, 160, {-0.12f, 0.01f}, 0.01f, -12, 255, TexSmoke);
        Puff(at, 0.1f, 10, 160, {0.12f, 0.01f}, 0.01f, -12, 255, TexSmoke);
        const WorldRules& rules = world_.profile.rules;
        const bool destroyed = DamageArticle(world_, shell_, i, b_.damage / 4);
        PlayWorldSound(world_, shell_, a.x, a.y, a.z, kind->sound,
                       destroyed ? rules.articleDestroyedVolume : rules.articleHitVolume);
        b_.damage = static_cast<uint8_t>(Trunc(0.7f, b_.damage));
    }
}

void BulletFrame::PlayImpact(const Vector3& at, int8_t volume) {
    const int sound = r_.Next() % 3 == 1 ? SoundHit3 : SoundHit1;
    PlayWorldSound(world_, shell_, at.x, at.y, at.z, sound, volume);
}

bool BulletFrame::WallStep() {
    const Vector3 at = Position();
    Puff(at, 0.15f, 20, 160, {-0.12f, 0.01f}, 0.01f, -8, 20, TexSmoke);
    PlayImpact(at, 80);
    AddNoiseEvent(world_, at.x, at.y, at.z, 3.0f, NoiseTagNoSide);
    if (b_.penetration < 1) {
        b_.life = 0;
        return false;
    }
    b_.damage = static_cast<uint8_t>(Trunc(0.6f, b_.damage));
    b_.penetration = static_cast<int8_t>(b_.penetration - 1);
    Puff(at, 0.15f, 20, 160, {0.25f, 0.01f}, 0.01f, -8, 20, TexSmoke);
    return true;
}

// The frame's path crossed a face but no step ended inside a block: a wall
// thinner than a step, or a corner. The probe reaches back a whole frame's
// path from where the bullet is now.
void BulletFrame::Graze() {
    const double back = b_.speed;
    const Vector3 to = Position();
    const Vector3 from{static_cast<float>(to.x - back * d_.x),
                       static_cast<float>(to.y - back * d_.y),
                       static_cast<float>(to.z - back * d_.z)};
    Vector3 hit;
    if (SegmentNearestBlockHit(*world_.blocks, from, to, &hit) == -1) return;
    Puff(hit, 0.12f, 20, 150, {-0.1f, 0.01f}, 0.01f, -9, 255, TexSmoke);
    Puff(hit, 0.12f, 20, 150, {0.2f, 0.01f}, 0.01f, -9, 255, TexSmoke);
    PlayImpact(hit, 75);
    b_.damage = static_cast<uint8_t>(Trunc(b_.penetration >= 1 ? 0.75f : 0.55f, b_.damage));
}

void BulletFrame::Run() {
    b_.life = static_cast<uint8_t>(b_.life - 1);
    if (r_.Next() % 2 == 1) AddNoiseEvent(world_, b_.x, b_.y, b_.z, 2.0f, NoiseTagNoSide);

    const double cosPitch = std::cos(static_cast<double>(b_.pitch));
    d_ = Vector3{static_cast<float>(StepLength * std::sin(static_cast<double>(b_.yaw)) * cosPitch),
                 static_cast<float>(StepLength * std::sin(static_cast<double>(b_.pitch))),
                 static_cast<float>(StepLength * std::cos(static_cast<double>(b_.yaw)) * cosPitch)};
    const Vector3 start = Position();
    const double s = b_.speed;
    const Vector3 end{static_cast<float>(start.x + s * d_.x),
                      static_cast<float>(start.y + s * d_.y),
                      static_cast<float>(start.z + s * d_.z)};
    // Only a frame whose whole path enters a face tests its steps against the
    // blocks: a bullet that ended the last frame inside a wall and enters no
    // face now leaves it without further cost.
    const bool clear = SegmentHitsBlock(*world_.blocks, start, end) == 0;
    bool inWall = false;
    const bool decides = DecidesAsServer(world_, shell_);
    const Human* viewed = ViewedHuman(world_, shell_);

    for (int step = 0; step < b_.speed; ++step) {
        b_.x += d_.x;
        b_.y += d_.y;
        b_.z += d_.z;
        if (decides) {
            for (int i = 0; i < world_.profile.humanCount; ++i) {
                const Human& h = world_.humans[i];
                if (!IsAliveState(h.state) || h.team == b_.team || i == b_.lastHit) continue;
                const int zone = ZoneOf(h);
                if (zone != -1 && HitHuman(i, HitZones[zone])) break;
            }
        }
        if (b_.life == 0) break;
        HitArticles();
        if (!clear && IsPointInBlock(*world_.blocks, b_.x, b_.y, b_.z)) {
            inWall = true;
            if (!WallStep()) return;
        }
        // Every step of a passing bullet may whizz by the camera.
        const bool focusless = viewed == nullptr && world_.profile.rules.flyByNeedsFocus;
        if (!focusless && (viewed == nullptr || b_.team != viewed->team)) {
            const Camera& c = world_.camera;
            if (VectorLength(static_cast<double>(c.x) - b_.x, static_cast<double>(c.y) - b_.y,
                             static_cast<double>(c.z) - b_.z) < FlyByDistance)
                PlayWorldSound(world_, shell_, b_.x, b_.y, b_.z, SoundHyu, 80);
        }
    }
    if (!clear && !inWall) Graze();
}

}  // namespace

int32_t AddBullet(World& world, float x, float y, float z, float yaw, float pitch, int8_t speed,
                  uint8_t life, uint8_t damage, int8_t penetration, int8_t team) {
    for (int i = 0; i < world.profile.bulletCount; ++i) {
        Bullet& b = world.bullets[i];
        if (b.life != 0) continue;
        b.x = x;
        b.y = y;
        b.z = z;
        b.yaw = yaw;
        b.pitch = pitch;
        b.speed = speed;
        b.life = life;
        b.damage = damage;
        b.penetration = penetration;
        b.team = team;
        b.lastHit = -1;
        b.statsKind = BulletStatsNone;
        return i;
    }
    return -1;
}

void UpdateBullets(World& world, const ShellState& shell) {
    for (int i = 0; i < world.profile.bulletCount; ++i) {
        Bullet& b = world.bullets[i];
        if (b.life == 0) continue;
        BulletFrame(world, shell, b).Run();
    }
}

void DrawBullets(const World& world, int ownHuman, GfxDevice& device, const MeshTable& meshes,
                 const TextureTable& textures) {
    device.SetTexture(TextureInSlot(textures, TexBullet));
    for (int i = 0; i < world.profile.bulletCount; ++i) {
        const Bullet& b = world.bullets[i];
        if (b.life == 0) continue;
        // Without an own human (the server, a replay) there is no own bullet.
        if (ownHuman >= 0 && b.shooter == ownHuman && b.life == FirstDrawnLife) continue;
        DrawMesh(device, meshes, b.x, b.y, b.z, b.pitch, b.yaw + ModelHalfTurn, 0.0f, BulletScale,
                 BulletMesh);
    }
}

int32_t AddShotBullet(World& world, const BulletShot& shot) {
    const int32_t slot = AddBullet(world, shot.x, shot.y, shot.z, shot.yaw, shot.pitch, shot.speed,
                                   shot.life, shot.damage, shot.penetration, shot.team);
    if (slot == -1) return -1;
    world.bullets[slot].shooter = shot.shooter;
    world.bullets[slot].shotId = shot.shotId;
    return slot;
}
