/*
 * Builds rotation matrices from degrees and compares vectors and matrices component by component
 * within a tolerance, so that rounding in sines and products does not fail a scene test. Both
 * comparisons return a gtest result rather than a bool, which lets EXPECT_TRUE print the values
 * that differ.
 */
#include "scene_helpers.h"

#include <cmath>
#include <cstdio>

namespace scene_test {

D3DXMATRIX RotationY(float degrees) {
  D3DXMATRIX m;
  D3DXMatrixRotationY(&m, D3DXToRadian(degrees));
  return m;
}

D3DXMATRIX RotationX(float degrees) {
  D3DXMATRIX m;
  D3DXMatrixRotationX(&m, D3DXToRadian(degrees));
  return m;
}

D3DXVECTOR3 Row(const D3DXMATRIX& m, int row) { return D3DXVECTOR3(m.m[row][0], m.m[row][1], m.m[row][2]); }

std::string Text(const D3DXVECTOR3& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
  return text;
}

::testing::AssertionResult Near(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance) {
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << Text(actual) << " is not " << Text(expected);
}

::testing::AssertionResult Near(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float tolerance) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (std::fabs(actual.m[r][c] - expected.m[r][c]) > tolerance) {
        // Row and column are printed from 1 and side by side, as in the D3DX member names: r = 3,
        // c = 0 reads "element 41", the x translation.
        return ::testing::AssertionFailure() << "element " << r + 1 << c + 1 << " is " << actual.m[r][c]
                                             << ", expected " << expected.m[r][c];
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace scene_test
