/*
 * Copies an Assimp scene into the plain arrays of an ImportedScene. Meshes are converted first and
 * leave a table from Assimp's mesh numbers to the new ones, since some are dropped; materials and
 * textures keep their numbers, so references to them stay valid. The walk over the nodes comes
 * last, because it needs that table to place an instance for each kept mesh of a node. Vertices
 * stay in Assimp's axes: the turn to the engine's up goes into the instances' transforms. Indices
 * are checked against their ranges and numbers that are not finite are replaced before they are
 * stored.
 */
#include "import/worker/AssimpConversion.h"

#include <assimp/GltfMaterial.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Qx::Import {
namespace {

// BuildMaterial divides the shininess by the same 128; the two must change together.
constexpr float kMaxShininess = 128.0f;
// Raw embedded pictures larger than this are left out rather than copied.
constexpr uint64_t kMaxEmbeddedTexels = 16384ull * 16384ull;

// Assimp hands scenes over with +Y up; the engine's up is +Z. A quarter turn
// about X takes y to z and z to -y (column-major).
constexpr float kYUpToZUp[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};

// Gives a times b, both column-major with an element at 4 * column + row, so b is applied to a
// point first. The result must not share memory with a or b, which are still read while it is
// written.
void Multiply(const float* a, const float* b, float* out) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[4 * k + row] * b[4 * column + k];
            out[4 * column + row] = sum;
        }
}

float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
// Finite runs first, so an infinite value ends as 0, not as 1.
float Clamp01(float value) { return std::min(1.0f, std::max(0.0f, Finite(value, 0.0f))); }

// Keeps a mesh's triangles; points and lines are counted and left out.
void ConvertMesh(const aiMesh& source, ImportedScene& scene, int& index) {
    // Stays -1 unless the mesh is stored at the end; NodeWalk skips the meshes marked so.
    index = -1;
    uint32_t vertexCount = source.mNumVertices;
    std::vector<uint16_t> indices;
    for (unsigned f = 0; f < source.mNumFaces && source.mFaces; ++f) {
        const aiFace& face = source.mFaces[f];
        if (face.mNumIndices == 1) ++scene.mSkippedPoints;
        if (face.mNumIndices == 2) ++scene.mSkippedLines;
        if (face.mNumIndices != 3 || !face.mIndices) continue;
        const unsigned* corner = face.mIndices;
        // Drops just the triangle with a corner out of range; the others of the mesh are kept.
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount) continue;
        // The corners are cut to 16 bits before the vertex count is checked. This does no harm as
        // long as kMaxMeshVertices is at most 65536, since a larger mesh is dropped below together
        // with its indices.
        for (int c = 0; c < 3; ++c) indices.push_back(uint16_t(corner[c]));
    }
    // Meshes of points or lines alone end here too, as they gave no indices.
    if (indices.empty() || vertexCount > kMaxMeshVertices || !source.mVertices) return;
    ImportedScene::Mesh& mesh = scene.mMeshes.emplace_back();
    mesh.mName = source.mName.C_Str();
    mesh.mMaterial = source.mMaterialIndex;
    mesh.mIndices = std::move(indices);
    mesh.mVertices.resize(size_t(vertexCount) * 8);
    const aiVector3D* uv = source.mTextureCoords[0];
    for (uint32_t v = 0; v < vertexCount; ++v) {
        float* out = &mesh.mVertices[size_t(v) * 8];
        const aiVector3D& p = source.mVertices[v];
        const aiVector3D n = source.mNormals ? source.mNormals[v] : aiVector3D();
        // Eight floats per vertex, so vertex 2 begins at float 16; the builder reads the same
        // order. A missing normal or texture coordinate becomes zeros, and just the first set of
        // coordinates is used.
        const float values[8] = {p.x, p.y, p.z, n.x, n.y, n.z, uv ? uv[v].x : 0.0f, uv ? uv[v].y : 0.0f};
        for (int k = 0; k < 8; ++k) out[k] = Finite(values[k], 0.0f);
    }
    index = int(scene.mMeshes.size() - 1);
}

