// The tools' one way of reading a command line: getopt_long's rules everywhere, --help and
// --version in every tool, and exit code 2 with a message for anything it cannot take.
//
// Rules (getopt_long's): "--name VALUE" and "--name=VALUE"; "-n VALUE" and "-nVALUE";
// flags may be grouped ("-ab"); a long name may be shortened while it stays unambiguous;
// "--" ends the options; operands may come anywhere.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace command_line {

// One option of a tool. valueName is what the value is called (nullptr: a flag).
struct Option {
    const char* longName;
    char shortName; // 0 when there is only the long name
    const char* valueName;
};

// What a tool does with what it is given; each returns "" or the message saying what is
// wrong with it (the parser names the tool and points at --help). `option` is the entry of
// the tool's own table.
using OptionHandler = std::function<std::string(const Option& option, const char* value)>;
using OperandHandler = std::function<std::string(const char* operand)>;

struct Tool {
    const char* name;    // the program's name in its messages
    const char* usage;   // the whole --help text
    int maxOperands = 0; // operands beyond this many are refused
    OptionHandler onOption;
    OperandHandler onOperand; // may be empty when maxOperands is 0
};

// Reads argv. Returns nothing when the tool is to run; otherwise the exit code to end
// with: 0 after printing --help or --version to standard output (each answered where it
// stands, so what follows it is not read), 2 after printing the message for a bad command
// line to standard error.
std::optional<int> Parse(int argc, char** argv, const Tool& tool, std::span<const Option> options);

// For what only the whole command line shows (two options that exclude each other): prints
// the message as Parse does and returns 2.
int Refuse(const char* toolName, const std::string& message);

// "NAME (Lumora) 1.2.3", what --version prints.
std::string VersionLine(const char* toolName);

} // namespace command_line
