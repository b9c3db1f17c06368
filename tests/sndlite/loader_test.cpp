// Binding the sound library: the real one, a missing file, and libraries that
// lack entry points the program calls or only looks up.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/sound_library.h"

namespace {

// Opens the sound library for both programs and checks which entry points get bound.
// OpenSoundLibrary returns 1 with the table filled, or 0 with it left empty; CloseSoundLibrary
// empties it again. The parameterized test repeats this with libraries that lack some names, to
// separate those a program cannot do without from those that may be null.
const char* const RealLibrary = KESTRANE_RUN_DIR "/libsndlite.so";

// Looks at the handle and a sample of the entries, so a pointer left behind by a failed open or a
// close is noticed.
void ExpectEmpty(const SoundLibrary& library) {
    EXPECT_EQ(library.handle, nullptr);
    EXPECT_EQ(library.DSinit, nullptr);
    EXPECT_EQ(library.DSplay, nullptr);
    EXPECT_EQ(library.DSver, nullptr);
}

TEST(SoundLibraryLoader, BindsTheNamesEachProgramLooksUp) {
    SoundLibrary online;
    ASSERT_EQ(OpenSoundLibrary(online, SoundProgram::Online, RealLibrary), 1);
    EXPECT_NE(online.DSinit, nullptr);
    EXPECT_NE(online.DSend, nullptr);
    EXPECT_NE(online.DSload, nullptr);
    EXPECT_NE(online.DSplay, nullptr);
    EXPECT_NE(online.DSloadL, nullptr);
    EXPECT_NE(online.DSloopOPE, nullptr);
    EXPECT_NE(online.DSver, nullptr);
    // The library does have this name, as the offline program binds it below. Null here means that
    // the online program does not look it up, and the same holds the other way round for DSloadL
    // and DSloopOPE.
    EXPECT_EQ(online.DSrelease, nullptr);
    // Calls through the bound pointer, which shows that it leads to a working function.
    EXPECT_GT(online.DSver(), 0);
    CloseSoundLibrary(online);
    ExpectEmpty(online);

    SoundLibrary offline;
    ASSERT_EQ(OpenSoundLibrary(offline, SoundProgram::Offline, RealLibrary), 1);
    EXPECT_NE(offline.DSrelease, nullptr);
    EXPECT_NE(offline.DSplay, nullptr);
    EXPECT_EQ(offline.DSloadL, nullptr);
    EXPECT_EQ(offline.DSloopOPE, nullptr);
    CloseSoundLibrary(offline);
}

// Both attempts use the same table, so a failed open must also leave it fit for another try.
TEST(SoundLibraryLoader, MissingFileFails) {
    SoundLibrary library;
    EXPECT_EQ(OpenSoundLibrary(library, SoundProgram::Online, "./no_such_libsndlite.so"), 0);
    ExpectEmpty(library);
    // A folder is not a library either.
    EXPECT_EQ(OpenSoundLibrary(library, SoundProgram::Offline, KESTRANE_RUN_DIR), 0);
    ExpectEmpty(library);
}

struct PartialCase {
    const char* name;
    const char* file;
    SoundProgram program;
    int expected;
};

// Lets GoogleTest print a case by its name instead of its raw bytes. It has to be in the same
// namespace as PartialCase to be found.
std::ostream& operator<<(std::ostream& out, const PartialCase& c) {
    return out << c.name;
}

class PartialLibrary : public ::testing::TestWithParam<PartialCase> {};

// A name that is called but missing counts as a missing library; a name only
// looked up may be absent.
TEST_P(PartialLibrary, FailsOnlyWhenACalledNameIsMissing) {
    SoundLibrary library;
    int result = OpenSoundLibrary(library, GetParam().program, GetParam().file);
    EXPECT_EQ(result, GetParam().expected);
    if (result) {
        EXPECT_NE(library.DSplay, nullptr);
        // An open that succeeds can still leave entries null, so these have to be tested before
        // they are called.
        EXPECT_EQ(library.DSver, nullptr);
        EXPECT_EQ(library.DSloadL, nullptr);
        CloseSoundLibrary(library);
    } else {
        ExpectEmpty(library);
    }
}

// The same file appears with result 1 for Online and 0 for Offline, since the names that must be
// there depend on the program. The case names become part of the test names, so they hold only
// letters and must differ.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, PartialLibrary,
    ::testing::Values(
        PartialCase{"OnlineWithoutPlay", SNDLITE_WITHOUT_PLAY_FILE, SoundProgram::Online, 0},
        PartialCase{"OfflineWithoutPlay", SNDLITE_WITHOUT_PLAY_FILE, SoundProgram::Offline, 0},
        PartialCase{"OnlineWithItsCallsOnly", SNDLITE_ONLINE_CALLS_ONLY_FILE, SoundProgram::Online,
                    1},
        PartialCase{"OfflineWithoutRelease", SNDLITE_ONLINE_CALLS_ONLY_FILE, SoundProgram::Offline,
                    0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
