// The sound library on SDL2 audio and SDL2_mixer: 64 sample slots, 32 voices
// mixed into one 44.1 kHz 16-bit stereo device.
#include "sndlite/sndlite.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int DeviceFrequency = 44100;
constexpr int DeviceChannels = 2;
constexpr int DeviceBufferFrames = 1024;

struct Sample {
    // A sample loaded before the device opened waits here as the file's
    // bytes: the mixer converts to the device's format, which is not known
    // until then.
    std::vector<uint8_t> file;
    Mix_Chunk* chunk = nullptr;
};

struct SoundLibrary {
    bool open = false;
    Sample samples[SNDLITE_SAMPLES];
};

// The entry points carry no context, so the library keeps its one instance.
SoundLibrary library;

bool ValidSlot(int sample) {
    return sample >= 0 && sample < SNDLITE_SAMPLES;
}

// Samples are seconds long; a larger file is refused before it is read.
constexpr off_t MaxSampleFileBytes = off_t{64} << 20;

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    // A folder opens fine on Linux; only a regular file of a sound's size
    // is read.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        info.st_size > MaxSampleFileBytes) {
        std::fclose(file);
        return false;
    }
    bytes.resize(static_cast<size_t>(info.st_size));
    const size_t count = std::fread(bytes.data(), 1, bytes.size(), file);
    // A file that shrank while it was read is taken as far as it goes.
    bytes.resize(count);
    bool ok = !std::ferror(file) && !bytes.empty();
    std::fclose(file);
    return ok;
}

Mix_Chunk* DecodeForDevice(const std::vector<uint8_t>& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return source ? Mix_LoadWAV_RW(source, 1) : nullptr;
}

// Whether the bytes decode as a .wav, for samples loaded before the device.
bool DecodesAsWav(const std::vector<uint8_t>& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return false;
    SDL_AudioSpec entry;
    Uint8* pcm = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &entry, &pcm, &length)) return false;
    SDL_FreeWAV(pcm);
    return true;
}

void EmptySlot(Sample& sample) {
    if (sample.chunk) {
        // Stops the voices that play it before it goes.
        Mix_FreeChunk(sample.chunk);
        sample.chunk = nullptr;
    }
    std::vector<uint8_t>().swap(sample.file);
}

// Only this thread starts voices, so a voice found idle stays idle until it is
// started here, and its volume can be set before it makes a sound.
int TakeVoice() {
    for (int voice = 0; voice < SNDLITE_VOICES; ++voice) {
        if (!Mix_Playing(voice)) return voice;
    }
    int oldest = Mix_GroupOldest(-1);
    if (oldest < 0) oldest = 0;
    Mix_HaltChannel(oldest);
    return oldest;
}

}  // namespace

extern "C" {

int DSinit(void*) {
    if (library.open) return 1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    // No format changes allowed: SDL converts for the hardware, and the mix
    // keeps one known format.
    if (Mix_OpenAudioDevice(DeviceFrequency, AUDIO_S16SYS, DeviceChannels, DeviceBufferFrames,
                            nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    Mix_AllocateChannels(SNDLITE_VOICES);
    library.open = true;
    for (Sample& sample : library.samples) {
        if (sample.file.empty()) continue;
        sample.chunk = DecodeForDevice(sample.file);
        std::vector<uint8_t>().swap(sample.file);
    }
    return 1;
}

int DSend(void) {
    if (library.open) Mix_HaltChannel(-1);
    for (Sample& sample : library.samples)
        EmptySlot(sample);
    if (library.open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        library.open = false;
    }
    return 1;
}

int DSload(const char* path, int sample) {
    if (!ValidSlot(sample)) return 0;
    Sample& slot = library.samples[sample];
    EmptySlot(slot);
    std::vector<uint8_t> bytes;
    if (!path || !ReadWholeFile(path, bytes)) return 0;
    if (library.open) {
        slot.chunk = DecodeForDevice(bytes);
        return slot.chunk ? 1 : 0;
    }
    if (!DecodesAsWav(bytes)) return 0;
    slot.file = std::move(bytes);
    return 1;
}

int DSplay(int sample, int volume, int) {
    if (!library.open || !ValidSlot(sample)) return 0;
    Mix_Chunk* chunk = library.samples[sample].chunk;
    if (!chunk) return 0;
    if (volume < 0) volume = 0;
    if (volume > 100) volume = 100;
    int voice = TakeVoice();
    Mix_Volume(voice, volume * MIX_MAX_VOLUME / 100);
    return Mix_PlayChannel(voice, chunk, 0) >= 0 ? 1 : 0;
}

int DSrelease(int sample) {
    if (!ValidSlot(sample)) return 0;
    EmptySlot(library.samples[sample]);
    return 1;
}

int DSver(void) {
    return 100;
}

int DSloadL(const char*, int) {
    return 0;
}

int DSloopOPE(int, int) {
    return 0;
}

}  // extern "C"
