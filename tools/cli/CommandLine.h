#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "foundation/Vector2i.h"

// What the tools' command lines share on top of CLI11: the checks of their
// values, worded alike, and one way to read the arguments into an App.
namespace Qx::CommandLine {

// A whole decimal number from low to high: no sign, no other characters.
CLI::Validator WholeNumber(long low, long high);
// Any text but the empty one, which a script passing an unset variable gives.
CLI::Validator NonEmpty();
// WIDTHxHEIGHT with each side a whole number from low to high.
CLI::Validator Size(long low, long high);
// The size in a text the Size check passed.
Vector2i ReadSize(const std::string& text);
// X,Y with each a whole number from low to high.
CLI::Validator Position(long low, long high);
// The position in a text the Position check passed.
Vector2i ReadPosition(const std::string& text);

// Reads the arguments that follow the program name. True when they were
// read, `help` telling whether --help was among them; false with CLI11's
// reason in `error`.
bool Parse(CLI::App& app, const std::vector<std::string>& arguments, bool& help, std::string& error);

// What a tool does once its command line is read (`parsed`, `help` and
// `error` as Parse gives them): true to go on; false to end at once with
// `exitCode`, 0 after printing the help, 2 after printing the reason and the
// help on standard error, each line starting with the program's name.
bool ShouldRun(const char* program, bool parsed, bool help, const std::string& error,
               const std::string& usage, int& exitCode);

}  // namespace Qx::CommandLine
