// The conversion of a scene Assimp hands over into the engine's meshes,
// materials and placed limbs. The input builds the scene itself (so faces
// may name missing vertices, nodes missing meshes, materials any texture),
// the converted scene goes through its byte form and back, and the result is
// built into a model and drawn. The same bytes are also offered to the byte
// form's reader directly, as a cut or forged answer of the importer would be.
#include <assimp/material.h>
#include <assimp/scene.h>

#include <cstring>
#include <string>

#include "foundation/Frustum.h"
#include "import/worker/AssimpConversion.h"
#include "import/worker/ImportedScene.h"
#include "import/ModelBuilder.h"
#include "scene/Core.h"
#include "scene/Model.h"
#include "scene/Root.h"
#include "tests/fuzz/FuzzGraphics.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

// Takes numbers from the input, zeros once it runs out.
class Input {
public:
    // The bytes are not copied, so data must outlive this reader.
    Input(const std::uint8_t* data, std::size_t size) : mData(data), mLeft(size) {}
    unsigned Byte() {
        if (mLeft == 0) return 0;
        --mLeft;
        return *mData++;
    }
    // The limit is included: two bytes form a number up to 65535, and the remainder by limit + 1
    // is taken, so 263 with a limit of 4 gives 3. A limit of 0 uses up no input.
    unsigned Upto(unsigned limit) { return limit ? (Byte() | (Byte() << 8)) % (limit + 1) : 0; }
    // Any bit pattern may come out, including infinities and NaN. The braced list fixes the order
    // in which the four bytes are taken.
    float Float() {
        float value = 0.0f;
        std::uint8_t bytes[4] = {std::uint8_t(Byte()), std::uint8_t(Byte()), std::uint8_t(Byte()),
                                 std::uint8_t(Byte())};
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    // The text may contain zero bytes, either from the input or because it ran out partway.
    std::string Text(unsigned limit) {
        std::string text;
        for (unsigned n = Upto(limit); n > 0; --n) text += char(Byte());
        return text;
    }

private:
    const std::uint8_t* mData;
    std::size_t mLeft;
};

// The mesh and its arrays are allocated with new because Assimp's destructors free them along with
// the scene.
aiMesh* MakeMesh(Input& in) {
    auto* mesh = new aiMesh();
    mesh->mName = in.Text(8);
    // At most three materials are made, so 3 and 4 name none.
    mesh->mMaterialIndex = in.Upto(4);
    mesh->mNumVertices = in.Upto(64);
    if (mesh->mNumVertices) {
        mesh->mVertices = new aiVector3D[mesh->mNumVertices];
        for (unsigned v = 0; v < mesh->mNumVertices; ++v) mesh->mVertices[v] = aiVector3D(in.Float(), in.Float(), in.Float());
        if (in.Byte() & 1) {
            mesh->mNormals = new aiVector3D[mesh->mNumVertices];
            for (unsigned v = 0; v < mesh->mNumVertices; ++v) mesh->mNormals[v] = aiVector3D(in.Float(), 0.0f, 1.0f);
        }
        if (in.Byte() & 1) {
            mesh->mTextureCoords[0] = new aiVector3D[mesh->mNumVertices];
            for (unsigned v = 0; v < mesh->mNumVertices; ++v) mesh->mTextureCoords[0][v] = aiVector3D(in.Float(), in.Float(), 0.0f);
        }
    }
    mesh->mNumFaces = in.Upto(64);
    if (mesh->mNumFaces) mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        aiFace& face = mesh->mFaces[f];
        // Anything from an empty face to a quad, so the conversion cannot count on triangles.
        face.mNumIndices = in.Upto(4);
        if (face.mNumIndices) face.mIndices = new unsigned[face.mNumIndices];
        // With at most 64 vertices, indices from 64 to 80 are out of range whatever the mesh.
        for (unsigned i = 0; i < face.mNumIndices; ++i) face.mIndices[i] = in.Upto(80);
    }
    return mesh;
}

aiMaterial* MakeMaterial(Input& in) {
    auto* material = new aiMaterial();
    aiString name(in.Text(8));
    material->AddProperty(&name, AI_MATKEY_NAME);
    aiColor4D colour(in.Float(), in.Float(), in.Float(), in.Float());
    if (in.Byte() & 1)
        material->AddProperty(&colour, 1, AI_MATKEY_BASE_COLOR);
    else
        material->AddProperty(&colour, 1, AI_MATKEY_COLOR_DIFFUSE);
    // AddProperty copies the value, so a local is enough. One remainder in four adds no factor,
    // leaving the material without any of the three.
    float value = in.Float();
    switch (in.Byte() % 4) {
        case 0: material->AddProperty(&value, 1, AI_MATKEY_METALLIC_FACTOR); break;
        case 1: material->AddProperty(&value, 1, AI_MATKEY_ROUGHNESS_FACTOR); break;
        case 2: material->AddProperty(&value, 1, AI_MATKEY_SHININESS); break;
        default: break;
    }
    if (in.Byte() & 1) {
        aiString path(in.Text(12));
        aiTextureType type = (in.Byte() & 1) ? aiTextureType_DIFFUSE : aiTextureType_NORMALS;
        material->AddProperty(&path, AI_MATKEY_TEXTURE(type, 0));
    }
    return material;
}