// A texture path as the file writes it; embedded pictures named by their
// file name (as FBX does) become "*index" too.
std::string TexturePath(const aiScene& source, const aiMaterial& material, aiTextureType type) {
    aiString path;
    if (material.GetTextureCount(type) == 0 || material.GetTexture(type, 0, &path) != AI_SUCCESS)
        return std::string();
    std::string text = path.C_Str();
    if (text.empty() || text[0] == '*') return text;
    // The names must match exactly, and the first match wins: if texture 2 is called "wood.png",
    // that path becomes "*2". A path without a match is returned as it is, for the builder to look
    // up as a file.
    for (unsigned i = 0; i < source.mNumTextures && source.mTextures; ++i) {
        const aiTexture* texture = source.mTextures[i];
        if (texture && texture->mFilename.length && text == texture->mFilename.C_Str())
            return "*" + std::to_string(i);
    }
    return text;
}

// glTF's metallic-roughness in Blinn-Phong terms: a metal reflects in its
// own colour and a dielectric at 4 %; the roughness r gives the exponent
// 2 / r^4 - 2 (the usual match of the two highlights' widths). The diffuse
// keeps half the base colour at full metalness, since the engine has no
// reflections that would show a metal's colour.
void MapMetallicRoughness(const aiMaterial& source, ImportedScene::Material& material) {
    // Both start at glTF's default of 1, which stays when the file gives just the other factor.
    float metallic = 1.0f, roughness = 1.0f;
    source.Get(AI_MATKEY_METALLIC_FACTOR, metallic);
    source.Get(AI_MATKEY_ROUGHNESS_FACTOR, roughness);
    metallic = Clamp01(metallic);
    // The lower bound keeps the division by r4 below away from zero.
    roughness = std::max(0.05f, Clamp01(roughness));
    for (int c = 0; c < 3; ++c) {
        // Read before it is overwritten, because both results need the full base colour;
        // ConvertMaterial must have set it by now. A base of 0.8 gives specular 0.8 and diffuse
        // 0.4 at metalness 1, but 0.04 and 0.8 at metalness 0.
        float base = material.mDiffuse[c];
        material.mSpecular[c] = 0.04f + (base - 0.04f) * metallic;
        material.mDiffuse[c] = base * (1.0f - 0.5f * metallic);
    }
    // A roughness of 0.5 gives r4 = 0.0625 and so 32 - 2 = 30. A roughness of 1 gives 0, raised to
    // 1, and below about 0.35 the cap of 128 applies.
    float r4 = roughness * roughness * roughness * roughness;
    material.mShininess = std::min(kMaxShininess, std::max(1.0f, 2.0f / r4 - 2.0f));
}

// Takes the highlight as the file states it. A material without these keys keeps the starting
// values, a black specular colour and shininess 0.
void MapPhong(const aiMaterial& source, ImportedScene::Material& material) {
    aiColor3D specular(0.0f, 0.0f, 0.0f);
    float strength = 1.0f, shininess = 0.0f;
    source.Get(AI_MATKEY_COLOR_SPECULAR, specular);
    source.Get(AI_MATKEY_SHININESS_STRENGTH, strength);
    source.Get(AI_MATKEY_SHININESS, shininess);
    const float values[3] = {specular.r, specular.g, specular.b};
    // Clamped after the multiplication: a colour of 0.5 at strength 3 gives 1.5 and is stored as
    // 1.
    for (int c = 0; c < 3; ++c) material.mSpecular[c] = Clamp01(values[c] * Finite(strength, 1.0f));
    material.mShininess = std::min(kMaxShininess, std::max(0.0f, Finite(shininess, 0.0f)));
}

