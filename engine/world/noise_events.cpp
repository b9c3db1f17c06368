// Recording noises.
#include "engine/world/noise_events.h"

#include "engine/world.h"

void AddNoiseEvent(World& world, float x, float y, float z, float radius, uint8_t tag) {
    for (int i = 0; i < world.profile.noiseEventCount; ++i) {
        NoiseEvent& n = world.noiseEvents[i];
        if (n.tag != 0) continue;
        n.x = x;
        n.y = y;
        n.z = z;
        n.radius = radius;
        // The tag is what occupies the slot; a noise stored with tag 0 would leave it free for the
        // next one.
        n.tag = tag;
        return;
    }
}
