// A folder of its own for one test, under the system's temporary folder, removed with
// everything in it afterwards.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix = "lumora-test-") {
        std::random_device seed;
        std::mt19937 random(seed());
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const auto candidate = base / (prefix + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
        }
        if (path_.empty()) throw std::runtime_error("no scratch folder under " + base.string());
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& Path() const { return path_; }
    // The path as the library's file routines take it.
    std::string String() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

} // namespace test_support
