// The start-up sound files.
#include "data/sound_table.h"

// Entries stand in SoundId order, since StartSound loads entry `id` as sample `id`: entry 7,
// bang.wav, is what SoundBang plays.
const char* const SoundFiles[StartupSoundCount] = {
    "./data/sound/bang1.wav", "./data/sound/bang2.wav", "./data/sound/bang3.wav",
    "./data/sound/bang4.wav", "./data/sound/hit1.wav",  "./data/sound/hit2.wav",
    "./data/sound/hit3.wav",  "./data/sound/bang.wav",  "./data/sound/hyu.wav",
    "./data/sound/ka.wav",    "./data/sound/can.wav",   "./data/sound/cco.wav",
    "./data/sound/dan.wav",   "./data/sound/bang5.wav",
};
