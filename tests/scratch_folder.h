// A scratch folder of a test's own, made by mkdtemp under the system's
// temporary folder: no two tests, runs or checkouts on a machine share one.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

// A new empty folder whose name starts with `prefix`; throws when none can be
// made (the test then fails).
inline std::filesystem::path MakeScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder " + pattern);
    return pattern;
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
