// The sound library's entry points: what libsndlite.so exports for the games,
// which load it at run time and look each name up. Plain C calling convention,
// integer arguments and results.
#pragma once

#if defined(__GNUC__)
#define SNDLITE_EXPORT __attribute__((visibility("default")))
#else
#define SNDLITE_EXPORT
#endif

// Sample slots 0 to SNDLITE_SAMPLES - 1.
#define SNDLITE_SAMPLES 64
// Voices mixed at once; a new playback when all are busy takes the oldest.
#define SNDLITE_VOICES 32

#ifdef __cplusplus
extern "C" {
#endif

// Opens the audio device. 1 when sound works, 0 when there is no device (the
// game then stays silent). `window` is accepted and unused. Samples loaded
// before this call become playable now. A second call while open returns 1.
SNDLITE_EXPORT int DSinit(void* window);

// Stops every voice, frees every sample and closes the device. 1.
SNDLITE_EXPORT int DSend(void);

// Loads a .wav file (PCM or ADPCM) into `sample`, replacing what the slot
// held. Allowed before DSinit. 1 on success; 0 for a bad slot or a file that
// cannot be read or decoded, and the slot is then empty.
SNDLITE_EXPORT int DSload(const char* path, int sample);

// Starts one new playback of `sample`; earlier playbacks of it go on.
// `volume` is clamped to 0-100 (linear gain, 100 = as recorded); `flags` is
// ignored. 1 when started; 0 when not initialised or the slot is empty.
SNDLITE_EXPORT int DSplay(int sample, int volume, int flags);

// Stops the playbacks of `sample` and empties the slot so that it can be
// loaded again. Allowed before DSinit. 1; 0 for a bad slot.
SNDLITE_EXPORT int DSrelease(int sample);

// Looked up by the games, never called.
SNDLITE_EXPORT int DSver(void);
SNDLITE_EXPORT int DSloadL(const char* path, int sample);
SNDLITE_EXPORT int DSloopOPE(int sample, int operation);

#ifdef __cplusplus
}
#endif
