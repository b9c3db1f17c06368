// Adding effects.
#include "engine/effects.h"

#include "engine/world.h"

// Starts an effect by copying its spec into the first world slot whose life is 0; updating,
// sorting and drawing do nothing.
void AddEffect(World& world, const EffectSpec& s) {
    // When all effectCount slots are taken, the new effect is dropped silently.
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
        // A nonzero life claims the slot; a spec with life 0 leaves it free for the next call.
        e.life = s.life;
        e.texture = s.texture;
        return;
    }
}

// (Being filled in.)
void UpdateEffects(World&) {}
void SortEffectsByDepth(World&) {}
void DrawEffects(World&, GfxDevice&, const TextureTable&) {}
