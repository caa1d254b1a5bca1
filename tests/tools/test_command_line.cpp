// The tools' shared command-line reader: the same rules for every tool, --help and
// --version everywhere, exit code 2 and one message for whatever it cannot take.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "lumora/version.h"

namespace {

// Three options cover the cases the tests need: "frames" has a short form and takes a value,
// "sheet" has no short form and takes no value (null value name), and "size" has a short form and
// takes a value. "sheet" and "size" share the prefix "s", so "--s" is ambiguous, while "--fr"
// names only "frames".
constexpr command_line::Option Options[] = {
    {"frames", 'f', "N"},
    {"sheet", 0, nullptr},
    {"size", 's', "WxH"},
};

// exit stays empty when the command line was accepted and the tool should go on; the tests expect
// 0 after --help or --version and 2 after an error.
struct Outcome {
    std::optional<int> exit;
    std::string seen; // "name=value;" per option, "@operand;" per operand, in order
    std::string out, err;
};

// words is taken by value, so the char pointers put into argv stay valid for the whole Parse call;
// "tool" is prepended as argv[0]. With the default maxOperands of 1, a second operand is an error.
Outcome Parse(std::vector<std::string> words, int maxOperands = 1) {
    words.insert(words.begin(), "tool");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    Outcome run;
    const command_line::Tool tool{
        "tool", "Usage: tool [options]\n", maxOperands,
        [&](const command_line::Option& o, const char* value) -> std::string {
            if (std::string(o.longName) == "frames" && std::string(value) == "0")
                return "--frames: 1 or more, not 0";
            // value is null for an option without a value, recorded as an empty value, e.g.
            // "sheet=;".
            run.seen += std::string(o.longName) + "=" + (value ? value : "") + ";";
            return "";
        },
        [&](const char* operand) -> std::string {
            run.seen += std::string("@") + operand + ";";
            return "";
        }};
    // Capture starts before Parse and is collected after it, so each Outcome holds only this
    // call's output.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.exit = command_line::Parse(static_cast<int>(argv.size()), argv.data(), tool, Options);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

// Long and short forms, each with a separate or attached value, plus the unique prefix "fr".
TEST(CommandLine, EveryWayOfGivingAValueMeansTheSame) {
    const std::vector<std::vector<std::string>> ways = {
        {"--frames", "10"}, {"--frames=10"}, {"-f", "10"}, {"-f10"}, {"--fr", "10"}, {"--fr=10"},
    };
    for (const auto& way : ways) {
        const Outcome run = Parse(way);
        EXPECT_FALSE(run.exit.has_value()) << way[0] << ": " << run.err;
        EXPECT_EQ(run.seen, "frames=10;") << way[0];
        EXPECT_EQ(run.err, "");
    }
}

TEST(CommandLine, OperandsComeAnywhereAndDoubleDashEndsTheOptions) {
    // The operand comes first but --sheet is still read as an option; callbacks run in
    // command-line order.
    EXPECT_EQ(Parse({"out.png", "--sheet"}).seen, "sheet=;@out.png;");
    EXPECT_EQ(Parse({"-s", "-5x3", "--", "--sheet"}).seen, "size=-5x3;@--sheet;")
        << "a value may start with a dash, and after -- nothing is an option";
}

// The usage text given to Tool is printed unchanged on stdout.
TEST(CommandLine, HelpAndVersionAnswerAndEndTheRun) {
    const Outcome help = Parse({"--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(help.out, "Usage: tool [options]\n");
    EXPECT_EQ(Parse({"-h"}).out, help.out);

    // The unknown option after --version raises no error, so reading stops at --version.
    const Outcome version = Parse({"--frames", "3", "--version", "--no-such-option"});
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, "tool (Lumora) " LUMORA_VERSION_STRING "\n");
    EXPECT_EQ(version.err, "") << "nothing after --version is read";
}

// Every failure has the same shape: exit 2, one stderr line "tool: MESSAGE (see tool --help)", and
// nothing on stdout. A callback's rejection message gets the same framing, and
// "--no-such-option=3" is reported without its value.
TEST(CommandLine, BadCommandLinesExitWithTwoAndOneClearMessage) {
    const struct {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {{"--no-such-option"}, "unknown option --no-such-option"},
        {{"--no-such-option=3"}, "unknown option --no-such-option"},
        {{"-q"}, "unknown option -q"},
        {{"--s", "3x3"}, "ambiguous option --s (--sheet, --size)"},
        {{"--frames"}, "--frames needs a value"},
        {{"-f"}, "--frames needs a value"},
        {{"--sheet=yes"}, "--sheet takes no value"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--frames", "0"}, "--frames: 1 or more, not 0"},
        {{"a.png", "b.png"}, "unexpected argument b.png"},
    };
    for (const auto& c : cases) {
        const Outcome run = Parse(c.words);
        EXPECT_EQ(run.exit, 2) << c.words[0];
        EXPECT_EQ(run.err, std::string("tool: ") + c.message + " (see tool --help)\n");
        EXPECT_EQ(run.out, "");
    }
}

// A second call in the same process must not carry over anything from the first, such as a
// position in argv.
TEST(CommandLine, ParsingTwiceInOneProcessStartsAfresh) {
    EXPECT_EQ(Parse({"-f", "1", "--sheet"}).seen, "frames=1;sheet=;");
    EXPECT_EQ(Parse({"-f", "2"}).seen, "frames=2;");
}

} // namespace
