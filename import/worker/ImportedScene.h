#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Qx::Import {

// A model file as the engine needs it, independent of the importer that read
// it: triangle meshes small enough for 16-bit indices, materials in
// Blinn-Phong terms, the pictures embedded in the file and where each mesh is
// placed. It travels as bytes from the process that ran the importer (see
// ImportSandbox), so it holds plain values only.
struct ImportedScene {
    struct Mesh {
        std::string mName;
        uint32_t mMaterial = 0;
        // Eight floats a vertex: position, normal, texture coordinate.
        std::vector<float> mVertices;
        std::vector<uint16_t> mIndices;
    };
    // A texture is named by the path written in the file (relative to the
    // model's folder) or, for a picture embedded in it, by "*" and its index.
    struct Material {
        std::string mName;
        float mDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float mSpecular[3] = {0.0f, 0.0f, 0.0f};
        // Blinn-Phong exponent, 0 to 128.
        float mShininess = 0.0f;
        std::string mDiffuseTexture;
        std::string mNormalTexture;
    };
    // An embedded picture: the bytes of a compressed file (PNG, JPEG, ...) or,
    // with a width and height, raw RGBA texels.
    struct Texture {
        std::string mFormatHint;
        uint32_t mWidth = 0;
        uint32_t mHeight = 0;
        std::vector<uint8_t> mData;
    };
    // One node's use of one mesh; the transform is the node's whole path from
    // the root, column-major, already turned to the engine's +Z up.
    struct Instance {
        std::string mName;
        uint32_t mMesh = 0;
        float mTransform[16] = {};
    };

    std::vector<Mesh> mMeshes;
    std::vector<Material> mMaterials;
    std::vector<Texture> mTextures;
    std::vector<Instance> mInstances;
    // Primitives the file held that the engine does not draw.
    uint64_t mSkippedPoints = 0;
    uint64_t mSkippedLines = 0;

    // Triangles drawn when every instance is in view.
    uint64_t CountDrawnTriangles() const;
};

// The byte form of a scene. Reading checks every count against the bytes
// left, so a cut or forged stream is refused rather than trusted.
std::vector<uint8_t> WriteScene(const ImportedScene& scene);
bool ReadScene(const uint8_t* data, size_t size, ImportedScene& scene);

}  // namespace Qx::Import
