/*
 * Checks option values as text and later turns the same text into numbers. The validators and the
 * Read functions share ReadNumber and ReadPair, so a pair that passed its check is split the same
 * way when it is read. A tool gives its validators to a CLI11 App, calls Parse, and passes the
 * results to ShouldRun, which settles whether the tool goes on and with which exit code it ends
 * otherwise.
 */
#include "tools/cli/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Qx::CommandLine {
namespace {

bool ReadNumber(const std::string& text, long low, long high, long& out) {
    // Nine digits at most, so strtol cannot overflow even a 32-bit long: 999999999 still fits.
    // Leading zeros pass, and "007" reads as 7.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return out >= low && out <= high;
}

// Two whole numbers joined by `separator`: "640x480", "66,134".
bool ReadPair(const std::string& text, char separator, long low, long high, long& first, long& second) {
    const size_t at = text.find(separator);
    // Splits at the first separator. "1x2x3" leaves "2x3" for the second number, which fails on
    // its 'x', and "640x" fails on the empty text.
    return at != std::string::npos && ReadNumber(text.substr(0, at), low, high, first) &&
           ReadNumber(text.substr(at + 1), low, high, second);
}

CLI::Validator Pair(char separator, const std::string& form, long low, long high) {
    return CLI::Validator(
        [separator, form, low, high](std::string& text) -> std::string {
            long first = 0, second = 0;
            if (ReadPair(text, separator, low, high, first, second)) return {};
            return "takes " + form + " with each from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", not '" + text + "'";
        },
        "");
}

Vector2i ReadPairAsVector(const std::string& text, char separator) {
    long first = 0, second = 0;
    // The numbers were checked against the tool's own bound, far below 16 bits.
    if (!ReadPair(text, separator, 0, 32767, first, second)) return Vector2i();
    return Vector2i(short(first), short(second));
}

}  // namespace

CLI::Validator WholeNumber(long low, long high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            long number = 0;
            if (ReadNumber(text, low, high, number)) return {};
            return "takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                   ", not '" + text + "'";
        },
        "");
}

CLI::Validator NonEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "needs a value" : ""; }, "");
}

CLI::Validator Size(long low, long high) { return Pair('x', "WIDTHxHEIGHT", low, high); }

Vector2i ReadSize(const std::string& text) { return ReadPairAsVector(text, 'x'); }

CLI::Validator Position(long low, long high) { return Pair(',', "X,Y", low, high); }

Vector2i ReadPosition(const std::string& text) { return ReadPairAsVector(text, ','); }

bool Parse(CLI::App& app, const std::vector<std::string>& arguments, bool& help, std::string& error) {
    // Handed over as a program's own argv, with the tool's name first.
    std::vector<const char*> argv = {app.get_name().c_str()};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    help = false;
    try {
        app.parse(int(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        help = true;
    } catch (const CLI::ParseError& failure) {
        error = failure.what();
        return false;
    }
    return true;
}

bool ShouldRun(const char* program, bool parsed, bool help, const std::string& error,
               const std::string& usage, int& exitCode) {
    if (!parsed) {
        std::fprintf(stderr, "%s: %s\n%s", program, error.c_str(), usage.c_str());
        exitCode = 2;
        return false;
    }
    if (help) {
        // Printed through "%s" so that a percent sign in the help is not taken as a format.
        // `exitCode` is set only when the tool is to end.
        std::printf("%s", usage.c_str());
        exitCode = 0;
        return false;
    }
    return true;
}

}  // namespace Qx::CommandLine