aiTexture* MakeTexture(Input& in) {
    auto* texture = new aiTexture();
    texture->mFilename = in.Text(8);
    // With a height of 0 the width is a count of bytes, not of texels.
    if (in.Byte() & 1) {
        texture->mWidth = in.Upto(64);
        texture->mHeight = 0;
        texture->pcData = reinterpret_cast<aiTexel*>(new char[texture->mWidth + 1]);
        for (unsigned i = 0; i < texture->mWidth; ++i) reinterpret_cast<char*>(texture->pcData)[i] = char(in.Byte());
    } else {
        // Raw texels have a height; a height of 0 means compressed bytes.
        texture->mWidth = in.Upto(8);
        // Adding 1 keeps the height between 1 and 8, so this branch can never produce the mark of
        // compressed data.
        texture->mHeight = 1 + in.Upto(7);
        texture->pcData = new aiTexel[texture->mWidth * texture->mHeight + 1];
    }
    return texture;
}

// Recursion ends at depth 5, and with at most three children a node the tree stays within 1 + 3 +
// 9 + 27 + 81 + 243 = 364 nodes. Exhausted input gives no children, so it also ends early.
aiNode* MakeNode(Input& in, unsigned depth) {
    auto* node = new aiNode(in.Text(6));
    // Each cell is either a float from the input or its value in the identity matrix. Once the
    // input is used up, the remaining cells are those of the identity.
    for (unsigned r = 0; r < 4; ++r)
        for (unsigned c = 0; c < 4; ++c) node->mTransformation[r][c] = (in.Byte() & 1) ? in.Float() : float(r == c);
    node->mNumMeshes = in.Upto(3);
    if (node->mNumMeshes) node->mMeshes = new unsigned[node->mNumMeshes];
    // At most four meshes exist, so 4 and 5 always point past the end.
    for (unsigned i = 0; i < node->mNumMeshes; ++i) node->mMeshes[i] = in.Upto(5);
    unsigned children = depth < 5 ? in.Upto(3) : 0;
    if (children) {
        node->mChildren = new aiNode*[children];
        for (unsigned i = 0; i < children; ++i) {
            node->mChildren[i] = MakeNode(in, depth + 1);
            node->mChildren[i]->mParent = node;
        }
        node->mNumChildren = children;
    }
    return node;
}

// Writes an array and its count straight into the scene's own fields, which then own the items. An
// empty array is a null pointer.
template <typename T, typename Make>
void Fill(Input& in, unsigned limit, T**& items, unsigned& count, Make make) {
    count = in.Upto(limit);
    items = count ? new T*[count] : nullptr;
    for (unsigned i = 0; i < count; ++i) items[i] = make(in);
}

}  // namespace

QX_FUZZ_TARGET(ImportedScene) {
    // The result of this read is ignored, since arbitrary bytes may be accepted or refused. The
    // scene is kept apart from those used below.
    Qx::Import::ImportedScene forged;
    Qx::Import::ReadScene(data, size, forged);

    // Starts again at the first byte, so the same input serves both as a byte form and as a recipe
    // for a scene.
    Input in(data, size);
    aiScene source;
    Fill(in, 4, source.mMeshes, source.mNumMeshes, MakeMesh);
    Fill(in, 3, source.mMaterials, source.mNumMaterials, MakeMaterial);
    Fill(in, 2, source.mTextures, source.mNumTextures, MakeTexture);
    source.mRootNode = MakeNode(in, 0);

    Qx::Import::ImportedScene scene;
    std::string error;
    bool converted = Qx::Import::ConvertScene(source, scene, error);
    // Success must mean at least one placed instance, and failure none.
    QX_FUZZ_CHECK(converted != scene.mInstances.empty());
    std::vector<std::uint8_t> bytes = Qx::Import::WriteScene(scene);
    Qx::Import::ImportedScene back;
    // Whatever the writer produced must be readable, even after a conversion that failed.
    QX_FUZZ_CHECK(Qx::Import::ReadScene(bytes.data(), bytes.size(), back));
    // Bytes are compared instead of fields because a NaN taken from the input would not equal
    // itself.
    QX_FUZZ_CHECK(Qx::Import::WriteScene(back) == bytes);
    // A cut answer is refused whole.
    if (!bytes.empty()) QX_FUZZ_CHECK(!Qx::Import::ReadScene(bytes.data(), bytes.size() - 1, back));

    // Declared before the core, which holds a pointer to it, so that it is destroyed after the
    // core.
    Qx::Fuzz::FuzzGraphics graphics;
    Qx::Core core(nullptr, nullptr, &graphics, nullptr);
    Qx::Scene::IObject* object = core.GetRoot()->CreateObject("Model");
    auto* model = dynamic_cast<Qx::Scene::Model*>(object);
    QX_FUZZ_CHECK(model != nullptr);
    Qx::Import::BuildReport report = Qx::Import::BuildModel(back, "fuzz.glb", "", core, graphics, *model);
    // The triangle counts have to agree only when every instance became a limb. With fewer limbs
    // than instances the check passes as it is.
    QX_FUZZ_CHECK(report.mTriangles == back.CountDrawnTriangles() || report.mLimbs < back.mInstances.size());
    Qx::Frustum everything;
    everything.Clear();
    core.GetRoot()->Cull(everything);
    // This is the technique that FuzzGraphics gives each material it hands out, so the materials
    // and the draw agree on it.
    model->OnDraw(&graphics, &graphics.mTechnique, false);
    // The object goes while the core and graphics it was built with still exist.
    delete object;
    return 0;
}
