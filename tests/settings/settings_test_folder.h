// A private working folder per test and whole-file helpers for config.dat.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tests/scratch_folder.h"

// Gives each test an empty folder with a path for config.dat in it, and reads or writes that file
// as raw bytes. SetUp makes the folder and TearDown removes it with its contents. Reading a
// missing file gives an empty vector, not an error.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class SettingsFolderTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::string configPath;

    void SetUp() override {
        dir = MakeScratchFolder("kestrane_settings_");
        configPath = (dir / "config.dat").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Copies a fixture of this folder in as config.dat.
    void UseFixture(const char* name) {
        // Throws if config.dat already exists, so call it before anything has written the file.
        std::filesystem::copy_file(std::filesystem::path(KESTRANE_TEST_DIR) / name, configPath);
    }
};
