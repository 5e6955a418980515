#pragma once

#include <memory>
#include <vector>

#include "tests/support/FakeResources.h"
#include "tests/support/RecordingGraphics.h"

namespace Qx::Fuzz {

// Graphics for the scene targets: recording buffers and draw calls, and a
// material by any name that has parameters for the one technique drawn.
class FuzzGraphics : public Qx::Test::RecordingGraphics {
public:
    IMaterial* GetMaterial(const String& name) override {
        for (auto& material : mMaterials)
            if (material->mName == name) return material.get();
        mMaterials.push_back(std::make_unique<Test::FakeMaterial>());
        mMaterials.back()->mName = name;
        mMaterials.back()->mTechnique = &mTechnique;
        return mMaterials.back().get();
    }

    Test::FakeTechnique mTechnique;
    std::vector<std::unique_ptr<Test::FakeMaterial>> mMaterials;
};

}  // namespace Qx::Fuzz
