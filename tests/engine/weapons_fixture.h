// A world for the weapon, bullet and grenade tests: the world fixture with
// hooks that record every send and broadcast (and, when asked, relay the sends
// at once through the loopback hooks), a sound library that counts the samples
// played, a device that counts the models drawn, and a few helpers to place
// humans, bullets and articles.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/world/bullets.h"
#include "engine/world/grenades.h"
#include "engine/world/loopback_hooks.h"
#include "platform/sound_library.h"
#include "tests/engine/recording_device.h"
#include "tests/engine/world_fixture.h"

using SentBulletShot = BulletShot;
using SentShotgunShot = ShotgunShot;
using SentThrow = GrenadeThrow;
using SentDrop = WeaponDrop;
struct SentHit {
    float x, y, z;
    int16_t damage;
    uint32_t shotId;
    int32_t victim;
    bool remove;
};
struct SentExplode {
    float x, y, z;
    uint32_t grenadeId;
};

struct RecordingWeaponHooks : WorldHooks {
    // When set, every send is relayed through it too (and the world decides
    // as a server would).
    LoopbackWorldHooks* relay = nullptr;

    std::vector<SentBulletShot> bulletShots;
    std::vector<SentShotgunShot> shotgunShots;
    std::vector<SentThrow> throws;
    std::vector<SentDrop> drops;
    std::vector<std::pair<int32_t, int8_t>> weaponChanges;
    std::vector<SentHit> hits;
    std::vector<SentExplode> explosions;
    std::vector<int32_t> destroyed;
    int wallMarks = 0;

    bool ActsAsServer() const override { return relay != nullptr; }
    void SendWeaponDrop(const WeaponDrop& drop) override {
        drops.push_back(drop);
        if (relay) relay->SendWeaponDrop(drop);
    }
    void SendWeaponChange(int32_t human, int8_t weapon) override {
        weaponChanges.emplace_back(human, weapon);
    }
    void SendBulletShot(const BulletShot& shot) override {
        bulletShots.push_back(shot);
        if (relay) relay->SendBulletShot(shot);
    }
    void SendShotgunShot(const ShotgunShot& shot) override {
        shotgunShots.push_back(shot);
        if (relay) relay->SendShotgunShot(shot);
    }
    void SendGrenadeThrow(const GrenadeThrow& grenade) override {
        throws.push_back(grenade);
        if (relay) relay->SendGrenadeThrow(grenade);
    }
    void BroadcastArticleDestroyed(int32_t article) override { destroyed.push_back(article); }
    void BroadcastWallMark(const float*, const float*) override { ++wallMarks; }
    void BroadcastHumanHit(float x, float y, float z, int16_t damage, uint32_t shotId,
                           int32_t victim, bool remove) override {
        hits.push_back({x, y, z, damage, shotId, victim, remove});
    }
    void BroadcastGrenadeExplode(float x, float y, float z, uint32_t grenadeId) override {
        explosions.push_back({x, y, z, grenadeId});
    }
};

// Counts the world transforms set: one per model drawn, also for an empty
// mesh slot.
struct TransformCounter : RecordingDevice {
    int worldTransforms = 0;
    void SetTransform(TransformKind k, const Matrix& m) override {
        if (k == TransformWorld) ++worldTransforms;
        RecordingDevice::SetTransform(k, m);
    }
};

// The samples the world played, in order (one fake library per process).
inline std::vector<int>& PlayedSamples() {
    static std::vector<int> played;
    return played;
}

inline SoundLibrary CountingSoundLibrary() {
    SoundLibrary library;
    library.DSplay = [](int sample, int, int) {
        PlayedSamples().push_back(sample);
        return 1;
    };
    return library;
}

inline int Played(int sample) {
    int n = 0;
    for (int s : PlayedSamples())
        n += s == sample;
    return n;
}

// Advances a copy of the world's generator: what the next draws will be.
struct DrawPredictor {
    GameRandom random;
    explicit DrawPredictor(const GameRandom& from) : random(from) {}
    int Next() { return random.Next(); }
    void Skip(int n) {
        for (int i = 0; i < n; ++i)
            random.Next();
    }
};

// How many numbers the world's generator has given since `before`.
inline int DrawsSince(const GameRandom& before, const GameRandom& now) {
    GameRandom r = before;
    for (int n = 0; n < 100000; ++n) {
        if (r.state == now.state) return n;
        r.Next();
    }
    return -1;
}

struct WeaponsFixture : WorldFixture {
    RecordingWeaponHooks sent;
    LoopbackWorldHooks loopback{*world};
    SoundLibrary sound = CountingSoundLibrary();

    WeaponsFixture() {
        world->hooks = &sent;
        config.sound = 1;
        world->config = &config;
        world->soundLibrary = &sound;
        PlayedSamples().clear();
    }

    // Sends come straight back into the world, which decides as a server.
    void Relay() { sent.relay = &loopback; }
    void Server() { shell.netRole = NetRoleServer; }

    int EffectCount() const {
        int n = 0;
        for (int i = 0; i < world->profile.effectCount; ++i)
            n += world->effects[i].life != 0;
        return n;
    }
    int EffectsWithTexture(uint8_t texture) const {
        int n = 0;
        for (int i = 0; i < world->profile.effectCount; ++i)
            n += world->effects[i].life != 0 && world->effects[i].texture == texture;
        return n;
    }

    // Puts `weapon` with those rounds into the slot in hand of human i.
    void Give(int i, int8_t weapon, uint8_t loaded, uint8_t reserve) {
        Human& h = H(i);
        h.weapon[h.slot] = weapon;
        h.loaded[h.slot] = loaded;
        h.reserve[h.slot] = reserve;
    }

    // A bullet along +z (yaw 0) from (x, y, z), level unless pitched.
    int Shoot(float x, float y, float z, int8_t speed, uint8_t damage, int8_t penetration,
              int8_t team, uint8_t life = 40, int32_t shooter = 0, float yaw = 0.0f,
              float pitch = 0.0f) {
        const int slot =
            AddBullet(*world, x, y, z, yaw, pitch, speed, life, damage, penetration, team);
        if (slot >= 0) {
            world->bullets[slot].shooter = shooter;
            world->bullets[slot].shotId = 0x1000u + static_cast<uint32_t>(slot);
        }
        return slot;
    }

    Article& PlaceArticle(int slot, float x, float y, float z, int8_t kind, int8_t hp) {
        Article& a = world->articles[slot];
        a = Article{};
        a.x = x;
        a.y = y;
        a.z = z;
        a.kind = kind;
        a.hp = hp;
        return a;
    }

    void BulletFrame() { UpdateBullets(*world, shell); }
    void GrenadeFrame() { UpdateGrenades(*world, shell); }
};
