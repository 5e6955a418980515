/*
 * Reads camera poses from a document through TreeNode and hands them over as a list or singly by
 * name. LoadPoses gathers the sections in file order, with ReadPose checking each one. FindPose
 * loads the whole list before it searches, so a faulty pose anywhere in the file makes the search
 * fail too.
 */
#include "tools/occlusion/PoseList.h"

#include "foundation/String.h"
#include "foundation/TreeNode.h"

namespace Qx::Occlusion {
namespace {

bool ReadPose(const TreeNode& section, Pose& pose, std::string& error) {
    pose.mName = section.mValue.GetBuffer();
    bool position = false, rotation = false;
    for (uint i = 0; i < section.mChildren.GetCount(); ++i) {
        const TreeNode& key = section.mChildren[i];
        // Each flag keeps the outcome of the last key of its name, so a later unreadable Position
        // undoes an earlier good one.
        if (key.mName == "Position") position = key.mValue >> pose.mPosition;
        if (key.mName == "Rotation") rotation = key.mValue >> pose.mRotation;
    }
    if (pose.mName.empty() || !position || !rotation) {
        error = "the pose '" + pose.mName + "' needs a name, a Position and a Rotation";
        return false;
    }
    return true;
}

}  // namespace

bool LoadPoses(const std::string& path, std::vector<Pose>& poses, std::string& error) {
    poses.clear();
    TreeNode document;
    if (!document.Load(String("%s", path.c_str()))) {
        error = "cannot read the poses '" + path + "'";
        return false;
    }
    for (uint i = 0; i < document.mChildren.GetCount(); ++i) {
        const TreeNode& section = document.mChildren[i];
        if (!(section.mName == "Pose")) continue;
        Pose pose;
        // One bad pose ends the load; those read before it stay in the list.
        if (!ReadPose(section, pose, error)) return false;
        poses.push_back(pose);
    }
    if (poses.empty()) error = "no pose in '" + path + "'";
    return !poses.empty();
}

bool FindPose(const std::string& path, const std::string& name, Pose& pose, std::string& error) {
    std::vector<Pose> poses;
    if (!LoadPoses(path, poses, error)) return false;
    // Of poses with the same name, the first in the file wins.
    for (const Pose& candidate : poses)
        if (candidate.mName == name) {
            pose = candidate;
            return true;
        }
    error = "no pose '" + name + "' in '" + path + "'";
    return false;
}

}  // namespace Qx::Occlusion
