/*
 * Turns the flat arrays of an imported scene into engine meshes, materials and limbs. Meshes and
 * materials are built first, into lists that keep one entry per scene index, with null where a
 * build failed, so that the indices stored in the scene still fit. Materials fetch their textures
 * on the way, and the instances come last, pairing a mesh with that mesh's material in a limb.
 * Meshes, materials and embedded textures are asked for under names made from the source path and
 * an index. What cannot be built is left out while the rest goes on, and the report counts what
 * was made.
 */
#include "import/ModelBuilder.h"

#include <cstdlib>

#include "assets/Image.h"
#include "foundation/Log.h"
#include "foundation/Matrix44.h"
#include "foundation/TreeNode.h"
#include "render/IGraphics.h"
#include "scene/Core.h"
#include "scene/Mesh.h"
#include "scene/Model.h"

namespace Qx::Import {
namespace {

// Position (3), normal (3) and texture coordinate (2), in the order ConvertMesh writes them: a
// change there needs the same change here and in BuildMesh.
constexpr uint kFloatsPerVertex = 8;

// Keeps references to what it is given, so it must not outlive the caller's arguments. The report
// adds up across calls, so one builder serves one Build.
class Builder {
public:
    Builder(const ImportedScene& scene, const std::string& source, const std::string& folder, Core& core,
            IGraphics& graphics)
        : mScene(scene), mSource(source), mFolder(folder), mCore(core), mGraphics(graphics) {}

    BuildReport Build(Scene::Model& model) {
        std::vector<Mesh*> meshes;
        // A refused mesh still takes its place as null. Left out, it would shift every later mesh
        // away from the index its instances use.
        for (uint i = 0; i < mScene.mMeshes.size(); ++i) meshes.push_back(BuildMesh(i));
        std::vector<IMaterial*> materials;
        for (uint i = 0; i < mScene.mMaterials.size(); ++i) materials.push_back(BuildMaterial(i));
        for (uint i = 0; i < mScene.mInstances.size(); ++i) {
            const ImportedScene::Instance& instance = mScene.mInstances[i];
            if (instance.mMesh >= meshes.size() || !meshes[instance.mMesh]) continue;
            uint material = mScene.mMeshes[instance.mMesh].mMaterial;
            if (material >= materials.size()) continue;
            Matrix44 transform;
            // Copied in order, column after column as NodeWalk stored them, so that the
            // translation lands in m[12] to m[14].
            for (int k = 0; k < 16; ++k) transform.m[k] = instance.mTransform[k];
            // Limb names are unique within the model: a node's name may repeat.
            model.AddLimb(String("%u %s", i, instance.mName.c_str()), meshes[instance.mMesh],
                          materials[material], transform);
            ++mReport.mLimbs;
            // Counted per limb, not per mesh: a mesh of 100 triangles placed by three limbs adds
            // 300.
            mReport.mTriangles += mScene.mMeshes[instance.mMesh].mIndices.size() / 3;
        }
        return mReport;
    }

private:
    // Gives null for a mesh that is empty, over the engine's vertex limit or refused by
    // SetTriangles; Build then skips its instances. The division drops an incomplete last vertex:
    // 17 floats make 2 vertices.
    Mesh* BuildMesh(uint index) {
        const ImportedScene::Mesh& from = mScene.mMeshes[index];
        uint vertexCount = uint(from.mVertices.size() / kFloatsPerVertex);
        if (vertexCount == 0 || vertexCount > Mesh::kMaxVertices) return nullptr;
        std::vector<Mesh::Vertex> vertices(vertexCount);
        for (uint v = 0; v < vertexCount; ++v) {
            const float* f = &from.mVertices[size_t(v) * kFloatsPerVertex];
            vertices[v].mPosition = Vector3f(f[0], f[1], f[2]);
            vertices[v].mNormal = Vector3f(f[3], f[4], f[5]);
            vertices[v].mTexCoord = Vector2f(f[6], f[7]);
            vertices[v].mTangent = Vector3f();
        }
        // The index keeps the names apart when a file gives two meshes the same name.
        Mesh* mesh = mCore.GetMesh(String("%s|mesh %u", mSource.c_str(), index));
        if (!mesh || !mesh->SetTriangles(vertices.data(), vertexCount, from.mIndices.data(),
                                         uint(from.mIndices.size())))
            return nullptr;
        ++mReport.mMeshes;
        return mesh;
    }

    // The name a texture is registered under, once it holds a picture;
    // empty when it cannot be had.
    std::string Texture(const std::string& reference) {
        if (reference.empty()) return reference;
        // A star marks an index into the scene's own textures, the form TexturePath writes.
        if (reference[0] == '*') return EmbeddedTexture(reference);
        // Backslashes are turned first, so that the loop also finds a leading ".\". With the
        // folder "Models", ".\tex\a.png" becomes "./tex/a.png", then "tex/a.png" and at last
        // "Models/tex/a.png".
        std::string path = reference;
        for (char& c : path)
            if (c == '\\') c = '/';
        while (path.rfind("./", 0) == 0) path.erase(0, 2);
        if (path.empty()) return path;
        if (path[0] != '/' && !mFolder.empty()) path = mFolder + "/" + path;
        ITexture* texture = mGraphics.GetTexture(path.c_str());
        if (texture && texture->IsValid()) return Counted(path);
        Log("[WARNING] %s", String("Model '%s': texture '%s' cannot be read", mSource.c_str(),
                                   path.c_str()).GetBuffer());
        // The empty name makes BuildMaterial pick a shader that does without this picture.
        return std::string();
    }

