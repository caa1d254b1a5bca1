// The tools' command lines, read with getopt_long; the messages are our own, so that every
// tool says the same thing the same way.
#include "command_line.h"

#include <getopt.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "lumora/version.h"

namespace command_line {

namespace {

// getopt_long's codes for options without a short letter start above every character.
constexpr int FirstLongOnlyCode = 256;
constexpr int HelpCode = 'h';
constexpr int VersionCode = FirstLongOnlyCode - 1;

constexpr Option Help{"help", 'h', nullptr};
constexpr Option Version{"version", 0, nullptr};

int CodeOf(const Option& option, size_t index) {
    return option.shortName ? option.shortName : FirstLongOnlyCode + static_cast<int>(index);
}

const Option* FindByCode(std::span<const Option> options, int code) {
    if (code == HelpCode) return &Help;
    if (code == VersionCode) return &Version;
    for (size_t i = 0; i < options.size(); ++i)
        if (CodeOf(options[i], i) == code) return &options[i];
    return nullptr;
}

std::string Dashed(const Option& option) {
    return std::string("--") + option.longName;
}

int BadUsage(const Tool& tool, const std::string& message) {
    return Refuse(tool.name, message);
}

// getopt_long says only that it did not take a long option: unknown, or a shortening that
// fits several names.
std::string UnknownLongOption(const std::vector<option>& table, std::string_view given) {
    given = given.substr(0, given.find('='));
    const std::string_view name = given.substr(given.starts_with("--") ? 2 : 0);
    std::string fits;
    int count = 0;
    for (const option& o : table)
        if (o.name && std::string_view(o.name).starts_with(name)) {
            fits += (count++ ? ", --" : "--") + std::string(o.name);
        }
    if (count > 1) return "ambiguous option " + std::string(given) + " (" + fits + ")";
    return "unknown option " + std::string(given);
}

} // namespace

int Refuse(const char* toolName, const std::string& message) {
    std::fprintf(stderr, "%s: %s (see %s --help)\n", toolName, message.c_str(), toolName);
    return 2;
}

std::string VersionLine(const char* toolName) {
    return std::string(toolName) + " (Lumora) " LUMORA_VERSION_STRING;
}

std::optional<int> Parse(int argc, char** argv, const Tool& tool, std::span<const Option> options) {
    // A leading ':' makes a missing value its own answer; opterr 0 keeps getopt quiet, so
    // that every message below is ours.
    std::string shortNames = ":h";
    std::vector<option> table;
    for (size_t i = 0; i < options.size(); ++i) {
        const Option& o = options[i];
        const int hasValue = o.valueName ? required_argument : no_argument;
        table.push_back({o.longName, hasValue, nullptr, CodeOf(o, i)});
        if (o.shortName) {
            shortNames += o.shortName;
            if (o.valueName) shortNames += ':';
        }
    }
    table.push_back({Help.longName, no_argument, nullptr, HelpCode});
    table.push_back({Version.longName, no_argument, nullptr, VersionCode});
    table.push_back({nullptr, 0, nullptr, 0});

    // getopt_long reorders what it is given; the caller's argv stays as it was.
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    opterr = 0;
    optind = 0; // glibc: start afresh, also when a program parses twice
    for (;;) {
        const int code = getopt_long(argc, args.data(), shortNames.c_str(), table.data(), nullptr);
        if (code == -1) break;
        const std::string given = optind > 0 && optind <= argc ? args[optind - 1] : "";
        if (code == '?') {
            if (const Option* o = optopt ? FindByCode(options, optopt) : nullptr)
                return BadUsage(tool, Dashed(*o) + " takes no value");
            if (optopt > 0 && optopt < FirstLongOnlyCode)
                return BadUsage(tool, std::string("unknown option -") + char(optopt));
            return BadUsage(tool, UnknownLongOption(table, given));
        }
        if (code == ':') {
            const Option* o = FindByCode(options, optopt);
            return BadUsage(tool, (o ? Dashed(*o) : given) + " needs a value");
        }
        // Answered where they stand, as GNU tools do: what comes after them is not read.
        if (code == HelpCode) {
            std::fputs(tool.usage, stdout);
            return 0;
        }
        if (code == VersionCode) {
            std::printf("%s\n", VersionLine(tool.name).c_str());
            return 0;
        }
        const Option* o = FindByCode(options, code);
        if (!o) return BadUsage(tool, "unknown option " + given);
        if (auto e = tool.onOption(*o, optarg); !e.empty()) return BadUsage(tool, e);
    }
    int operands = 0;
    for (int i = optind; i < argc; ++i) {
        if (++operands > tool.maxOperands)
            return BadUsage(tool, std::string("unexpected argument ") + args[i]);
        if (auto e = tool.onOperand(args[i]); !e.empty()) return BadUsage(tool, e);
    }
    return std::nullopt;
}

} // namespace command_line
