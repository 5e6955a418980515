/*
 * Turns a scene into one flat run of bytes and back. WriteScene and ReadScene walk the same
 * sequence: magic, meshes, materials, textures, instances, then the two skipped totals, with each
 * list led by a 32-bit count. Nothing in the stream names a field, so a change to one walk needs
 * the same change in the other. Values are copied in the machine's own byte order. A failed read
 * is remembered, which lets ReadScene run through to the end and judge the result once.
 */
#include "import/worker/ImportedScene.h"

#include <cstring>

namespace Qx::Import {
namespace {

constexpr char kMagic[4] = {'Q', 'x', 'I', 'S'};

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : mOut(out) {}
    void Bytes(const void* data, size_t size) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        mOut.insert(mOut.end(), bytes, bytes + size);
    }
    void U32(uint32_t value) { Bytes(&value, sizeof value); }
    void U64(uint64_t value) { Bytes(&value, sizeof value); }
    void Text(const std::string& text) {
        U32(uint32_t(text.size()));
        Bytes(text.data(), text.size());
    }
    // Copies the elements' raw memory, so T must be a plain value type, as float, uint16_t and
    // uint8_t are here.
    template <typename T>
    void List(const std::vector<T>& values) {
        U32(uint32_t(values.size()));
        Bytes(values.data(), values.size() * sizeof(T));
    }

private:
    std::vector<uint8_t>& mOut;
};

// Every read checks the bytes left first; once one fails, all later reads
// fail too, so a caller checks once at the end.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : mData(data), mLeft(size) {}
    bool Bytes(void* out, size_t size) {
        if (!mGood || size > mLeft) return mGood = false;
        // An empty vector may give a null pointer, which memcpy does not accept even for zero
        // bytes.
        if (size) std::memcpy(out, mData, size);
        mData += size;
        mLeft -= size;
        return true;
    }
    // Gives 0 once a read has failed, never a half-read number.
    uint32_t U32() {
        uint32_t value = 0;
        Bytes(&value, sizeof value);
        return value;
    }
    uint64_t U64() {
        uint64_t value = 0;
        Bytes(&value, sizeof value);
        return value;
    }
    // A count of items of `itemSize` bytes, refused when the stream cannot
    // hold that many: no allocation is sized by an unchecked number.
    uint32_t Count(size_t itemSize) {
        uint32_t count = U32();
        // Dividing avoids the overflow a product could have: with 10 bytes left and 4-byte items,
        // 10 / 4 allows 2, so a count of 3 fails.
        if (mGood && itemSize && count > mLeft / itemSize) mGood = false;
        // A refused count becomes 0, so the resize and the loop that follow have nothing to do.
        return mGood ? count : 0;
    }
    void Text(std::string& text) {
        uint32_t size = Count(1);
        text.resize(size);
        Bytes(text.data(), size);
    }
    template <typename T>
    void List(std::vector<T>& values) {
        uint32_t count = Count(sizeof(T));
        values.resize(count);
        Bytes(values.data(), count * sizeof(T));
    }
    bool IsGood() const { return mGood; }
    bool IsAtEnd() const { return mGood && mLeft == 0; }

private:
    const uint8_t* mData;
    size_t mLeft;
    bool mGood = true;
};

// The smallest byte size of each record, for the count checks.
constexpr size_t kMinMeshBytes = 4 + 4 + 4 + 4;
// 44 bytes: the name's length, eight floats (four diffuse, three specular, one shininess) and the
// lengths of two texture names, with every text empty. A minimum above the true size would refuse
// valid scenes, so it must follow WriteScene.
constexpr size_t kMinMaterialBytes = 4 + 4 * 8 + 4 + 4;
constexpr size_t kMinTextureBytes = 4 + 4 + 4 + 4;
// 72 bytes: the name's length, the mesh number and sixteen floats of transform.
constexpr size_t kMinInstanceBytes = 4 + 4 + 16 * 4;

}  // namespace