    std::string EmbeddedTexture(const std::string& reference) {
        char* end = nullptr;
        unsigned long index = std::strtoul(reference.c_str() + 1, &end, 10);
        // The reference is part of the name: "*3" in "car.glb" is registered as "car.glb*3".
        std::string name = mSource + reference;
        if (index >= mScene.mTextures.size()) return std::string();
        const ImportedScene::Texture& from = mScene.mTextures[index];
        ITexture* texture = mGraphics.GetTexture(name.c_str());
        if (!texture) return std::string();
        // Already filled under this name, by another material for instance, so it is not decoded
        // again.
        if (texture->IsValid()) return Counted(name);
        bool stored = false;
        // Two sizes mean raw RGBA texels; otherwise the data is a whole picture file. Raw data
        // must have exactly the size its dimensions call for (2 x 2 needs 16 bytes), or Set could
        // read past its end.
        if (from.mWidth && from.mHeight) {
            bool whole = uint64_t(from.mWidth) * from.mHeight * 4 == from.mData.size();
            stored = whole && texture->Set(from.mData.data(), from.mWidth, from.mHeight, 1,
                                           ITexture::Format::RGBA, ITexture::Format::Invalid);
        } else if (!from.mData.empty()) {
            Image image;
            stored = image.Load(from.mData.data(), uint(from.mData.size())) &&
                     texture->Set(image.GetPixels(), image.GetWidth(), image.GetHeight(), 1,
                                  ITexture::Format(image.GetFormat()), ITexture::Format::Invalid);
        }
        if (stored) return Counted(name);
        Log("[WARNING] %s", String("Model '%s': embedded texture %lu cannot be decoded", mSource.c_str(),
                                   index).GetBuffer());
        return std::string();
    }

    // Model files expect their texture coordinates to wrap (glTF's default,
    // and what other formats assume): the box of the glTF samples runs
    // from 4 to 6.
    std::string Counted(const std::string& name) {
        // Counts uses rather than pictures: one texture shared by two materials adds 2.
        ITexture* texture = mGraphics.GetTexture(name.c_str());
        if (texture) texture->SetWrapMode(ITexture::WrapMode::Repeat);
        ++mReport.mTextures;
        return name;
    }

    // Every material gets the forward pass ("Opaque") and the geometry pass
    // ("Deferred"), with the shader its textures call for.
    IMaterial* BuildMaterial(uint index) {
        const ImportedScene::Material& from = mScene.mMaterials[index];
        std::string diffuse = Texture(from.mDiffuseTexture);
        // A normal map is taken only beside a diffuse picture, so the normal map shader chosen
        // below has both its textures.
        std::string normal = diffuse.empty() ? std::string() : Texture(from.mNormalTexture);
        TreeNode node;
        node.mName = "Material";
        node.AddChild("Diffuse").mValue.Set("%g %g %g %g", from.mDiffuse[0], from.mDiffuse[1], from.mDiffuse[2],
                                            from.mDiffuse[3]);
        // The fourth number is the shininess as a part of 128, so 32 is written as 0.25. The
        // conversion caps it at 128, which keeps this at 1 or less.
        node.AddChild("Specular").mValue.Set("%g %g %g %g", from.mSpecular[0], from.mSpecular[1],
                                             from.mSpecular[2], from.mShininess / 128.0f);
        node.AddChild("Technique").mValue = "Opaque";
        node.AddChild("Technique").mValue = "Deferred";
        // Taken once the list stops growing: adding moves the children.
        TreeNode& opaque = node.mChildren[2];
        // The positions 2 and 3 follow from Diffuse and Specular being added first. A child added
        // before the techniques would shift both.
        TreeNode& deferred = node.mChildren[3];
        const char* shader = normal.empty() ? (diffuse.empty() ? "Deferred/geometryPlain" : "Deferred/geometry")
                                            : "Deferred/geometryNormalMap";
        deferred.AddChild("Shader").mValue = shader;
        if (!diffuse.empty()) {
            opaque.AddChild("Texture 0").mValue = diffuse.c_str();
            deferred.AddChild("Texture 0").mValue = diffuse.c_str();
        }
        if (!normal.empty()) deferred.AddChild("Texture 1").mValue = normal.c_str();
        // The index comes before the name because material names may repeat or be empty.
        IMaterial* material = mGraphics.GetMaterial(String("%s|%u %s", mSource.c_str(), index, from.mName.c_str()));
        if (!material) return nullptr;
        material->SerializeFrom(node);
        ++mReport.mMaterials;
        return material;
    }

    const ImportedScene& mScene;
    const std::string& mSource;
    const std::string& mFolder;
    Core& mCore;
    IGraphics& mGraphics;
    // Filled in by the build methods as they succeed, and returned by Build.
    BuildReport mReport;
};

}  // namespace

BuildReport BuildModel(const ImportedScene& scene, const std::string& source, const std::string& folder,
                       Core& core, IGraphics& graphics, Scene::Model& model) {
    return Builder(scene, source, folder, core, graphics).Build(model);
}

}  // namespace Qx::Import
