// Files a user names, on either platform: a device or a folder is refused at once, the way
// a file that cannot be opened is, with what it is in the reason; a regular file opens and
// reads in counted blocks.
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "lumora/platform/files.h"

using namespace platform;

namespace {

#ifdef _WIN32
constexpr const char* Device = "NUL"; // reads as empty, yet is no file to take a picture from
#else
constexpr const char* Device = "/dev/zero"; // reads for ever
#endif

TEST(UserFiles, ADeviceOrAFolderIsRefusedWithItsKind) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    const struct {
        const char* path;
        FileKind kind;
    } cases[] = {{Device, FileKind::CharacterDevice}, {folder.c_str(), FileKind::Directory}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(FileExists(c.path));
        RawFile file;
        EXPECT_FALSE(RawFileOpen(file, c.path));
        EXPECT_EQ(file.Fd, -1);
        EXPECT_EQ(file.Refused, c.kind);
        EXPECT_NE(RawFileError(file).find("not a regular file"), std::string::npos);
    }
}

TEST(UserFiles, ARegularFileOpensAndReadsInCountedBlocks) {
    const std::string path = (std::filesystem::temp_directory_path() / "user_file.bin").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("0123456789", f);
    std::fclose(f);

    EXPECT_TRUE(FileExists(path.c_str()));
    RawFile file;
    ASSERT_TRUE(RawFileOpen(file, path.c_str())) << RawFileError(file);
    EXPECT_EQ(RawFileSize(file), 10);
    char bytes[8] = {};
    EXPECT_EQ(RawFileRead(file, bytes, 4), 4u);
    EXPECT_EQ(RawFileRead(file, bytes + 4, 4), 4u);
    EXPECT_EQ(RawFileRead(file, bytes, 8), 2u) << "a short count at the end";
    RawFileClose(file);
    EXPECT_EQ(file.Fd, -1);
    std::filesystem::remove(path);
}

TEST(UserFiles, AMissingFileGivesTheSystemsReason) {
    RawFile file;
    EXPECT_FALSE(RawFileOpen(file, "no such folder/no such file.tga"));
    EXPECT_EQ(file.Refused, FileKind::Regular);
    EXPECT_NE(file.Error, 0);
    EXPECT_FALSE(RawFileError(file).empty());
}

} // namespace
