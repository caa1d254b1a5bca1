// A program's error handler: a failure it reports itself shows no box and writes nothing,
// while what follows the failure stays as it is (a refused file is still refused, a
// start-up failure still ends the process, with exit code 1).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lumora/errors.h"
#include "lumora/window.h"
#include "lumora/platform/hooks.h"
#include "lumora/platform/win32.h"
#include "message_boxes.h"
#include "tga_reader_fixture.h"

namespace tga_test {
namespace {

using namespace platform;

// What the handler was offered, and how many boxes had been shown by then.
std::vector<ReportedError>& HandledErrors() {
    static std::vector<ReportedError> handled;
    return handled;
}

void RecordHandled(ErrorCode code, const char* text, const char* caption, const char* reason) {
    HandledErrors().push_back(
        {code, text, caption, reason, test_support::RecordedMessageBoxes().size()});
}

bool ReportItself(ErrorCode code, const char* text, const char* caption, const char* reason) {
    RecordHandled(code, text, caption, reason);
    return true;
}

bool LeaveItToTheLibrary(ErrorCode code, const char* text, const char* caption,
                         const char* reason) {
    RecordHandled(code, text, caption, reason);
    return false;
}

class ErrorHandlers : public TgaReader {
  protected:
    void SetUp() override {
        TgaReader::SetUp();
        HandledErrors().clear();
    }
    void TearDown() override {
        SetErrorHandler(nullptr);
        TgaReader::TearDown();
    }
};

TEST_F(ErrorHandlers, TheHandlersAnswerDecidesWhetherTheBoxIsShown) {
    // A raw 2 x 2 file of 24 bits whose pixel data stops one byte short.
    const std::string cutShort = Write(
        {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
    struct Case {
        const char* name;
        ErrorHandler handler;
        size_t boxes;
    };
    const Case cases[] = {
        {"no handler", nullptr, 1},
        {"a handler that leaves the report to the library", LeaveItToTheLibrary, 1},
        {"a handler that reports it itself", ReportItself, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::RecordedMessageBoxes().clear();
        ReportedErrors().clear();
        HandledErrors().clear();
        SetErrorHandler(c.handler);
        EXPECT_FALSE(Load(cutShort)) << "the file is refused whoever reports it";
        EXPECT_EQ(test_support::RecordedMessageBoxes().size(), c.boxes)
            << testing::PrintToString(test_support::RecordedMessageBoxes());
        ASSERT_EQ(ReportedErrors().size(), 1u) << "the callback watches either way";
        EXPECT_EQ(ReportedErrors()[0].code, ErrorCode::TextureImageDataNotRead);
        if (!c.handler) {
            EXPECT_TRUE(HandledErrors().empty());
            continue;
        }
        ASSERT_EQ(HandledErrors().size(), 1u);
        const ReportedError& handled = HandledErrors()[0];
        EXPECT_EQ(handled.code, ErrorCode::TextureImageDataNotRead);
        EXPECT_EQ(handled.text, "Could not read image data");
        EXPECT_EQ(handled.caption, "ERROR");
        EXPECT_EQ(handled.boxesBefore, 0u) << "the handler comes before any box";
    }
}

TEST_F(ErrorHandlers, SettingOneReturnsTheOneItReplaces) {
    EXPECT_EQ(SetErrorHandler(ReportItself), nullptr);
    EXPECT_EQ(SetErrorHandler(LeaveItToTheLibrary), &ReportItself);
    EXPECT_EQ(SetErrorHandler(nullptr), &LeaveItToTheLibrary);
    // The callback is a slot of its own: a program written for it keeps it.
    EXPECT_EQ(SetErrorCallback(nullptr), &RecordError);
}

// In the dying process each box goes to standard error as it is shown, and so does the
// handler's own report.
void ShowBoxesOnStandardError() {
    hooks::SetMessageBoxResponder([](const hooks::MessageBoxCall& call) {
        std::fprintf(stderr, "[box %s|%s]\n", call.caption.c_str(), call.text.c_str());
        return IDOK;
    });
}

bool ReportOnStandardError(ErrorCode code, const char* text, const char* caption, const char*) {
    std::fprintf(stderr, "[handled %d|%s|%s]\n", static_cast<int>(code), caption, text);
    return true;
}

// The regular expressions keep to what GoogleTest's own simple ones take on Windows; \s*
// takes the line end either way.
TEST(ErrorHandlerDeathTest, AStartUpFailureItReportsShowsNoBoxAndStillEndsWithOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ShowBoxesOnStandardError();
            SetErrorHandler(ReportOnStandardError);
            ThrowError("fine");
        },
        testing::ExitedWithCode(1), "^\\[handled 1\\|Error\\|fine\\]\\s*$");
    EXPECT_EXIT(
        {
            ShowBoxesOnStandardError();
            ThrowError("fine");
        },
        testing::ExitedWithCode(1), "^\\[box Error\\|fine\\]\\s*$");
}

} // namespace
} // namespace tga_test
