/*
 * Works out where a model and the camera stand, and writes that as the text of a stage document.
 * PlaceOnStage reduces a scene to its bounding box and PlaceBox turns a box into scale, position
 * and camera. ComposeStageDocument keeps the part of the engine's document before its scene and
 * appends a new scene using those numbers. Once a core has read that document, FillStage finds the
 * empty model by name and builds the imported scene into it.
 */
#include "viewer/ModelStage.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>

#include "import/AssimpModelLoader.h"
#include "scene/Core.h"
#include "scene/Model.h"
#include "scene/Root.h"

namespace Qx::Viewer {
namespace {

// The demonstration's view: from the front, right and above, with a tenth of
// a radius to spare around the model.
const Vector3f kViewDirection(-3.0f, 15.0f, -8.5f);
// The distance in PlaceBox is derived from this angle, and the camera text in ComposeStageDocument
// repeats it as the middle FOV number, so change both together.
constexpr float kFieldOfView = 60.0f;
constexpr float kMargin = 1.1f;
constexpr float kFloorHalfSide = 12.0f;
constexpr float kFloorTiles = 6.0f;

// Callers with fewer conversions pass 0 for the rest; printf ignores surplus arguments.
std::string Format(const char* format, float a, float b, float c) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

std::string Triple(const Vector3f& v) { return Format("%g %g %g", v.x, v.y, v.z); }

void Grow(Vector3f& min, Vector3f& max, const Vector3f& p) {
    min = Vector3f(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
    max = Vector3f(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

std::string FloorSection() {
    const float h = kFloorHalfSide, t = kFloorTiles;
    std::string floor = "Mesh = Viewer Floor\n{\nVertices\n{\n";
    // Each row is x, y and two texture coordinates. The floor is 24 units wide with coordinates
    // from 0 to 6, so one repeat covers 4 units. The loop adds z = 0 and an upward normal, making
    // eight numbers per vertex.
    const float corners[4][4] = {{-h, -h, 0, 0}, {h, -h, t, 0}, {h, h, t, t}, {-h, h, 0, t}};
    for (const auto& c : corners) floor += Format("%g %g 0 ", c[0], c[1], 0) + Format("0 0 1 %g %g\n", c[2], c[3], 0);
    floor += "}\nIndices\n{\n0 1 2\n0 2 3\n}\n}\n";
    return floor;
}

// Key, fill and rim lights as directions of travel; the key carries the
// ambient.
const char kLightRig[] =
    "Directional Light = Key\n{\nRotation = -0.45 0.55 -0.7\nAmbient = 0.22 0.22 0.24 1\n"
    "Diffuse = 1 0.95 0.86 1\nSpecular = 0.6 0.6 0.55 1\nBrightness = 0.8\n}\n"
    "Directional Light = Fill\n{\nRotation = 0.8 0.35 -0.45\nAmbient = 0 0 0 1\n"
    "Diffuse = 0.35 0.4 0.5 1\nSpecular = 0 0 0 1\nBrightness = 1\n}\n"
    "Directional Light = Rim\n{\nRotation = 0.15 -0.85 -0.5\nAmbient = 0 0 0 1\n"
    "Diffuse = 0.5 0.5 0.55 1\nSpecular = 0.3 0.3 0.3 1\nBrightness = 1\n}\n";

}  // namespace

StagePlacement PlaceOnStage(const Import::ImportedScene& scene) {
    StagePlacement placement;
    const float huge = std::numeric_limits<float>::max();
    // The box starts inside out, so the first point sets both corners.
    Vector3f min(huge, huge, huge), max(-huge, -huge, -huge);
    for (const auto& instance : scene.mInstances) {
        // An instance that names a mesh outside the list adds nothing to the bounds.
        if (instance.mMesh >= scene.mMeshes.size()) continue;
        const std::vector<float>& vertices = scene.mMeshes[instance.mMesh].mVertices;
        const float* m = instance.mTransform;
        // A vertex takes eight floats, of which the first three are the position; an incomplete
        // one at the end is left out.
        for (size_t v = 0; v + 8 <= vertices.size(); v += 8) {
            const float x = vertices[v], y = vertices[v + 1], z = vertices[v + 2];
            // The matrix is stored by columns, with the translation in elements 12 to 14. Bounds
            // are taken after the transform, so a mesh used twice counts in both places.
            Grow(min, max, Vector3f(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
                                    m[2] * x + m[6] * y + m[10] * z + m[14]));
            placement.mValid = true;
        }
    }
    if (!placement.mValid) return placement;
    return PlaceBox(min, max);
}

StagePlacement PlaceBox(const Vector3f& min, const Vector3f& max) {
    StagePlacement placement;
    placement.mValid = true;
    placement.mMin = min;
    placement.mMax = max;
    const float radius = (max - min).Length() * 0.5f;
    // The radius is half the box's diagonal. A box from -1 to 1 on each axis has radius 1.732 and
    // scale 4 / 1.732 = 2.309. A box of no size, such as a single point, keeps scale 1 instead of
    // dividing by zero.
    placement.mScale = radius > 1e-12f ? StagePlacement::kStageRadius / radius : 1.0f;
    const Vector3f centre = (min + max) * 0.5f;
    // The offset is multiplied by the scale because it applies to the scaled model. Using min.z
    // rather than the centre puts the lowest point at height 0.
    placement.mPosition = Vector3f(-centre.x, -centre.y, -min.z) * placement.mScale;
    const Vector3f pivot(0.0f, 0.0f, (max.z - min.z) * 0.5f * placement.mScale);
    Vector3f direction = kViewDirection;
    placement.mDirection = direction.Normalize();
    // The engine's projection opens half the camera's FOV value top to
    // bottom: the half angle is a quarter of it.
    const float halfAngle = kFieldOfView * 0.25f * 3.14159265f / 180.0f;
    // The sphere touches the view's edge at radius / sin(half angle): 1.1 * 4 / sin(15 degrees) is
    // about 17. As models are scaled to one radius, this distance is the same for every box.
    placement.mDistance = kMargin * StagePlacement::kStageRadius / std::sin(halfAngle);
    placement.mCamera = pivot - placement.mDirection * placement.mDistance;
    return placement;
}

std::string FindEngineResources() {
    char exe[4096];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) return std::string();
    // readlink does not terminate the string, which is why one byte of the buffer was held back.
    exe[length] = 0;
    std::string folder(exe);
    folder.erase(folder.find_last_of('/'));
    // Built programs sit in build/bin/<program>/; an installed copy may sit
    // beside the folder or in it.
    for (const char* up : {"/../../../Resources", "/../../Resources", "/../Resources", "/Resources"}) {
        std::string candidate = folder + up;
        // A folder counts only if the document ComposeStageDocument needs can be read from it; the
        // first match wins.
        if (access((candidate + "/SSAO.txt").c_str(), R_OK) == 0) {
            char resolved[4096];
            return realpath(candidate.c_str(), resolved) ? std::string(resolved) : candidate;
        }
    }
    return std::string();
}

bool ComposeStageDocument(const std::string& resources, const std::string& title,
                          const StagePlacement& placement, std::string& document, std::string& error) {
    const std::string demo = resources + "/SSAO.txt";
    std::ifstream in(demo, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t scene = text.find("\nScene\n");
    size_t titleLine = text.find("Title = ");
    if (text.empty() || scene == std::string::npos || titleLine == std::string::npos) {
        error = "the engine's document '" + demo + "' is missing or has no scene";
        return false;
    }
    // Keeps the newline before "Scene", so the appended sections start on a line of their own.
    text.erase(scene + 1);
    size_t titleEnd = text.find('\n', titleLine);
    text.replace(titleLine, titleEnd - titleLine, "Title = " + title);
    const float d = placement.mDistance;
    text += FloorSection();
    // The dolly and the range scale with the distance: at 17 the dolly reads 4.25, 17, 68 and the
    // range runs from 0.34 to 102.
    text += "Scene\n{\nCamera = Default Camera\n{\nPosition = " + Triple(placement.mCamera) +
            "\nRotation = " + Triple(placement.mDirection) + "\nDolly = " + Format("%g %g %g", d * 0.25f, d, d * 4.0f) +
            "\nFOV = 20 60 100\n" + Format("Range = %g %g\n", d * 0.02f, d * 6.0f, 0) + "}\n";
    text += kLightRig;
    text += std::string("Model = ") + kFloorName + "\n{\nLimb = Floor\n{\nMesh = Viewer Floor\nMaterial = Floor\n}\n}\n";
    text += std::string("Model = ") + kModelName + "\n{\nPosition = " + Triple(placement.mPosition) +
            Format("\nScale = %g\n", placement.mScale, 0, 0) + "}\n}\n";
    // Assigned last, so a failure leaves the caller's string as it was.
    document = text;
    return true;
}

bool FillStage(Core& core, const Import::ImportedScene& scene, const std::string& source,
               Import::BuildReport& report, std::string& error) {
    // The cast also gives null when the object of that name is not a model.
    auto* model = dynamic_cast<Scene::Model*>(core.GetRoot()->FindObject(kModelName));
    if (!model) {
        error = "the stage has no model to fill";
        return false;
    }
    return Import::BuildImportedModel(scene, source, *model, error, &report);
}

}  // namespace Qx::Viewer
