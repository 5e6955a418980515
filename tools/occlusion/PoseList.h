#pragma once

#include <string>
#include <vector>

#include "foundation/Quaternion.h"
#include "foundation/Vector3f.h"

namespace Qx::Occlusion {

// A fixed camera pose: where the scene's camera stands and which way it
// looks, written as in a scene document ("Position", and "Rotation" as four
// numbers or the direction to face).
struct Pose {
    std::string mName;
    Vector3f mPosition;
    Quaternion mRotation;
};

// Reads a document of "Pose = name" sections, each with a "Position" and a
// "Rotation". False, with the reason in `error`, when the file cannot be
// read, holds no pose, or a pose lacks a readable key.
bool LoadPoses(const std::string& path, std::vector<Pose>& poses, std::string& error);
// The pose named `name` from such a file.
bool FindPose(const std::string& path, const std::string& name, Pose& pose, std::string& error);

}  // namespace Qx::Occlusion
