/*
 * Turns a list of limbs, each owning its mesh, into the text of a model file. Write puts out the
 * comment, then each limb's mesh in the order added, then the Model section, which refers back to
 * the meshes by name. Numbers pass through FormatNumber, so vertex lines stay short.
 */
#include "tools/generator/ModelDocument.h"

#include <cstdio>

namespace Qx {

std::string FormatNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    // The four decimals guarantee a point, which stops the search before the zeros of a whole
    // number: "100.0000" becomes "100".
    size_t end = text.find_last_not_of('0');
    if (text[end] == '.') --end;
    text.erase(end + 1);
    // A small negative such as -0.00001 prints as "-0.0000" and is cut to "-0".
    if (text == "-0") text = "0";
    return text;
}

void ModelDocument::AddLimb(const std::string& limb, MeshBuilder mesh, const std::string& material) {
    mLimbs.push_back({limb, std::move(mesh), material});
}

unsigned ModelDocument::GetTriangleCount() const {
    unsigned triangles = 0;
    for (const Limb& limb : mLimbs) triangles += limb.mMesh.GetTriangleCount();
    return triangles;
}

void ModelDocument::WriteMesh(std::string& text, const MeshBuilder& mesh) const {
    text += "Mesh = " + mesh.GetName() + "\n{\n  Vertices\n  {\n";
    for (const MeshVertex& vertex : mesh.GetVertices()) {
        const double numbers[8] = {vertex.mPosition.x, vertex.mPosition.y, vertex.mPosition.z,
                                   vertex.mNormal.x,   vertex.mNormal.y,   vertex.mNormal.z,
                                   vertex.mU,          vertex.mV};
        text += "   ";
        for (double number : numbers) text += " " + FormatNumber(number);
        text += "\n";
    }
    text += "  }\n  Indices = Triangles\n  {\n";
    const std::vector<unsigned>& indices = mesh.GetIndices();
    // Written as i + 2 < size because size - 2 would wrap round for an empty list. Indices count
    // from 0 within each mesh.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        text += "    " + std::to_string(indices[i]) + " " + std::to_string(indices[i + 1]) + " " +
                std::to_string(indices[i + 2]) + "\n";
    }
    text += "  }\n}\n\n";
}

std::string ModelDocument::Write() const {
    // The comment must be a single line, as text after a line break would fall outside the "//".
    std::string text = "// " + mComment + "\n\n";
    for (const Limb& limb : mLimbs) WriteMesh(text, limb.mMesh);
    text += "Model\n{\n";
    for (const Limb& limb : mLimbs) {
        text += "  Limb = " + limb.mName + "\n  {\n    Mesh = " + limb.mMesh.GetName() + "\n    Material = " +
                limb.mMaterial + "\n  }\n";
    }
    text += "}\n";
    return text;
}

}  // namespace Qx
