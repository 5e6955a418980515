#pragma once

// Every math type of the engine in one include.
#include "foundation/Bounds.h"
#include "foundation/Color3f.h"
#include "foundation/Color4f.h"
#include "foundation/Color4ub.h"
#include "foundation/Frustum.h"
#include "foundation/Matrix44.h"
#include "foundation/Quaternion.h"
#include "foundation/Vector2f.h"
#include "foundation/Vector2i.h"
#include "foundation/Vector3d.h"
#include "foundation/Vector3f.h"
