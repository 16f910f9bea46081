// The two steps of the library mesh's face adjacency: which vertices count as
// one point, and which faces meet at each edge.
#pragma once

#include <array>
#include <vector>

#include <win32/base.h>

namespace platform::d3d8 {

// For every vertex the smallest vertex whose position lies within epsilon of
// it on every axis (through a chain of such neighbours).
std::vector<DWORD> PointReps(const std::vector<std::array<float, 3>>& positions, float epsilon);

// Three entries a face: the face across each edge (from corner k to k + 1), or
// 0xFFFFFFFF. An edge pairs with an unpaired edge of another face running the
// other way between the same points; edges left over then pair with ones
// running the same way (faces of inconsistent winding).
std::vector<DWORD> FaceAdjacency(const std::vector<DWORD>& indices, const std::vector<DWORD>& reps);

}  // namespace platform::d3d8
