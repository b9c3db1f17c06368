// A private working folder per test and whole-file helpers for config.dat.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("kestrane_settings_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        configPath = (dir / "config.dat").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Copies a fixture of this folder in as config.dat.
    void UseFixture(const char* name) {
        std::filesystem::copy_file(std::filesystem::path(KESTRANE_TEST_DIR) / name, configPath);
    }
};
