// The TGA reader's test fixture: files written byte for byte into a scratch folder, loads
// that check nothing is left open or held, and the messages they showed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include "lumora/platform/win32_system.h"
#else
#include <dirent.h>
#endif

#include "lumora/errors.h"
#include "lumora/textures.h"
#include "message_boxes.h"
#include "scratch_dir.h"

namespace tga_test {

using namespace Lumora;
using Bytes = std::vector<uint8_t>;

// A file of the given type, size and depth: the 18-byte header, then data.
inline Bytes Tga(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, const Bytes& data,
                 uint8_t descriptor = 0) {
    Bytes file = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    file.insert(file.end(), {uint8_t(width & 0xFF), uint8_t(width >> 8), uint8_t(height & 0xFF),
                             uint8_t(height >> 8), depth, descriptor});
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

inline Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// How much of the process could hold the file open: on Linux its count of open
// descriptors; on Windows 1 while any handle keeps the file from being opened exclusively.
inline int OpenHolds(const std::string& path) {
#if defined(_WIN32)
    const HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION ? 1 : 0;
#else
    (void)path;
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr)
            ++count;
        closedir(dir);
    }
    return count;
#endif
}

// What the program's error callback was given, and how many boxes had been shown by then.
struct ReportedError {
    ErrorCode code;
    std::string text, caption, reason;
    size_t boxesBefore;
};

inline std::vector<ReportedError>& ReportedErrors() {
    static std::vector<ReportedError> reported;
    return reported;
}

inline void RecordError(ErrorCode code, const char* text, const char* caption, const char* reason) {
    ReportedErrors().push_back(
        {code, text, caption, reason, test_support::RecordedMessageBoxes().size()});
}

// Every load runs with an error callback installed, as a program may have one.
class TgaReader : public testing::Test {
  protected:
    void SetUp() override {
        test_support::RecordedMessageBoxes().clear();
        ReportedErrors().clear();
        SetErrorCallback(RecordError);
    }
    void TearDown() override { SetErrorCallback(nullptr); }

    std::string Write(const Bytes& bytes, const std::string& name = "image.tga") {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    // Loads the file and keeps a copy of the pixels; the buffer goes back at once.
    bool Load(const std::string& path) {
        tex_ = TGATexture{};
        const int before = OpenHolds(path);
        const bool ok = LoadTGA(tex_, path.c_str());
        EXPECT_EQ(OpenHolds(path), before) << "file left open";
        EXPECT_EQ(FTGA.Fd, -1);
        pixels_.clear();
        if (ok) {
            EXPECT_NE(tex_.ImageData, nullptr);
            pixels_.assign(tex_.ImageData,
                           tex_.ImageData + size_t{tex_.Width} * tex_.Height * tex_.BPP / 8);
            std::free(tex_.ImageData);
            tex_.ImageData = nullptr;
        } else {
            EXPECT_EQ(tex_.ImageData, nullptr) << "buffer still held after a refusal";
        }
        return ok;
    }

    test_support::ScratchDir scratch_{"tga_reader_"};
    const std::string dir_ = scratch_.String();
    TGATexture tex_{};
    Bytes pixels_;
};

} // namespace tga_test
