// The games' sound on a fake library table: positional volumes by distance,
// the start-up and shut-down rules of ConfigData.sound, and the library taken
// from the working folder.
#include "engine/assets/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// What the fake library was asked to do.
struct Calls {
    // Every call in order, by short name, so that tests can check sequences and also that nothing
    // at all was called.
    std::vector<std::string> log;
    // What the fake DSinit answers. Tests change it before StartSound to imitate a failing or odd
    // start.
    int initResult = 1;
    void* window = nullptr;
    struct Play {
        int sample, volume, flags;
    };
    std::vector<Play> plays;
    std::vector<std::pair<std::string, int>> loads;
};
// The lambdas below capture nothing, so they can reach their record only through a global. It
// outlives each test and has to be reset.
Calls calls;

// Binds four entries that record their arguments and report success, except that DSinit answers
// with calls.initResult. The handle is not set, as no real library is behind the table.
SoundLibrary FakeLibrary() {
    SoundLibrary library;
    library.DSinit = [](void* window) {
        calls.log.push_back("init");
        calls.window = window;
        return calls.initResult;
    };
    library.DSend = [] {
        calls.log.push_back("end");
        return 1;
    };
    library.DSload = [](const char* path, int sample) {
        calls.log.push_back("load");
        calls.loads.emplace_back(path, sample);
        return 1;
    };
    library.DSplay = [](int sample, int volume, int flags) {
        calls.log.push_back("play");
        calls.plays.push_back({sample, volume, flags});
        return 1;
    };
    return library;
}

class SoundTest : public ::testing::Test {
  protected:
    SoundLibrary library = FakeLibrary();
    ConfigData config;
    void SetUp() override {
        // Clears what the previous test recorded and puts initResult back to 1.
        calls = Calls{};
        config.sound = 1;
    }
};

struct DistanceCase {
    float dx, dy, dz;
    int volume;
    int expected;  // or Silent
};

// Marks "not played at all". It cannot be 0 or -1, because a sound may be played at volume 0 and
// negative volumes pass through.
constexpr int Silent = std::numeric_limits<int>::min();

// GoogleTest prints the parameter of a failing case with this operator, so the case is readable
// instead of a dump of bytes.
std::ostream& operator<<(std::ostream& out, const DistanceCase& c) {
    out << "(" << c.dx << ", " << c.dy << ", " << c.dz << ") at " << c.volume << " -> ";
    if (c.expected == Silent) return out << "silent";
    return out << c.expected;
}

class PositionalVolumeTest : public ::testing::TestWithParam<DistanceCase> {};

// With d = 3 x distance, the volume is (100 - d) x volume x 0.01, cut to a whole number, and above
// d = 100 there is no value. For distance 5 and volume -100 that is 85 x -100 x 0.01 = -85.
TEST_P(PositionalVolumeTest, FadesLinearlyToSilenceAt33Units) {
    const DistanceCase& c = GetParam();
    std::optional<int> played = PositionalVolume(c.dx, c.dy, c.dz, c.volume);
    if (c.expected == Silent) {
        EXPECT_FALSE(played.has_value());
    } else {
        // Must be an ASSERT: reading an empty optional on the next line would be undefined.
        ASSERT_TRUE(played.has_value());
        EXPECT_EQ(*played, c.expected);
    }
}

