// Whole-file saves: the new bytes replace the old file, and a save that
// cannot finish (a failing write, no room for the temporary file, no folder)
// leaves the old file whole and no temporary file behind.
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/platform/failing_write.h"
#include "tests/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class FileIo : public ::testing::Test {
  protected:
    fs::path dir;
    std::string file;

    void SetUp() override {
        dir = MakeScratchFolder("kestrane_file_io_");
        file = (dir / "save.txt").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Only the saved file is left in the folder.
    void ExpectOnlyTheFile() const {
        int entries = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            EXPECT_EQ(e.path().filename(), "save.txt");
            ++entries;
        }
        EXPECT_EQ(entries, 1);
    }
};

TEST_F(FileIo, SavesReplaceTheOldFileWhole) {
    ASSERT_TRUE(WriteFileAtomically(file.c_str(), std::string("first\n")));
    EXPECT_EQ(Read(file), "first\n");
    const std::string bytes("a\0b\r\n", 5);
    ASSERT_TRUE(WriteFileAtomically(file.c_str(), bytes));
    EXPECT_EQ(Read(file), bytes);
    ASSERT_TRUE(WriteFileAtomically(file.c_str(), nullptr, 0));
    EXPECT_EQ(Read(file), "");
    // A temporary file left by an earlier crash is replaced, not in the way.
    std::ofstream(file + ".tmp") << "stale";
    ASSERT_TRUE(WriteFileAtomically(file.c_str(), std::string("again")));
    EXPECT_EQ(Read(file), "again");
    ExpectOnlyTheFile();
}

TEST_F(FileIo, FailedSavesLeaveTheOldFileWhole) {
    const std::string old = "Score:5\nKill :7\nDeath:2\nK/D  :3.50";
    ASSERT_TRUE(WriteFileAtomically(file.c_str(), old));
    {
        // The disk fills up after 8 bytes of the new file.
        FailingWrites full(8);
        EXPECT_FALSE(WriteFileAtomically(file.c_str(), std::string(4096, 'x')));
    }
    EXPECT_EQ(Read(file), old);
    ExpectOnlyTheFile();

    // No temporary file can be made where a folder stands in its place.
    fs::create_directory(file + ".tmp");
    fs::create_directory(file + ".tmp/inside");
    EXPECT_FALSE(WriteFileAtomically(file.c_str(), std::string("new")));
    EXPECT_EQ(Read(file), old);
    fs::remove_all(file + ".tmp");

    EXPECT_FALSE(
        WriteFileAtomically((dir / "no_such_folder" / "save.txt").c_str(), std::string("new")));
    EXPECT_FALSE(WriteFileAtomically(nullptr, std::string("new")));
    ExpectOnlyTheFile();
}

}  // namespace