void ConvertMaterial(const aiScene& source, const aiMaterial& from, ImportedScene::Material& material) {
    aiString name;
    if (from.Get(AI_MATKEY_NAME, name) == AI_SUCCESS) material.mName = name.C_Str();
    aiColor4D colour(1.0f, 1.0f, 1.0f, 1.0f);
    // The base colour goes first and the diffuse colour is asked for when there is none; with
    // neither, the white set above remains.
    if (from.Get(AI_MATKEY_BASE_COLOR, colour) != AI_SUCCESS) from.Get(AI_MATKEY_COLOR_DIFFUSE, colour);
    material.mDiffuse[0] = Clamp01(colour.r);
    material.mDiffuse[1] = Clamp01(colour.g);
    material.mDiffuse[2] = Clamp01(colour.b);
    // The engine draws opaque surfaces only, and a diffuse alpha of 0 would
    // hide the surface altogether: imported materials are opaque.
    material.mDiffuse[3] = 1.0f;
    // Its value is not used: finding either factor is what marks the material as
    // metallic-roughness.
    float probe = 0.0f;
    bool metallicRoughness = from.Get(AI_MATKEY_METALLIC_FACTOR, probe) == AI_SUCCESS ||
                             from.Get(AI_MATKEY_ROUGHNESS_FACTOR, probe) == AI_SUCCESS;
    if (metallicRoughness)
        MapMetallicRoughness(from, material);
    else
        MapPhong(from, material);
    material.mDiffuseTexture = TexturePath(source, from, aiTextureType_BASE_COLOR);
    if (material.mDiffuseTexture.empty()) material.mDiffuseTexture = TexturePath(source, from, aiTextureType_DIFFUSE);
    material.mNormalTexture = TexturePath(source, from, aiTextureType_NORMALS);
}

// Leaves the entry without data when there are no texels or too many. The entry itself stays in
// the list, so the numbers of the other textures hold.
void ConvertTexture(const aiTexture& from, ImportedScene::Texture& texture) {
    if (!from.pcData) return;
    texture.mFormatHint = std::string(from.achFormatHint, strnlen(from.achFormatHint, sizeof from.achFormatHint));
    // Assimp's mark for a compressed picture: the width is then the length of the file in bytes.
    // The sizes are not passed on, which tells the builder to decode the data.
    if (from.mHeight == 0) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(from.pcData);
        texture.mData.assign(bytes, bytes + from.mWidth);
        return;
    }
    // Multiplied in 64 bits, as the product of two large sizes would wrap in 32 and pass the
    // check.
    if (uint64_t(from.mWidth) * from.mHeight > kMaxEmbeddedTexels) return;
    // Raw texels come top row first as BGRA; the engine's pictures start at
    // the bottom row, in RGBA.
    texture.mWidth = from.mWidth;
    texture.mHeight = from.mHeight;
    texture.mData.resize(size_t(from.mWidth) * from.mHeight * 4);
    for (uint32_t y = 0; y < from.mHeight; ++y)
        for (uint32_t x = 0; x < from.mWidth; ++x) {
            // Reads the rows from the last to the first: with a height of 4, row 0 of the result
            // comes from row 3.
            const aiTexel& texel = from.pcData[size_t(from.mHeight - 1 - y) * from.mWidth + x];
            uint8_t* out = &texture.mData[(size_t(y) * from.mWidth + x) * 4];
            out[0] = texel.r;
            out[1] = texel.g;
            out[2] = texel.b;
            out[3] = texel.a;
        }
}

// Goes through the node tree depth first, multiplying the transforms on the way down. A mesh used
// by several nodes gets an instance for each, all pointing to the one converted mesh.
struct NodeWalk {
    const aiScene& mSource;
    const std::vector<int>& mMeshIndex;
    ImportedScene& mScene;