// An infinite distance has to be rejected by the range check, before any conversion to int, which
// would be undefined for it.
constexpr float Infinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Distances, PositionalVolumeTest,
    ::testing::Values(DistanceCase{0, 0, 0, 80, 80},            // at the camera: as given
                      DistanceCase{10, 0, 0, 80, 56},           // (100 - 30) x 80 x 0.01
                      DistanceCase{0, -6, 8, 80, 56},           // the same 10 units, any direction
                      DistanceCase{0, 0, 20, 50, 20},           // (100 - 60) x 50 x 0.01
                      DistanceCase{1, 0, 0, 100, 97},           // no rounding down of whole results
                      DistanceCase{33.3f, 0, 0, 100, 0},        // d = 99.9: still plays, at 0
                      DistanceCase{33.34f, 0, 0, 100, Silent},  // d = 100.02: silent
                      DistanceCase{33.4f, 0, 0, 80, Silent},
                      DistanceCase{0, 0, 0, -50, -50},  // out-of-range volumes pass through
                      DistanceCase{5, 0, 0, -100, -85}, DistanceCase{0, 0, 0, 127, 127},
                      DistanceCase{1.1f, 0, 0, 100, 96},  // d = 3.3 is not truncated: 96.7
                      DistanceCase{Infinity, 0, 0, 100, Silent}));

TEST_F(SoundTest, PlaySound3DMeasuresFromTheCamera) {
    // The two points differ only in z, by 7 - (-3) = 10 units, so 80 becomes 70 x 80 x 0.01 = 56.
    PlaySound3D(library, config, false, Vector3{5, 1, -3}, 5, 1, 7, SoundHyu, 80);
    ASSERT_EQ(calls.plays.size(), 1u);
    EXPECT_EQ(calls.plays[0].sample, SoundHyu);
    EXPECT_EQ(calls.plays[0].volume, 56);
    EXPECT_EQ(calls.plays[0].flags, 0);

    PlaySound3D(library, config, false, Vector3{5, 1, -3}, 5, 1, 30.4f, SoundHyu, 80);
    // The count is still that of the first call: 3 x 33.4 = 100.2 is past the limit.
    EXPECT_EQ(calls.plays.size(), 1u) << "33.4 units away must be silent";
}

TEST_F(SoundTest, PlaySound3DIsSilentWithSoundOffAndOnTheServer) {
    // The sound setting is still 1 here, so only the server flag can keep this call silent. The
    // second call swaps the two conditions.
    PlaySound3D(library, config, true, Vector3{}, 0, 0, 0, SoundBang, 100);
    config.sound = 0;
    PlaySound3D(library, config, false, Vector3{}, 0, 0, 0, SoundBang, 100);
    EXPECT_TRUE(calls.log.empty());
}

TEST_F(SoundTest, StartSoundLoadsTheStartupSoundsInIdOrderWhenInitWorks) {
    // Only the address matters: the fake stores the pointer and never looks behind it.
    int window = 0;
    StartSound(library, config, &window);
    EXPECT_EQ(calls.window, &window);
    EXPECT_EQ(config.sound, 1);
    // One init and one load per sound, and nothing else; with "init" first, all loads come after
    // it.
    ASSERT_EQ(calls.log.size(), 1u + StartupSoundCount);
    EXPECT_EQ(calls.log[0], "init");
    ASSERT_EQ(calls.loads.size(), static_cast<size_t>(StartupSoundCount));
    // Sounds are played by id, so each file must be loaded under its own index in the list.
    for (int id = 0; id < StartupSoundCount; ++id)
        EXPECT_EQ(calls.loads[id].second, id);
    EXPECT_EQ(calls.loads[SoundBang1].first, "./data/sound/bang1.wav");
    EXPECT_EQ(calls.loads[SoundHyu].first, "./data/sound/hyu.wav");
    EXPECT_EQ(calls.loads[SoundBang5].first, "./data/sound/bang5.wav");
}

