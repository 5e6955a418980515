#pragma once

#include "foundation/Matrix44.h"
#include "foundation/Vector3f.h"
#include "tools/occlusion/ScalarImage.h"

namespace Qx::Occlusion {

struct GeometryBuffers;

// Where an occluder lies in the frame the occlusion is estimated from. A
// screen-space method reads the depth buffer alone: it can find an occluder
// the frame shows, at best guess at one hidden behind what the frame shows,
// and knows nothing of one the frame did not draw (a face turned away from
// the camera in front of what it shows) or one outside the picture.
enum class OccluderPlace { Shown, Hidden, Undrawn, OffScreen };

// Tells the place of a point of the scene in one frame: off screen when it
// projects outside the picture or lies behind the camera; else it is
// compared with the surfaces the depth buffer holds around the pixel it
// projects to (the nearest 3 × 3 pixels, so a point on a surface seen at a
// grazing angle still finds it): shown when one lies as far as the point
// (within a hundredth of the distance), hidden when all lie nearer,
// undrawn when all lie further.
class OccluderPlaces {
public:
    // `viewDistance` is the frame's distance along the view axis per pixel
    // (Surface::mViewDistance, bottom row first), covered where drawn.
    OccluderPlaces(const GeometryBuffers& buffers, const ScalarImage& viewDistance);

    OccluderPlace Of(const Vector3f& world) const;

private:
    Matrix44 mView;
    Matrix44 mViewProjection;
    const ScalarImage& mViewDistance;
};

}  // namespace Qx::Occlusion
