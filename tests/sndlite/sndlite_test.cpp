// The real libsndlite.so, bound as the games bind it, playing into SDL's disk
// audio driver: the output file holds what was mixed, frame by frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound_library.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const RealLibrary = KESTRANE_RUN_DIR "/libsndlite.so";
constexpr int Rate = 44100;  // the library's device: 44.1 kHz 16-bit stereo
constexpr int FrameBytes = 4;
constexpr int Level = 10000;

struct Frame {
    int16_t left;
    int16_t right;
};

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A 16-bit PCM .wav holding `frames` frames of one constant level.
void WriteConstantWav(const fs::path& path, int rate, int channels, int frames, int16_t level) {
    uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::vector<uint8_t> out;
    for (char c : std::string("RIFF"))
        out.push_back(static_cast<uint8_t>(c));
    Put32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt "))
        out.push_back(static_cast<uint8_t>(c));
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint32_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate * channels * 2));
    Put16(out, static_cast<uint32_t>(channels * 2));
    Put16(out, 16);
    for (char c : std::string("data"))
        out.push_back(static_cast<uint8_t>(c));
    Put32(out, dataBytes);
    for (int i = 0; i < frames * channels; ++i)
        Put16(out, static_cast<uint16_t>(level));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// What the device wrote: the mix as it left the library.
class Recording {
  public:
    explicit Recording(std::vector<Frame> frames) : frames_(std::move(frames)) {}

    size_t size() const { return frames_.size(); }
    // The first frame that is not silence, or size().
    size_t FirstSound(size_t from = 0) const {
        while (from < frames_.size() && frames_[from].left == 0 && frames_[from].right == 0) {
            ++from;
        }
        return from;
    }
    // Frames from `from` on whose both channels lie within `tolerance` of `level`.
    size_t RunAt(size_t from, int level, int tolerance) const {
        size_t end = from;
        while (end < frames_.size() && std::abs(frames_[end].left - level) <= tolerance &&
               std::abs(frames_[end].right - level) <= tolerance) {
            ++end;
        }
        return end - from;
    }
    int Loudest() const {
        int loudest = 0;
        for (const Frame& f : frames_)
            loudest = std::max({loudest, std::abs(f.left), std::abs(f.right)});
        return loudest;
    }

  private:
    std::vector<Frame> frames_;
};

class SndliteDiskTest : public ::testing::Test {
  protected:
    fs::path dir;
    fs::path output;
    SoundLibrary library;

    void SetUp() override {
        dir = MakeScratchFolder("kestrane_sndlite_");
        output = dir / "mix.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        ASSERT_EQ(OpenSoundLibrary(library, SoundProgram::Offline, RealLibrary), 1);
    }

    void TearDown() override {
        if (library.DSend) library.DSend();
        CloseSoundLibrary(library);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_AUDIODRIVER");
        fs::remove_all(dir);
    }

    std::string Wav(const char* name, int seconds_x100, int rate = Rate, int channels = 2) {
        fs::path path = dir / name;
        WriteConstantWav(path, rate, channels, rate * seconds_x100 / 100, Level);
        return path.string();
    }

    size_t WrittenFrames() const {
        std::error_code error;
        auto bytes = fs::file_size(output, error);
        return error ? 0 : static_cast<size_t>(bytes) / FrameBytes;
    }