    void Visit(const aiNode& node, const float* parent, unsigned depth) {
        // Bounds the recursion, and so the stack, whatever the file's nesting; nodes below the
        // limit are left out with their meshes.
        if (depth > kMaxNodeDepth) return;
        float local[16];
        const aiMatrix4x4& m = node.mTransformation;
        // Assimp's matrix is written out by rows and stored by columns, so the translation in a4,
        // b4 and c4 goes to local[12], [13] and [14]. A number that is not finite is replaced by
        // the identity's.
        const float rows[4][4] = {{m.a1, m.a2, m.a3, m.a4}, {m.b1, m.b2, m.b3, m.b4},
                                  {m.c1, m.c2, m.c3, m.c4}, {m.d1, m.d2, m.d3, m.d4}};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                local[4 * column + row] = Finite(rows[row][column], row == column ? 1.0f : 0.0f);
        float world[16];
        // The parent stands on the left, so a point passes through its own node first. The root's
        // parent is the turn to +Z up, which thereby reaches every node once.
        Multiply(parent, local, world);
        for (unsigned i = 0; i < node.mNumMeshes && node.mMeshes; ++i) {
            unsigned source = node.mMeshes[i];
            if (source >= mMeshIndex.size() || mMeshIndex[source] < 0) continue;
            ImportedScene::Instance& instance = mScene.mInstances.emplace_back();
            instance.mName = node.mName.C_Str();
            instance.mMesh = uint32_t(mMeshIndex[source]);
            std::memcpy(instance.mTransform, world, sizeof world);
        }
        for (unsigned i = 0; i < node.mNumChildren && node.mChildren; ++i)
            if (node.mChildren[i]) Visit(*node.mChildren[i], world, depth + 1);
    }
};

}  // namespace

// ConvertMesh relies on these steps: polygons become triangles, a mesh holds one kind of
// primitive, and missing normals are made. The split follows the vertex limit set in the importer;
// a mesh still above kMaxMeshVertices is dropped.
unsigned GetImportFlags() {
    return aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_GenSmoothNormals |
           aiProcess_JoinIdenticalVertices | aiProcess_SplitLargeMeshes | aiProcess_ValidateDataStructure;
}

// Clears the scene first. On false the scene may still hold materials, textures or meshes that no
// node uses.
bool ConvertScene(const aiScene& source, ImportedScene& scene, std::string& error) {
    scene = ImportedScene();
    std::vector<int> meshIndex(source.mMeshes ? source.mNumMeshes : 0, -1);
    for (unsigned i = 0; i < meshIndex.size(); ++i)
        if (source.mMeshes[i]) ConvertMesh(*source.mMeshes[i], scene, meshIndex[i]);
    unsigned materialCount = source.mMaterials ? source.mNumMaterials : 0;
    // At least one material is there even when the file has none, so index 0 is valid for the
    // meshes corrected below: with 2 materials, a mesh asking for number 5 gets 0.
    scene.mMaterials.resize(std::max(1u, materialCount));
    for (unsigned i = 0; i < materialCount; ++i)
        if (source.mMaterials[i]) ConvertMaterial(source, *source.mMaterials[i], scene.mMaterials[i]);
    for (auto& mesh : scene.mMeshes)
        if (mesh.mMaterial >= scene.mMaterials.size()) mesh.mMaterial = 0;
    unsigned textureCount = source.mTextures ? source.mNumTextures : 0;
    scene.mTextures.resize(textureCount);
    // A missing texture keeps its empty entry, so "*index" references still point to the right
    // one.
    for (unsigned i = 0; i < textureCount; ++i)
        if (source.mTextures[i]) ConvertTexture(*source.mTextures[i], scene.mTextures[i]);
    if (source.mRootNode) {
        NodeWalk walk{source, meshIndex, scene};
        walk.Visit(*source.mRootNode, kYUpToZUp, 0);
    }
    // Also true when triangles were converted but no visited node places them.
    if (scene.mInstances.empty()) {
        error = "it holds no triangles";
        return false;
    }
    return true;
}

}  // namespace Qx::Import
