#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/TreeNode.h"
#include "scene/Core.h"
#include "scene/Model.h"
#include "scene/Root.h"
#include "tests/scene/FakeEngineParts.h"
#include "tests/support/FakeResources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingGraphics.h"
#include "tests/support/TestFiles.h"

namespace Qx::Fixture {

// A technique with a mask of its choosing.
class MaskedTechnique : public Test::FakeTechnique {
public:
    explicit MaskedTechnique(uint mask) : mMask(mask) {}
    uint GetMask() const override { return mMask; }
    uint mMask;
};

// A material with parameters for every technique whose bit is in its mask.
class MaskedMaterial : public Test::FakeMaterial {
public:
    uint GetTechniqueMask() const override { return mMask; }
    ITechniqueParams* GetVisibleParams(const ITechnique* technique) const override {
        bool has = technique && (technique->GetMask() & mMask) != 0 && mDiffuse.mBytes.a != 0;
        return has ? &mParams : nullptr;
    }
    uint mMask = 1;
};

// Recording graphics that also hand out materials by name, created with
// mask 1 when first asked for.
class SceneGraphics : public Qx::Test::RecordingGraphics {
public:
    IMaterial* GetMaterial(const String& name) override { return &Material(name); }
    MaskedMaterial& Material(const String& name) {
        for (auto& material : mMaterials)
            if (material->mName == name) return *material;
        mMaterials.push_back(std::make_unique<MaskedMaterial>());
        mMaterials.back()->mName = name;
        return *mMaterials.back();
    }
    std::vector<std::unique_ptr<MaskedMaterial>> mMaterials;
};

// A core with these graphics (or graphics derived from them) and a
// recording application, run in a fresh folder with its own log.
template <class Graphics = SceneGraphics>
struct SceneBenchOn {
    Qx::Test::LogCapture log;
    Journal journal;
    FakeApplication app{journal};
    Graphics graphics;
    std::unique_ptr<Core> core{new Core(&app, nullptr, &graphics, nullptr)};

    void Read(const std::string& text) {
        TreeNode document;
        ASSERT_TRUE(document.Load(text.data(), uint(text.size())));
        core->SerializeFrom(document);
    }
    Scene::Model* GetModel(const char* name) {
        return dynamic_cast<Scene::Model*>(core->GetRoot()->FindObject(name));
    }
    // The limbs a model writes back, as "limb: mesh / material".
    static std::vector<std::string> Limbs(const Scene::Model& model) {
        TreeNode out;
        model.SerializeTo(out);
        std::vector<std::string> limbs;
        const TreeNode& section = out.mChildren[0];
        for (uint i = 0; i < section.mChildren.GetCount(); ++i) {
            const TreeNode& limb = section.mChildren[i];
            if (limb.mName != "Limb") continue;
            limbs.push_back(std::string(limb.mValue.GetBuffer()) + ": " + limb.mChildren[0].mValue.GetBuffer() +
                            " / " + limb.mChildren[1].mValue.GetBuffer());
        }
        return limbs;
    }
};
using SceneBench = SceneBenchOn<>;

// One triangle in the XY plane around the origin.
constexpr const char* kTriangleMesh =
    "Mesh = Tri\n{\nVertices\n{\n0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n0 1 0 0 0 1 0 1\n}\n"
    "Indices\n{\n0 1 2\n}\n}\n";

}  // namespace Qx::Fixture
