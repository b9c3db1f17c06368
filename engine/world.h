// World: the world tables of one peer — the humans with their slide
// cooldowns, the noise events and effects, the camera, this frame's mouse
// offsets, the per-map skin slots, the world's random generator, and the
// block map and network hooks it works with. Owned by the program's main (or
// a test) and passed by reference; several worlds can live in one process.
#pragma once

#include <cstdint>

#include "data/config_data.h"
#include "data/game_tables.h"
#include "engine/map/block_data.h"
#include "engine/util/game_random.h"
#include "engine/world/bullets.h"
#include "engine/world/camera.h"
#include "engine/world/effects.h"
#include "engine/world/grenades.h"
#include "engine/world/human.h"
#include "engine/world/noise_events.h"
#include "engine/world/wall_marks.h"
#include "engine/world/world_items.h"
#include "engine/world_hooks.h"
#include "engine/world_profile.h"
#include "platform/sound_library.h"

struct World {
    WorldProfile profile = OnlineWorldProfile();

    Human humans[MaxHumans] = {};
    // Frames during which a human can neither jump nor step up; set by a slide
    // down a steep face and counted down only while the human moves. Kept
    // beside the record, and never reset.
    int32_t slideCooldown[MaxHumans] = {};

    // This frame's mouse offsets, written only by the local controls.
    int8_t mouseDx = 0;
    int8_t mouseDy = 0;

    Camera camera;
    // Added to the followed human's angles in third person.
    float cameraOrbitYaw = 0.0f;
    float cameraOrbitPitch = 0.0f;
    // firstPerson as the player camera last saw it.
    int32_t lastFirstPerson = 0;

    NoiseEvent noiseEvents[MaxNoiseEvents] = {};
    Effect effects[MaxEffects] = {};
    // The draw order of the effects, farthest first, ended by -1.
    int32_t effectOrder[MaxEffects] = {};
    WallMark wallMarks[MaxWallMarks] = {};
    WorldWeapon worldWeapons[MaxWorldWeapons] = {};
    Article articles[MaxArticles] = {};
    Bullet bullets[MaxBullets] = {};
    Grenade grenades[MaxGrenades] = {};

    // The sky of the current map (0 none), from its briefing.
    int32_t skyNumber = 0;
    // Blood effects and marks are shown (ConfigData.blood).
    bool blood = true;
    // Where the world's sounds go; null in a silent world.
    const SoundLibrary* soundLibrary = nullptr;
    const ConfigData* config = nullptr;

    // Per skin, the texture slot that holds it for this map; -1 not loaded.
    int8_t skinTextureSlot[SkinCount];
    // The current map's knee and chest probes for human movement.
    bool mapProbeFlag = false;

    GameRandom random;
    // The current map. Set before the first frame of play.
    BlockMap* blocks = nullptr;
    WorldHooks* hooks = &NoWorldHooks();

    World() {
        for (int8_t& s : skinTextureSlot)
            s = -1;
    }

    const GameTables& Tables() const { return *profile.tables; }
};
