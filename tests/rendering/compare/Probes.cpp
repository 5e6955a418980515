#include "tests/rendering/compare/Probes.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Qx::Test {
namespace {

std::string WithoutComment(const std::string& line) {
    size_t comment = line.find("//");
    return comment == std::string::npos ? line : line.substr(0, comment);
}

// Reads the rest of the line as whole numbers, each within its limit; the
// count read comes back, -1 for a word that is not one.
int ReadNumbers(std::istringstream& words, long* values, const long* limits, int most) {
    int count = 0;
    std::string word;
    while (words >> word) {
        if (count == most || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 5)
            return -1;
        values[count] = std::strtol(word.c_str(), nullptr, 10);
        if (values[count] > limits[count]) return -1;
        ++count;
    }
    return count;
}

// "exclude x y width height"
bool ReadExcluded(const std::string& line, ExcludedArea& area) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    long values[4] = {0, 0, 0, 0};
    const long limits[4] = {65535, 65535, 65535, 65535};
    if (keyword != "exclude" || ReadNumbers(words, values, limits, 4) != 4) return false;
    area = {unsigned(values[0]), unsigned(values[1]), unsigned(values[2]), unsigned(values[3])};
    return true;
}

// Reads the whole line as 5 or 6 numbers, each within its range.
bool ReadProbe(const std::string& line, Probe& probe) {
    std::istringstream words(line);
    long values[6] = {0, 0, 0, 0, 0, 0};
    const long limits[6] = {65535, 65535, 255, 255, 255, 255};
    if (ReadNumbers(words, values, limits, 6) < 5) return false;
    probe.mX = unsigned(values[0]);
    probe.mY = unsigned(values[1]);
    for (int channel = 0; channel < 3; ++channel) probe.mColor[channel] = byte(values[2 + channel]);
    probe.mTolerance = unsigned(values[5]);
    return true;
}

std::string Colour(const byte* color) {
    return std::to_string(color[0]) + " " + std::to_string(color[1]) + " " + std::to_string(color[2]);
}

}  // namespace

bool Probes::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the probe file '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (!Parse(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    if (mList.empty()) {
        error = path + " lists no probe: add a few pixels whose colour the scene fixes";
        return false;
    }
    return true;
}

bool Probes::Parse(const std::string& text, std::string& error) {
    mList.clear();
    mExcluded.clear();
    std::istringstream lines(text);
    std::string line;
    for (unsigned number = 1; std::getline(lines, line); ++number) {
        std::string content = WithoutComment(line);
        if (content.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (content.find("exclude") != std::string::npos) {
            ExcludedArea area;
            if (!ReadExcluded(content, area)) {
                error = "line " + std::to_string(number) + " is not \"exclude x y width height\"";
                mList.clear();
                mExcluded.clear();
                return false;
            }
            mExcluded.push_back(area);
            continue;
        }
        Probe probe;
        if (!ReadProbe(content, probe)) {
            error = "line " + std::to_string(number) + " is not \"x y r g b [tolerance]\"";
            mList.clear();
            mExcluded.clear();
            return false;
        }
        mList.push_back(probe);
    }
    return true;
}

std::vector<std::string> Probes::Check(const RgbPicture& picture) const {
    std::vector<std::string> failures;
    for (const Probe& probe : mList) {
        std::string where = "probe at " + std::to_string(probe.mX) + "," + std::to_string(probe.mY);
        if (probe.mX >= picture.GetWidth() || probe.mY >= picture.GetHeight()) {
            failures.push_back(where + " lies outside the picture");
            continue;
        }
        const byte* pixel = picture.At(probe.mX, probe.mY);
        unsigned largest = 0;
        for (int channel = 0; channel < 3; ++channel)
            largest = std::max(largest, unsigned(std::abs(int(pixel[channel]) - int(probe.mColor[channel]))));
        if (largest > probe.mTolerance)
            failures.push_back(where + ": expected " + Colour(probe.mColor) + " (within " +
                               std::to_string(probe.mTolerance) + "), found " + Colour(pixel));
    }
    return failures;
}

}  // namespace Qx::Test
