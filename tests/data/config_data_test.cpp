// config.dat: the default record's bytes, the short, missing and older files.
#include "data/config_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tests/platform/failing_write.h"
#include "tests/scratch_folder.h"

namespace {

// Checks that config.dat keeps its byte layout and that key bindings turn into the right key
// codes. The file tests work in a scratch folder: they write the file with SaveConfigFile or, as
// raw bytes, with WriteAll, then check what LoadConfigFile decodes or ReadAll reads back. A load
// returns 0 for a missing file and 1 for a short or older one. The key table test needs no file.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Opening for output empties an existing file, so an empty vector leaves a zero-length file.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class ConfigFileTest : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override { dir = MakeScratchFolder("kestrane_config_").string(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path() const { return dir + "/config.dat"; }
};

TEST_F(ConfigFileTest, DefaultRecordBytes) {
    // 18 binding indexes, the eight one-byte settings, the name and zero fill.
    const std::vector<uint8_t> expected = {
        0x00, 0x01, 0x02, 0x03, 0x36, 0x32, 0x20, 0x23, 0x10, 0x11, 0x31, 0x26,
        0x14, 0x37, 0x39, 0x17, 0x18, 0x12, 0x19, 0x01, 0x01, 0x01, 0x04, 0x00,
        0x00, 0x00, 'v',  'a',  'v',  'o',  'z',  'u',  'd',  'o',  'd',  'o',
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    ConfigData config;
    SetDefaultConfig(config);
    ASSERT_TRUE(SaveConfigFile(config, Path().c_str()));
    EXPECT_EQ(ReadAll(Path()), expected);
    {
        // A disk that fills after 20 bytes keeps the old record whole.
        FailingWrites full(20);
        // 40 (0x28) appears nowhere in the expected bytes, so a record holding it would fail the
        // comparison below.
        config.mouseSensitivity = 40;
        EXPECT_FALSE(SaveConfigFile(config, Path().c_str()));
    }
    EXPECT_EQ(ReadAll(Path()), expected);

    ConfigData back;
    ASSERT_EQ(LoadConfigFile(back, Path().c_str()), 1);
    std::vector<uint8_t> again(ConfigFileSize);
    EncodeConfig(back, again.data());
    EXPECT_EQ(again, expected);
}

TEST_F(ConfigFileTest, MissingFileIsReported) {
    ConfigData config;
    // A value set beforehand shows that a failed load leaves the record alone.
    config.mouseSensitivity = 33;
    EXPECT_EQ(LoadConfigFile(config, Path().c_str()), 0);
    EXPECT_EQ(config.mouseSensitivity, 33);
}

TEST_F(ConfigFileTest, ShortFileLeavesTheRestZero) {
    WriteAll(Path(), {5, 6, 7});
    ConfigData config;
    // The defaults put 3 in keys[3] and fill the name, so the zeros checked below must come from
    // the load.
    SetDefaultConfig(config);
    ASSERT_EQ(LoadConfigFile(config, Path().c_str()), 1);
    EXPECT_EQ(config.keys[0], 5);
    EXPECT_EQ(config.keys[2], 7);
    EXPECT_EQ(config.keys[3], 0);
    EXPECT_EQ(config.mouseSensitivity, 0);
    EXPECT_STREQ(config.name, "");

    WriteAll(Path(), {});
    ASSERT_EQ(LoadConfigFile(config, Path().c_str()), 1);
    EXPECT_EQ(config.keys[17], 0);  // every binding reads "UP"
}

TEST_F(ConfigFileTest, OlderLayoutIsConverted) {
    // The old layout is 45 bytes, with six settings where the present 47 have eight, so its name
    // starts at byte 24, not 26. Read in the present layout, the name would begin at its third
    // letter.
    std::vector<uint8_t> old(45, 0);
    for (int i = 0; i < 18; ++i)
        old[i] = static_cast<uint8_t>(i + 1);
    const uint8_t settings[6] = {30, 0, 1, 0, 7, 1};
    std::memcpy(old.data() + 18, settings, 6);
    std::memcpy(old.data() + 24, "oldname", 8);
    WriteAll(Path(), old);

    ConfigData config;
    ASSERT_EQ(LoadConfigFile(config, Path().c_str()), 1);
    EXPECT_EQ(config.keys[17], 18);
    EXPECT_EQ(config.mouseSensitivity, 30);
    EXPECT_EQ(config.brightness, 7);
    EXPECT_EQ(config.invertMouse, 1);
    EXPECT_EQ(config.frameSkip, 0);
    EXPECT_EQ(config.crosshairChange, 0);
    EXPECT_STREQ(config.name, "oldname");

    SaveConfigFile(config, Path().c_str());
    EXPECT_EQ(ReadAll(Path()).size(), ConfigFileSize);
}

TEST_F(ConfigFileTest, MalformedUnterminatedNameIsCut) {
    // With no zero byte anywhere, the name must be cut to 20 characters to leave room for its
    // terminator.
    std::vector<uint8_t> bytes(47, 'x');
    WriteAll(Path(), bytes);
    ConfigData config;
    ASSERT_EQ(LoadConfigFile(config, Path().c_str()), 1);
    EXPECT_EQ(std::strlen(config.name), 20u);
}

// A binding holds a row number of the key tables, which BoundKeyCode turns into a key code; 0
// means no key.
TEST(KeyTables, BoundKeyCodes) {
    ConfigData config;
    SetDefaultConfig(config);
    EXPECT_EQ(BoundKeyCode(config, KeyForward), 'W');
    EXPECT_EQ(BoundKeyCode(config, KeyFire), 0x01);
    EXPECT_EQ(BoundKeyCode(config, KeyWeapon1), '1');
    EXPECT_STREQ(KeyNameTable[config.keys[KeyFire]], "MOUSE L");
    EXPECT_STREQ(KeyNameTable[66], "\\");
    EXPECT_EQ(KeyCodeTable[66], 0xDC);
    EXPECT_EQ(KeyCodeTable[74], 0x6E);
    config.keys[KeyJump] = 75;  // outside the table: no key
    EXPECT_EQ(BoundKeyCode(config, KeyJump), 0);
    // The largest row number that one byte of the file can hold.
    config.keys[KeyJump] = 255;
    EXPECT_EQ(BoundKeyCode(config, KeyJump), 0);
}

}  // namespace