// A mesh counts once for each instance: 36 indices placed three times give 3 * 12 = 36 triangles.
// An instance naming a missing mesh adds nothing.
uint64_t ImportedScene::CountDrawnTriangles() const {
    uint64_t triangles = 0;
    for (const Instance& instance : mInstances)
        if (instance.mMesh < mMeshes.size()) triangles += mMeshes[instance.mMesh].mIndices.size() / 3;
    return triangles;
}

// A scene with nothing in it takes 36 bytes: 4 of magic, four counts of 4 and two totals of 8.
std::vector<uint8_t> WriteScene(const ImportedScene& scene) {
    std::vector<uint8_t> out;
    Writer write(out);
    write.Bytes(kMagic, sizeof kMagic);
    write.U32(uint32_t(scene.mMeshes.size()));
    for (const auto& mesh : scene.mMeshes) {
        write.Text(mesh.mName);
        write.U32(mesh.mMaterial);
        write.List(mesh.mVertices);
        write.List(mesh.mIndices);
    }
    write.U32(uint32_t(scene.mMaterials.size()));
    for (const auto& material : scene.mMaterials) {
        write.Text(material.mName);
        write.Bytes(material.mDiffuse, sizeof material.mDiffuse);
        write.Bytes(material.mSpecular, sizeof material.mSpecular);
        write.Bytes(&material.mShininess, sizeof material.mShininess);
        write.Text(material.mDiffuseTexture);
        write.Text(material.mNormalTexture);
    }
    write.U32(uint32_t(scene.mTextures.size()));
    for (const auto& texture : scene.mTextures) {
        write.Text(texture.mFormatHint);
        write.U32(texture.mWidth);
        write.U32(texture.mHeight);
        write.List(texture.mData);
    }
    write.U32(uint32_t(scene.mInstances.size()));
    for (const auto& instance : scene.mInstances) {
        write.Text(instance.mName);
        write.U32(instance.mMesh);
        write.Bytes(instance.mTransform, sizeof instance.mTransform);
    }
    write.U64(scene.mSkippedPoints);
    write.U64(scene.mSkippedLines);
    return out;
}

bool ReadScene(const uint8_t* data, size_t size, ImportedScene& scene) {
    scene = ImportedScene();
    Reader read(data, size);
    char magic[sizeof kMagic] = {};
    if (!read.Bytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) return false;
    scene.mMeshes.resize(read.Count(kMinMeshBytes));
    for (auto& mesh : scene.mMeshes) {
        read.Text(mesh.mName);
        mesh.mMaterial = read.U32();
        read.List(mesh.mVertices);
        read.List(mesh.mIndices);
    }
    scene.mMaterials.resize(read.Count(kMinMaterialBytes));
    for (auto& material : scene.mMaterials) {
        read.Text(material.mName);
        read.Bytes(material.mDiffuse, sizeof material.mDiffuse);
        read.Bytes(material.mSpecular, sizeof material.mSpecular);
        read.Bytes(&material.mShininess, sizeof material.mShininess);
        read.Text(material.mDiffuseTexture);
        read.Text(material.mNormalTexture);
    }
    scene.mTextures.resize(read.Count(kMinTextureBytes));
    for (auto& texture : scene.mTextures) {
        read.Text(texture.mFormatHint);
        texture.mWidth = read.U32();
        texture.mHeight = read.U32();
        read.List(texture.mData);
    }
    scene.mInstances.resize(read.Count(kMinInstanceBytes));
    for (auto& instance : scene.mInstances) {
        read.Text(instance.mName);
        instance.mMesh = read.U32();
        read.Bytes(instance.mTransform, sizeof instance.mTransform);
    }
    scene.mSkippedPoints = read.U64();
    scene.mSkippedLines = read.U64();
    // Asks both that no read failed and that no byte is left over, so a stream with a surplus is
    // refused too. The scene is then emptied rather than handed over half filled.
    if (read.IsAtEnd()) return true;
    scene = ImportedScene();
    return false;
}

}  // namespace Qx::Import
