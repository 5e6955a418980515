#pragma once

#include <string>
#include <vector>

#include "tests/rendering/compare/ImageComparison.h"
#include "tests/rendering/compare/RgbPicture.h"

namespace Qx::Test {

// Pixels whose colour a scene's author knows in advance, checked in every
// picture of that scene, so that a black, empty or misplaced frame fails
// even if it were taken as the reference.
struct Probe {
    unsigned mX = 0;
    unsigned mY = 0;
    byte mColor[3] = {};
    // Largest channel difference accepted; 0 for an exact colour.
    unsigned mTolerance = 0;
};

class Probes {
public:
    // Reads a probe file: one probe a line, "x y r g b" with an optional
    // tolerance after it; positions count from the top-left pixel; "//"
    // starts a comment. A line "exclude x y width height" leaves that
    // rectangle out of the comparison with the reference. False with the
    // reason in `error` for a malformed line, an unreadable file or one that
    // lists no probe: a scene always has something it fixes.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, std::string& error);

    // One message for each probe the picture does not satisfy (outside the
    // picture, or of another colour); empty when all hold.
    std::vector<std::string> Check(const RgbPicture& picture) const;

    const std::vector<Probe>& GetList() const { return mList; }
    const std::vector<ExcludedArea>& GetExcluded() const { return mExcluded; }

private:
    std::vector<Probe> mList;
    std::vector<ExcludedArea> mExcluded;
};

}  // namespace Qx::Test
