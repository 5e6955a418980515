#pragma once

#include "render/Enums.h"

namespace Qx {

// The render states a technique stands for, as one value: what the
// controller applies together when the technique becomes active, and what
// the well-known technique names start with. The members start at the
// states an unnamed technique has.
struct TechniqueStates {
    bool mFog = true;
    bool mDepthWrite = true;
    bool mDepthTest = true;
    bool mColorWrite = true;
    bool mAlphaTest = true;
    bool mWireframe = false;
    Lighting mLighting = Lighting::OneSided;
    Blending mBlending = Blending::Normal;
    Culling mCulling = Culling::Back;
    Sorting mSorting = Sorting::None;

    bool operator==(const TechniqueStates& other) const {
        return mFog == other.mFog && mDepthWrite == other.mDepthWrite &&
               mDepthTest == other.mDepthTest && mColorWrite == other.mColorWrite &&
               mAlphaTest == other.mAlphaTest && mWireframe == other.mWireframe &&
               mLighting == other.mLighting && mBlending == other.mBlending &&
               mCulling == other.mCulling && mSorting == other.mSorting;
    }
    bool operator!=(const TechniqueStates& other) const { return !(*this == other); }
};

}  // namespace Qx
