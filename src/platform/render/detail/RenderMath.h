#pragma once

#include "platform/math/Mat4.h"

namespace Engine {
class SceneNode;
}

namespace Engine::detail {

/// The node's local-to-world matrix: its local poses multiplied up the parent chain (skew from
/// rotated non-uniform parents included, unlike a TRS of the world pose).
Mat4 NodeWorldMatrix(const SceneNode& node);
/// The longest of the matrix's three axis lengths (bounding spheres grow by it).
float MaxAxisScale(const Mat4& m);
/// The inverse transpose of the upper 3×3, column-major, for turning normals.
void NormalMatrix(const Mat4& m, float out[9]);

}  // namespace Engine::detail
