// Files a user names that are not regular files: a FIFO (reading it would wait for a
// writer for ever), a socket, and a device behind a symbolic link. Every reader refuses
// them at once, the way it treats a file it cannot open.
#include <GL/gl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "gl_test_window.h"
#include "lumora/image_button.h"
#include "lumora/platform/win32.h"
#include "lumora/textures.h"
#include "message_boxes.h"

using namespace Lumora;

namespace {

// A reader that blocks would hang the test; end it instead, so the fault shows.
constexpr unsigned WatchdogSeconds = 20;

enum class Kind { Fifo, Socket, DeviceLink };

struct SpecialFile {
    Kind kind;
    const char* name;   // for the test's name
    const char* reason; // what the TGA reader says about it on standard error
};

void PrintTo(const SpecialFile& file, std::ostream* out) {
    *out << file.name;
}

const SpecialFile kSpecialFiles[] = {
    {Kind::Fifo, "Fifo", "a FIFO, not a regular file"},
    {Kind::Socket, "Socket", "a socket, not a regular file"},
    {Kind::DeviceLink, "DevZeroThroughSymlink", "a character device, not a regular file"},
};

class SpecialFiles : public testing::TestWithParam<SpecialFile> {
  protected:
    void SetUp() override {
        // The default action of SIGALRM ends the process, so a reader stuck on the FIFO fails the
        // run after WatchdogSeconds instead of hanging; TearDown cancels the alarm with alarm(0).
        alarm(WatchdogSeconds);
        // mkdtemp replaces the trailing XXXXXX in place, so each test gets its own fresh directory
        // and the special file never collides with one from another test.
        char tmpl[] = "/tmp/nonregular_files_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // The special file gets an ordinary texture file name, so only its type differs from a
        // real texture.
        path_ = dir_ + "/CloudsParticles4.tga";
        switch (GetParam().kind) {
        case Kind::Fifo:
            // A FIFO with no writer is what would block a plain open or read; the test needs only
            // the node to exist.
            ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0) << std::strerror(errno);
            break;
        case Kind::Socket: {
            socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_GE(socket_, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            // sun_path is a fixed array; the length check must pass before strcpy, or the copy
            // could overrun it.
            ASSERT_LT(path_.size(), sizeof addr.sun_path);
            std::strcpy(addr.sun_path, path_.c_str());
            // bind is what creates the socket file at path_, and listen keeps it live, so a reader
            // sees a real socket there rather than a stale entry.
            ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
            ASSERT_EQ(listen(socket_, 1), 0);
            break;
        }
        case Kind::DeviceLink:
            // The link points at a character device that never reaches end of file, so a reader
            // that follows the link without checking the target's type would read without end.
            ASSERT_EQ(symlink("/dev/zero", path_.c_str()), 0);
            break;
        }
        // The recorded message boxes are shared by all tests, so clearing them here lets each test
        // count only its own.
        test_support::RecordedMessageBoxes().clear();
    }
    void TearDown() override {
        // socket_ stays -1 unless the Socket case opened one, so only that case closes a
        // descriptor.
        if (socket_ >= 0) close(socket_);
        // remove_all removes the FIFO, the socket file and the link itself; it does not follow the
        // link, so /dev/zero is untouched.
        std::filesystem::remove_all(dir_);
        alarm(0);
    }

    std::string dir_;
    std::string path_;
    int socket_ = -1;
};

TEST_P(SpecialFiles, TheTextureIsSkippedSilentlyAsAMissingOne) {
    test_support::GlTestWindow window(64, 64);
    // FileExists already answers false for each kind, so the slot loader treats the file as
    // missing: slot 0 stays empty, no GL texturing is enabled and no box appears.
    EXPECT_FALSE(platform::FileExists(path_.c_str()));
    TextureLoadTGAID(path_.c_str(), 0);
    EXPECT_EQ(TextureTGA2[0].TexID, 0u);
    EXPECT_EQ(TextureTGA2[0].Width, 0u);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "no GL call for a skipped file";
    EXPECT_TRUE(test_support::RecordedMessageBoxes().empty());
}

// Unlike the slot loader, LoadTGA shows the same box as for a file it cannot open and writes
// "path: reason" to standard error; Fd of -1 shows no descriptor is left open.
TEST_P(SpecialFiles, TheTgaReaderCannotOpenItAndSaysWhy) {
    TGATexture texture{};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadTGA(texture, path_.c_str()));
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(test_support::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(test_support::RecordedMessageBoxes()[0].text, "Could not open texture file");
    EXPECT_EQ(test_support::RecordedMessageBoxes()[0].caption, "ERROR");
    EXPECT_EQ(FTGA.Fd, -1);
    EXPECT_EQ(texture.ImageData, nullptr);
    EXPECT_NE(err.find(path_ + ": " + GetParam().reason), std::string::npos) << err;
}

TEST_P(SpecialFiles, NoCursorOrIconIsLoaded) {
    EXPECT_EQ(platform::LoadCursorFromFileA(path_.c_str()), 0u);
}

TEST_P(SpecialFiles, NoBmpPictureIsLoaded) {
    // The palette starts at a value no load would produce, so the check after the failed load
    // shows it was not written.
    platform::HPALETTE pal = 12345;
    EXPECT_EQ(platform::LoadImageA(0, path_.c_str(), platform::IMAGE_BITMAP, 0, 0,
                                   platform::LR_LOADFROMFILE | platform::LR_CREATEDIBSECTION),
              0u);
    EXPECT_EQ(LoadBMPFromFile(path_.c_str(), pal), 0u);
    EXPECT_EQ(pal, 12345u) << "the palette is written only on success";
    EXPECT_EQ(BitmapToRegion(path_.c_str(), 0x00FF00FF, 0), 0u);
}

// Each instance is named after its parameter, e.g.
// UserFiles/SpecialFiles.TheTgaReaderCannotOpenItAndSaysWhy/Fifo.
INSTANTIATE_TEST_SUITE_P(UserFiles, SpecialFiles, testing::ValuesIn(kSpecialFiles),
                         [](const testing::TestParamInfo<SpecialFile>& info) {
                             return std::string(info.param.name);
                         });

// The check on file type must look at what a link points to: a link to a regular file still opens,
// and RawFileSize reports the ten bytes written by fputs.
TEST(UserFiles, ARegularFileStillOpensThroughASymbolicLink) {
    char tmpl[] = "/tmp/nonregular_files_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string file = dir + "/real.tga", link = dir + "/link.tga";
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("0123456789", f);
    std::fclose(f);
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);

    EXPECT_TRUE(platform::FileExists(link.c_str()));
    platform::RawFile raw;
    ASSERT_TRUE(platform::RawFileOpen(raw, link.c_str()));
    EXPECT_EQ(platform::RawFileSize(raw), 10);
    platform::RawFileClose(raw);
    std::filesystem::remove_all(dir);
}

} // namespace
