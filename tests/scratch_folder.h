// A scratch folder of a test's own, made by mkdtemp under the system's
// temporary folder: no two tests, runs or checkouts on a machine share one.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// A new empty folder whose name starts with `prefix`; throws when none can be
// made (the test then fails).
inline std::filesystem::path MakeScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder " + pattern);
    return pattern;
}

// Writes `bytes` (or `text`) as the whole of the file at `path`.
inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}
inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A scratch folder removed with its contents when it goes out of scope.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix) : path_(MakeScratchFolder(prefix)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A scratch folder for files a test writes by name: `dir`, and `dirText`
// with the closing slash that data rows put after a folder.
struct ScratchFiles {
    ScratchFolder folder;
    const std::filesystem::path& dir = folder.Path();
    std::string dirText = dir.string() + "/";

    explicit ScratchFiles(const std::string& prefix) : folder(prefix) {}
    void Write(const char* name, const std::vector<uint8_t>& bytes) const {
        WriteFile(dir / name, bytes);
    }
    void Write(const char* name, const std::string& text) const { WriteFile(dir / name, text); }
};
