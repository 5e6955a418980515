#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/Image.h"
#include "import/AssimpModelLoader.h"
#include "scene/Mesh.h"
#include "tests/scene/ModelFixture.h"

namespace Qx::ImportFixture {

// Debian's assimp-testmodels: third-party files of every format.
inline std::string TestModel(const char* relative) { return std::string(QX_ASSIMP_TEST_MODELS) + "/" + relative; }

// A material that keeps what the builder wrote into it, as "key" or
// "Technique/key" → value.
class RecordingMaterial : public Fixture::MaskedMaterial {
public:
    bool SerializeFrom(const TreeNode& node) override {
        for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
            const TreeNode& child = node.mChildren[i];
            if (child.mName != "Technique") {
                mValues[child.mName.GetBuffer()] = child.mValue.GetBuffer();
                continue;
            }
            mValues[std::string("Technique ") + child.mValue.GetBuffer()] = "";
            for (uint k = 0; k < child.mChildren.GetCount(); ++k)
                mValues[std::string(child.mValue.GetBuffer()) + "/" + child.mChildren[k].mName.GetBuffer()] =
                    child.mChildren[k].mValue.GetBuffer();
        }
        return true;
    }
    std::map<std::string, std::string> mValues;
};

// A texture decoded by the engine's codecs, as the real one would be: by
// its name when created, or from the pixels it is given.
class DecodedTexture : public Test::FakeTexture {
public:
    explicit DecodedTexture(const String& name) : FakeTexture(Type::Invalid, 0) {
        mName = name;
        Image image;
        if (image.Load(name)) Keep(image.GetWidth(), image.GetHeight());
    }
    bool Set(const void* pixels, uint width, uint height, uint, Format, Format) override {
        if (!pixels || !width || !height) return false;
        Keep(width, height);
        return true;
    }
    void Keep(uint width, uint height) {
        mType = Type::TwoDimensional;
        mSize = Vector2i(int(width), int(height));
    }
};

class ImportGraphics : public Fixture::SceneGraphics {
public:
    IMaterial* GetMaterial(const String& name) override {
        for (auto& material : mRecorded)
            if (material->mName == name) return material.get();
        mRecorded.push_back(std::make_unique<RecordingMaterial>());
        mRecorded.back()->mName = name;
        return mRecorded.back().get();
    }
    ITexture* GetTexture(const String& name) override {
        for (auto& texture : mTextures)
            if (texture->GetName() == name) return texture.get();
        mTextures.push_back(std::make_unique<DecodedTexture>(name));
        return mTextures.back().get();
    }
    std::vector<std::unique_ptr<RecordingMaterial>> mRecorded;
    std::vector<std::unique_ptr<DecodedTexture>> mTextures;
};

// A core on these graphics, with one model to import into.
struct ImportBench : Fixture::SceneBenchOn<ImportGraphics> {
    // A model placed in the scene, for the importer to fill.
    Scene::Model& NewModel() {
        std::string name = "Imported " + std::to_string(++mModels);
        Read("Scene\n{\nModel = " + name + "\n{\n}\n}\n");
        return *GetModel(name.c_str());
    }
    int mModels = 0;
};

// Every limb's triangles, carried into the model's space by its transform.
inline std::vector<Vector3f> PlacedCorners(const Scene::Model& model) {
    Array<const Scene::Model::Limb*> limbs;
    model.GetLimbs(limbs);
    std::vector<Vector3f> placed;
    for (uint i = 0; i < limbs.GetCount(); ++i) {
        Array<Vector3f> corners;
        limbs[i]->mMesh->CopyTriangles(corners);
        const float* m = limbs[i]->mTransform.m;
        for (uint c = 0; c < corners.GetCount(); ++c) {
            const Vector3f& p = corners[c];
            placed.push_back(Vector3f(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                                      m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                                      m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]));
        }
    }
    return placed;
}

}  // namespace Qx::ImportFixture
