// The numbered sounds: SoundId and the file each start-up sample is loaded
// from.
#pragma once

// Sample numbers of the sound library.
enum SoundId : int {
    SoundBang1 = 0,
    SoundBang2 = 1,
    SoundBang3 = 2,
    SoundBang4 = 3,
    SoundHit1 = 4,
    SoundHit2 = 5,
    SoundHit3 = 6,
    SoundBang = 7,
    SoundHyu = 8,
    SoundKa = 9,
    SoundCan = 10,
    SoundCco = 11,
    SoundDan = 12,
    SoundBang5 = 13,
    // The offline program's add-on sound, loaded with each add-on mission.
    SoundAddon = 14,
};

// Samples 0 to 13 are loaded at start-up.
constexpr int StartupSoundCount = 14;

// File of each start-up sample, by SoundId, relative to the working folder.
extern const char* const SoundFiles[StartupSoundCount];
