// Matrix and vector builders and near comparisons of the scene tests.
#pragma once

#include <d3dx8.h>
#include <gtest/gtest.h>

#include <string>

#include "support/d3dx_matrices.h"

namespace scene_test {

using vorn_test::Identity;
using vorn_test::Translation;
D3DXMATRIX RotationY(float degrees);
D3DXMATRIX RotationX(float degrees);
D3DXVECTOR3 Row(const D3DXMATRIX& m, int row);

std::string Text(const D3DXVECTOR3& v);
::testing::AssertionResult Near(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-4f);
::testing::AssertionResult Near(const D3DXMATRIX& actual, const D3DXMATRIX& expected, float tolerance = 1e-4f);

}  // namespace scene_test