    // Waits until the device has written `frames` frames past what it has
    // written now. The driver writes at the device's pace; the bound only keeps
    // a broken device from hanging the test.
    void WaitForFrames(size_t frames) {
        size_t target = WrittenFrames() + frames;
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (WrittenFrames() < target && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_GE(WrittenFrames(), target) << "the disk device stopped writing";
    }

    // Closes the device (which flushes the file) and reads the mix.
    Recording Finish() {
        library.DSend();
        std::ifstream in(output, std::ios::binary);
        std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        std::vector<Frame> frames(bytes.size() / FrameBytes);
        for (size_t i = 0; i < frames.size(); ++i) {
            const uint8_t* b = &bytes[i * FrameBytes];
            frames[i].left = static_cast<int16_t>(b[0] | (b[1] << 8));
            frames[i].right = static_cast<int16_t>(b[2] | (b[3] << 8));
        }
        return Recording(std::move(frames));
    }
};

TEST_F(SndliteDiskTest, PlaysTheWholeSampleAsRecordedThenSilence) {
    ASSERT_EQ(library.DSinit(nullptr), 1);
    std::string wav = Wav("tone.wav", 25);
    ASSERT_EQ(library.DSload(wav.c_str(), 3), 1);
    ASSERT_EQ(library.DSplay(3, 100, 0), 1);
    WaitForFrames(Rate / 2);
    Recording mix = Finish();

    size_t start = mix.FirstSound();
    ASSERT_LT(start, mix.size()) << "nothing was played";
    EXPECT_EQ(mix.RunAt(start, Level, 0), static_cast<size_t>(Rate / 4));
    EXPECT_EQ(mix.FirstSound(start + Rate / 4), mix.size());
}

struct VolumeCase {
    int volume;
    int level;  // expected output level, 0 = silence
};

std::ostream& operator<<(std::ostream& out, const VolumeCase& c) {
    return out << "volume " << c.volume << " -> level " << c.level;
}

class SndliteVolumeTest : public SndliteDiskTest,
                          public ::testing::WithParamInterface<VolumeCase> {};

// Linear gain, clamped to 0-100. The mixer steps gain in 1/128ths, hence the
// tolerance of one step.
TEST_P(SndliteVolumeTest, PlaysAtTheClampedVolume) {
    ASSERT_EQ(library.DSinit(nullptr), 1);
    std::string wav = Wav("tone.wav", 10);
    ASSERT_EQ(library.DSload(wav.c_str(), 0), 1);
    EXPECT_EQ(library.DSplay(0, GetParam().volume, 0), 1);
    WaitForFrames(Rate / 4);
    Recording mix = Finish();

    if (GetParam().level == 0) {
        EXPECT_EQ(mix.Loudest(), 0);
        return;
    }
    size_t start = mix.FirstSound();
    ASSERT_LT(start, mix.size());
    EXPECT_EQ(mix.RunAt(start, GetParam().level, Level / 128), static_cast<size_t>(Rate / 10));
}

INSTANTIATE_TEST_SUITE_P(Volumes, SndliteVolumeTest,
                         ::testing::Values(VolumeCase{100, Level}, VolumeCase{50, Level / 2},
                                           VolumeCase{10, Level / 10}, VolumeCase{150, Level},
                                           VolumeCase{0, 0}, VolumeCase{-20, 0}),
                         [](const auto& param_info) {
                             int v = param_info.param.volume;
                             return (v < 0 ? "VolumeMinus" : "Volume") +
                                    std::to_string(std::abs(v));
                         });

TEST_F(SndliteDiskTest, OverlappingCopiesOfOneSampleMix) {
    ASSERT_EQ(library.DSinit(nullptr), 1);
    std::string wav = Wav("tone.wav", 25);
    ASSERT_EQ(library.DSload(wav.c_str(), 1), 1);
    ASSERT_EQ(library.DSplay(1, 50, 0), 1);
    ASSERT_EQ(library.DSplay(1, 50, 0), 1);
    WaitForFrames(Rate / 2);
    Recording mix = Finish();

    // The second copy starts a little after the first, so the mix holds one
    // copy, then both, then the rest of the second.
    size_t start = mix.FirstSound();
    size_t lead = mix.RunAt(start, Level / 2, 1);
    ASSERT_LT(lead, static_cast<size_t>(Rate / 4)) << "the copies did not overlap";
    size_t both = mix.RunAt(start + lead, Level, 1);
    EXPECT_EQ(both, Rate / 4 - lead);
    EXPECT_EQ(mix.RunAt(start + lead + both, Level / 2, 1), lead);
    EXPECT_EQ(mix.FirstSound(start + lead + both + lead), mix.size());
}

TEST_F(SndliteDiskTest, ReleaseStopsPlaybackAndEmptiesTheSlot) {
    ASSERT_EQ(library.DSinit(nullptr), 1);
    std::string wav = Wav("long.wav", 500);
    ASSERT_EQ(library.DSload(wav.c_str(), 2), 1);
    ASSERT_EQ(library.DSplay(2, 100, 0), 1);
    WaitForFrames(Rate / 5);
    ASSERT_EQ(library.DSrelease(2), 1);
    EXPECT_EQ(library.DSplay(2, 100, 0), 0);
    WaitForFrames(Rate / 2);
    Recording mix = Finish();

    size_t start = mix.FirstSound();
    size_t run = mix.RunAt(start, Level, 0);
    EXPECT_GT(run, 0u);
    EXPECT_LT(run, static_cast<size_t>(4 * Rate)) << "the release did not cut the 5 s sample";
    EXPECT_EQ(mix.FirstSound(start + run), mix.size()) << "sound after the release";
    EXPECT_GE(mix.size() - (start + run), static_cast<size_t>(Rate / 3));
}

// The offline add-on loader releases and loads a sample whether or not the
// device was ever opened.
TEST_F(SndliteDiskTest, LoadsAndReleasesBeforeInit) {
    std::string tone = Wav("tone.wav", 10);
    // 22.05 kHz mono, as the game's own files: converted when the device opens.
    std::string mono = Wav("mono.wav", 10, Rate / 2, 1);
    EXPECT_EQ(library.DSplay(0, 100, 0), 0);
    EXPECT_EQ(library.DSrelease(14), 1);
    EXPECT_EQ(library.DSload(tone.c_str(), 14), 1);
    EXPECT_EQ(library.DSload(mono.c_str(), 7), 1);
    EXPECT_EQ(library.DSload(tone.c_str(), 9), 1);
    EXPECT_EQ(library.DSrelease(9), 1);
    EXPECT_EQ(library.DSplay(14, 100, 0), 0) << "no device yet";

    ASSERT_EQ(library.DSinit(nullptr), 1);
    EXPECT_EQ(library.DSplay(9, 100, 0), 0) << "released before init";
    ASSERT_EQ(library.DSplay(14, 100, 0), 1);
    WaitForFrames(Rate / 4);
    ASSERT_EQ(library.DSplay(7, 100, 0), 1);
    WaitForFrames(Rate / 4);
    Recording mix = Finish();

    size_t first = mix.FirstSound();
    size_t run = mix.RunAt(first, Level, 0);
    EXPECT_EQ(run, static_cast<size_t>(Rate / 10));
    // The resampled constant rings at its edges; its middle holds the level.
    size_t second = mix.FirstSound(first + run);
    ASSERT_LT(second, mix.size()) << "the converted sample did not play";
    size_t middle = second + Rate / 50;
    EXPECT_GE(mix.RunAt(middle, Level, Level / 100), static_cast<size_t>(Rate / 20));
}

TEST_F(SndliteDiskTest, RefusesBadSlotsAndMalformedFiles) {
    std::string tone = Wav("tone.wav", 5);
    fs::path junk = dir / "junk.wav";
    std::ofstream(junk) << "not a sound";
    // Cut inside the header, and a data chunk that claims more than is there.
    std::ifstream in(tone, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    fs::path cut = dir / "cut.wav";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 30);
    fs::path shortData = dir / "short.wav";
    std::ofstream(shortData, std::ios::binary) << bytes.substr(0, 100);
    // A good sound followed by zeros past the size limit (sparse on disk):
    // refused by its size, before it is read.
    fs::path huge = dir / "huge.wav";
    fs::copy_file(tone, huge);
    fs::resize_file(huge, (std::uintmax_t{64} << 20) + 1);
    fs::path empty = dir / "empty.wav";
    std::ofstream(empty).flush();
    for (int opened = 0; opened < 2; ++opened) {
        SCOPED_TRACE(opened ? "after DSinit" : "before DSinit");
        EXPECT_EQ(library.DSload(tone.c_str(), -1), 0);
        EXPECT_EQ(library.DSload(tone.c_str(), 64), 0);
        EXPECT_EQ(library.DSload(nullptr, 0), 0);
        EXPECT_EQ(library.DSload((dir / "missing.wav").c_str(), 0), 0);
        EXPECT_EQ(library.DSload(dir.c_str(), 0), 0);
        EXPECT_EQ(library.DSload(junk.c_str(), 0), 0);
        EXPECT_EQ(library.DSload(cut.c_str(), 0), 0);
        EXPECT_EQ(library.DSload(huge.c_str(), 0), 0);
        EXPECT_EQ(library.DSload(empty.c_str(), 0), 0);
        // Whatever is there may play; reading past the end must not happen.
        if (library.DSload(shortData.c_str(), 3)) library.DSplay(3, 100, 0);
        EXPECT_EQ(library.DSrelease(-1), 0);
        EXPECT_EQ(library.DSrelease(64), 0);
        EXPECT_EQ(library.DSplay(-1, 100, 0), 0);
        EXPECT_EQ(library.DSplay(64, 100, 0), 0);
        // A failed load leaves the slot empty, not holding the older sample.
        EXPECT_EQ(library.DSload(tone.c_str(), 1 + opened), 1);
        EXPECT_EQ(library.DSload(junk.c_str(), 1 + opened), 0);
        // The second time round, a start while open.
        ASSERT_EQ(library.DSinit(nullptr), 1);
    }
    EXPECT_EQ(library.DSplay(1, 100, 0), 0);
    EXPECT_EQ(library.DSplay(2, 100, 0), 0);
}

TEST_F(SndliteDiskTest, NoDeviceMeansFailureAndLeavesNothingHalfOpen) {
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    EXPECT_EQ(library.DSinit(nullptr), 0);
    std::string tone = Wav("tone.wav", 5);
    EXPECT_EQ(library.DSload(tone.c_str(), 0), 1);
    EXPECT_EQ(library.DSplay(0, 100, 0), 0);
    EXPECT_EQ(library.DSend(), 1);

    // The same process can still start sound once a device is there.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    EXPECT_EQ(library.DSinit(nullptr), 1);
    EXPECT_EQ(library.DSload(tone.c_str(), 0), 1);
    EXPECT_EQ(library.DSplay(0, 100, 0), 1);
}

}  // namespace
