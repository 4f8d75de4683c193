#pragma once
// Procedural primitives, all centred on the origin and fitting the unit cube
// (-0.5 .. 0.5 on each axis), so an object's scale is its size in metres. Flat faces get
// flat normals; round sides are smooth.
#include "engine/render/Mesh.h"

namespace eng::render {

Mesh MakeBox();
// 1 x 1 in the xz plane, facing up (+y).
Mesh MakePlane();
// 1 x 1 in the xy plane, facing back along -z (towards a camera that looks along +z).
Mesh MakeQuad();
// Axis along y, radius 0.5, with caps.
Mesh MakeCylinder(int segments = 16);
// Base of radius 0.5 at y = -0.5, apex at y = 0.5.
Mesh MakeCone(int segments = 16);
Mesh MakeSphere(int segments = 24, int rings = 16);
// A ramp: full bottom, a vertical back face at z = +0.5 and a slope rising from the
// front bottom edge (z = -0.5) to the back top edge.
Mesh MakeWedge();

}  // namespace eng::render
