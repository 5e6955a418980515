#pragma once

#include <string>
#include <vector>

#include "tools/generator/MeshBuilder.h"

namespace Qx {

// A model file: a comment line, one "Mesh" section per mesh and a "Model"
// section whose "Limb" entries pair each mesh with a material by name.
class ModelDocument {
public:
    explicit ModelDocument(std::string comment) : mComment(std::move(comment)) {}

    // Adds the mesh with a limb of the given name drawing it in `material`.
    void AddLimb(const std::string& limb, MeshBuilder mesh, const std::string& material);

    unsigned GetTriangleCount() const;
    // The whole document text.
    std::string Write() const;

private:
    struct Limb {
        std::string mName;
        MeshBuilder mMesh;
        std::string mMaterial;
    };

    void WriteMesh(std::string& text, const MeshBuilder& mesh) const;

    std::string mComment;
    std::vector<Limb> mLimbs;
};

// A number with four decimals and without the zeros (and the point) that
// add nothing: 1.5000 is written "1.5", 2.0000 "2", and a value that rounds
// to zero "0", never "-0".
std::string FormatNumber(double value);

}  // namespace Qx
