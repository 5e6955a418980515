// Mesh sections: every top-level entry of the document is read as a mesh's
// section and the mesh is drawn, which checks its lists and uploads them.
// Whatever the text, a draw that reaches the device never names a vertex
// beyond the uploaded ones.
#include <algorithm>
#include <vector>

#include "foundation/TreeNode.h"
#include "scene/Mesh.h"
#include "tests/fuzz/FuzzGraphics.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using Qx::Test::RecordingVBO;

const RecordingVBO* BufferOfType(const Qx::Fuzz::FuzzGraphics& graphics, Qx::IVBO::BufferType type) {
    for (const auto& buffer : graphics.mBuffers)
        if (buffer->mType == type) return buffer.get();
    return nullptr;
}

bool Drew(const Qx::Fuzz::FuzzGraphics& graphics) {
    return std::any_of(graphics.mCalls.begin(), graphics.mCalls.end(),
                       [](const std::string& call) { return call.rfind("draw ", 0) == 0; });
}

void CheckDrawnIndices(const Qx::Fuzz::FuzzGraphics& graphics) {
    if (!Drew(graphics)) return;
    const RecordingVBO* vertices = BufferOfType(graphics, Qx::IVBO::BufferType::Vertex);
    const RecordingVBO* indices = BufferOfType(graphics, Qx::IVBO::BufferType::Index);
    QX_FUZZ_CHECK(vertices && indices);
    const size_t vertexCount = vertices->mBytes.size() / 44;
    for (Qx::ushort index : indices->As<Qx::ushort>()) QX_FUZZ_CHECK(index < vertexCount);
}

}  // namespace

QX_FUZZ_TARGET(MeshSection) {
    Qx::TreeNode document;
    if (!document.Load(reinterpret_cast<const char*>(data), Qx::uint(size))) return 0;
    for (Qx::uint i = 0; i < document.mChildren.GetCount(); ++i) {
        Qx::Fuzz::FuzzGraphics graphics;
        Qx::IMaterial* material = graphics.GetMaterial("Fuzz");
        {
            Qx::Mesh mesh("Fuzz");
            mesh.SerializeFrom(document.mChildren[i]);
            mesh.Draw(&graphics, material, &graphics.mTechnique, false);
            CheckDrawnIndices(graphics);
        }
    }
    return 0;
}