// The library's answer replaces the setting; only its low byte counts.
TEST_F(SoundTest, StartSoundKeepsTheLowByteOfInitsAnswer) {
    struct Case {
        int answer;
        uint8_t sound;
    };
    // 0x100 is not zero but its low byte is, so it counts as failure. 2 stays 2 and is not turned
    // into 1.
    for (Case c : {Case{0, 0}, Case{0x100, 0}, Case{0x101, 1}, Case{2, 2}}) {
        SCOPED_TRACE(c.answer);
        calls = Calls{};
        // Has to follow the reset, which would put the answer back to 1.
        calls.initResult = c.answer;
        // The previous round may have left 0 here, and StartSound does not call the library when
        // sound is off.
        config.sound = 1;
        StartSound(library, config, nullptr);
        EXPECT_EQ(config.sound, c.sound);
        EXPECT_EQ(calls.loads.size(), c.sound ? static_cast<size_t>(StartupSoundCount) : 0u);
        // From here on the setting decides whether anything plays.
        PlaySound3D(library, config, false, Vector3{}, 0, 0, 0, SoundKa, 100);
        EXPECT_EQ(calls.plays.size(), c.sound ? 1u : 0u);
    }
}

TEST_F(SoundTest, SoundSwitchedOffNeverStartsOrEndsTheLibrary) {
    config.sound = 0;
    StartSound(library, config, nullptr);
    EndSound(library, config);
    EXPECT_TRUE(calls.log.empty());
    // With sound off, EndSound leaves the table as it is, unlike the case with sound on, where the
    // entries are cleared.
    EXPECT_NE(library.DSplay, nullptr) << "the library stays bound";
}

TEST_F(SoundTest, EndSoundEndsThenForgetsTheLibrary) {
    StartSound(library, config, nullptr);
    // Drops the init and load entries so that the log shows only what EndSound does.
    calls.log.clear();
    EndSound(library, config);
    EXPECT_EQ(calls.log, std::vector<std::string>{"end"});
    EXPECT_EQ(library.DSplay, nullptr);
    // A sound asked for after shut-down finds no library and plays nothing.
    PlaySound3D(library, config, false, Vector3{}, 0, 0, 0, SoundKa, 100);
    EXPECT_TRUE(calls.plays.empty());
}

// LoadSoundLibrary takes the file from the working folder only.
class WorkingFolderTest : public ::testing::Test {
  protected:
    fs::path dir;
    fs::path previous;
    void SetUp() override {
        // Saved before any test changes the working folder, which belongs to the whole process and
        // would affect later tests.
        previous = fs::current_path();
        dir = MakeScratchFolder("kestrane_sound_folder_");
    }
    void TearDown() override {
        // Leaves the scratch folder before it is deleted.
        fs::current_path(previous);
        fs::remove_all(dir);
    }
};

TEST_F(WorkingFolderTest, LoadsTheLibraryFromTheWorkingFolder) {
    fs::current_path(dir);
    SoundLibrary library;
    // The folder is still empty, so the load reports 0 and leaves no handle. After the copy the
    // same call in the same folder succeeds.
    EXPECT_EQ(LoadSoundLibrary(library, SoundProgram::Online), 0);
    EXPECT_EQ(library.handle, nullptr);

    fs::copy_file(fs::path(KESTRANE_RUN_DIR) / "libsndlite.so", dir / "libsndlite.so");
    // An ASSERT, because the lines after it need a loaded library.
    ASSERT_EQ(LoadSoundLibrary(library, SoundProgram::Offline), 1);
    EXPECT_NE(library.DSrelease, nullptr);
    FreeSoundLibrary(library);
    EXPECT_EQ(library.handle, nullptr);
}

// The run folder's generated sounds are the files start-up asks for, and the
// real library decodes every one.
TEST_F(WorkingFolderTest, TheRunFolderHoldsEveryStartupSound) {
    // The sound paths are relative to the run folder, and so is the library file.
    fs::current_path(KESTRANE_RUN_DIR);
    SoundLibrary library;
    ASSERT_EQ(LoadSoundLibrary(library, SoundProgram::Offline), 1);
    for (int id = 0; id < StartupSoundCount; ++id) {
        // No DSinit is called first: decoding a file has to work without it.
        EXPECT_EQ(library.DSload(SoundFiles[id], id), 1) << SoundFiles[id];
    }
    // DSend is code inside the library, so it must run before the library is freed.
    library.DSend();
    FreeSoundLibrary(library);
}

}  // namespace
