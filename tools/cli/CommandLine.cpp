#include "tools/cli/CommandLine.h"

#include <algorithm>
#include <cstdlib>

namespace Qx::CommandLine {
namespace {

bool ReadNumber(const std::string& text, long low, long high, long& out) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return out >= low && out <= high;
}

bool ReadSides(const std::string& text, long low, long high, long& width, long& height) {
    const size_t separator = text.find('x');
    return separator != std::string::npos && ReadNumber(text.substr(0, separator), low, high, width) &&
           ReadNumber(text.substr(separator + 1), low, high, height);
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

CLI::Validator Size(long low, long high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            long width = 0, height = 0;
            if (ReadSides(text, low, high, width, height)) return {};
            return "takes WIDTHxHEIGHT with each from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", not '" + text + "'";
        },
        "");
}

Vector2i ReadSize(const std::string& text) {
    long width = 0, height = 0;
    // The sides were checked against the tool's own bound, far below 16 bits.
    if (!ReadSides(text, 0, 32767, width, height)) return Vector2i();
    return Vector2i(short(width), short(height));
}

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

}  // namespace Qx::CommandLine
