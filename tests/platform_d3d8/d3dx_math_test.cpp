// D3DX maths against values worked out by hand, in the row-vector convention.
#include <gtest/gtest.h>

#include <d3dx8.h>

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
// A float holds pi / 2 only approximately, so its cosine is not exactly zero and rotated points
// need a tolerance.
constexpr float kTolerance = 1e-5f;

void ExpectVector(const D3DXVECTOR3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, kTolerance);
  EXPECT_NEAR(v.y, y, kTolerance);
  EXPECT_NEAR(v.z, z, kTolerance);
}

void ExpectMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], kTolerance) << "at " << r << "," << c;
}

// Transforms the point as a row vector with w = 1 and divides the result by w, so it serves for
// projections as well as for rotations and moves.
D3DXVECTOR3 Point(const D3DXMATRIX& m, D3DXVECTOR3 p) {
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &p, &m);
  return out;
}

TEST(D3DXVectorTest, NormalizeCrossAndTransforms) {
  struct Case {
    D3DXVECTOR3 in, out;
  } normalize[] = {
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, -2}, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 0}},  // the zero vector stays zero
  };
  for (const Case& c : normalize) {
    D3DXVECTOR3 v;
    D3DXVec3Normalize(&v, &c.in);
    ExpectVector(v, c.out.x, c.out.y, c.out.z);
  }
  D3DXVECTOR3 a(1, 2, 3), b(4, 5, 6), cross;
  D3DXVec3Cross(&cross, &a, &b);
  // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3. The dot product is 4 + 10 +
  // 18 = 32.
  ExpectVector(cross, -3, 6, -3);
  EXPECT_FLOAT_EQ(D3DXVec3Dot(&a, &b), 32.0f);
  ExpectVector(a + b * 2.0f, 9, 12, 15);
  ExpectVector(0.5f * b - a, 1, 0.5f, 0);

  D3DXMATRIX t;
  D3DXMatrixTranslation(&t, 1, 2, 3);
  D3DXVECTOR4 p4;
  D3DXVECTOR3 one(1, 1, 1);
  // The input counts as having w = 1, so the translation applies: (1, 1, 1) becomes (2, 3, 4) with
  // w still 1.
  D3DXVec3Transform(&p4, &one, &t);
  EXPECT_FLOAT_EQ(p4.x, 2.0f);
  EXPECT_FLOAT_EQ(p4.z, 4.0f);
  EXPECT_FLOAT_EQ(p4.w, 1.0f);
  D3DXVECTOR3 n(1, 0, 0);
  D3DXVec3TransformNormal(&n, &n, &t);  // in place; no translation for normals
  ExpectVector(n, 1, 0, 0);
  D3DXMATRIX halve;
  D3DXMatrixIdentity(&halve);
  // Makes w come out as 2 for every point, which the coordinate transform must divide away.
  halve._44 = 2.0f;
  ExpectVector(Point(halve, {2, 4, 6}), 1, 2, 3);  // divided by w
}

TEST(D3DXMatrixTest, RotationsFollowTheLeftHandedConvention) {
  D3DXMATRIX m;
  // Each call returns its output pointer, so `m` can be reused line by line. A quarter turn takes
  // y to z about x, x to -z about y, and x to y about z.
  ExpectVector(Point(*D3DXMatrixRotationX(&m, kPi / 2), {0, 1, 0}), 0, 0, 1);
  ExpectVector(Point(*D3DXMatrixRotationY(&m, kPi / 2), {1, 0, 0}), 0, 0, -1);
  ExpectVector(Point(*D3DXMatrixRotationZ(&m, kPi / 2), {1, 0, 0}), 0, 1, 0);
  D3DXVECTOR3 axis(0, 0, 2);  // normalised first
  D3DXMATRIX z;
  D3DXMatrixRotationAxis(&m, &axis, 0.3f);
  ExpectMatrix(m, *D3DXMatrixRotationZ(&z, 0.3f));

  // Roll about z, then pitch about x, then yaw about y.
  D3DXMATRIX ypr, rx, ry, rz;
  D3DXMatrixRotationYawPitchRoll(&ypr, 0.4f, 0.5f, 0.6f);
  D3DXMatrixRotationX(&rx, 0.5f);
  D3DXMatrixRotationY(&ry, 0.4f);
  D3DXMatrixRotationZ(&rz, 0.6f);
  // With row vectors the leftmost factor acts first, hence z, x, y, although the arguments come as
  // yaw (y), pitch (x), roll (z).
  ExpectMatrix(ypr, rz * rx * ry);
}

TEST(D3DXMatrixTest, MultiplyAppliesTheFirstMatrixFirst) {
  D3DXMATRIX t, r, product;
  D3DXMatrixTranslation(&t, 1, 0, 0);
  D3DXMatrixRotationZ(&r, kPi / 2);
  D3DXMatrixMultiply(&product, &t, &r);
  // The order shows in the result: turning first would leave the origin in place and end at (1, 0,
  // 0).
  ExpectVector(Point(product, {0, 0, 0}), 0, 1, 0);  // moved to (1, 0, 0), then turned
  ExpectMatrix(product, t * r);
  // The product must be complete before it is stored, or later elements would be computed from
  // overwritten ones.
  D3DXMatrixMultiply(&t, &t, &r);  // the output may be an input
  ExpectMatrix(t, product);
}

TEST(D3DXMatrixTest, InverseAndDeterminant) {
  D3DXMATRIX m(1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  // Only the upper left 2 by 2 block matters: 1*4 - 2*3 = -2.
  EXPECT_FLOAT_EQ(D3DXMatrixDeterminant(&m), -2.0f);

  D3DXMATRIX s, inverse, expected;
  float det = 0;
  D3DXMatrixScaling(&s, 2, 4, 8);
  ASSERT_NE(D3DXMatrixInverse(&inverse, &det, &s), nullptr);
  EXPECT_FLOAT_EQ(det, 64.0f);
  ExpectMatrix(inverse, *D3DXMatrixScaling(&expected, 0.5f, 0.25f, 0.125f));

  D3DXMATRIX rotation, translation, general, identity;
  D3DXMatrixRotationYawPitchRoll(&rotation, 0.3f, -1.1f, 2.0f);
  D3DXMatrixTranslation(&translation, 4, -5, 6);
  general = s * rotation * translation;
  // The determinant output is optional and may be null.
  ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &general), nullptr);
  ExpectMatrix(general * inverse, *D3DXMatrixIdentity(&identity));

  D3DXMATRIX flat, untouched;
  // A zero scale on y flattens space, so the determinant is 0 and no inverse exists. `det` and
  // `untouched` are preset so that a write, or the lack of one, shows.
  D3DXMatrixScaling(&flat, 1, 0, 1);
  D3DXMatrixIdentity(&untouched);
  det = 5;
  EXPECT_EQ(D3DXMatrixInverse(&untouched, &det, &flat), nullptr);
  EXPECT_EQ(det, 0.0f);  // the determinant is given even when there is no inverse
  EXPECT_TRUE(D3DXMatrixIsIdentity(&untouched));
}

TEST(D3DXMatrixTest, ViewAndProjection) {
  D3DXMATRIX view, projection;
  D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  // The eye stands at z = -5 looking along +z, so the origin lies 5 ahead of it. The next point is
  // level with the eye and 1 to its right, at depth 0.
  ExpectVector(Point(view, {0, 0, 0}), 0, 0, 5);
  ExpectVector(Point(view, {1, 0, -5}), 1, 0, 0);

  D3DXMatrixPerspectiveFovLH(&projection, kPi / 2, 2.0f, 1.0f, 11.0f);
  // The vertical scale is cot(pi / 4) = 1, and the horizontal one is that divided by the aspect of
  // 2. The 1 in _34 copies the view depth into w.
  EXPECT_NEAR(projection._11, 0.5f, kTolerance);
  EXPECT_NEAR(projection._22, 1.0f, kTolerance);
  EXPECT_FLOAT_EQ(projection._34, 1.0f);
  ExpectVector(Point(projection, {0, 0, 1}), 0, 0, 0);  // near plane: depth 0
  ExpectVector(Point(projection, {0, 0, 11}), 0, 0, 1);  // far plane: depth 1
  // On the near plane w is 1, so x = 2 * 0.5 and y = 1 * 1 land on the corner of the view.
  ExpectVector(Point(projection, {2, 1, 1}), 1, 1, 0);
}

TEST(D3DXQuaternionTest, RotationsAgreeWithMatrices) {
  D3DXQUATERNION q;
  D3DXVECTOR3 z(0, 0, 1);
  D3DXQuaternionRotationAxis(&q, &z, kPi / 2);
  // A quaternion holds the sine and cosine of half the angle, here 45 degrees.
  EXPECT_NEAR(q.z, std::sqrt(0.5f), kTolerance);
  EXPECT_NEAR(q.w, std::sqrt(0.5f), kTolerance);
  D3DXMATRIX fromQ, expected;
  D3DXMatrixRotationQuaternion(&fromQ, &q);
  ExpectMatrix(fromQ, *D3DXMatrixRotationZ(&expected, kPi / 2));

  D3DXVECTOR3 zero(0, 0, 0), identityAxisResult;
  // A zero axis has no direction to normalise, and the result must still act as no rotation.
  D3DXQuaternionRotationAxis(&q, &zero, 1.0f);
  D3DXMatrixRotationQuaternion(&fromQ, &q);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&fromQ));
  (void)identityAxisResult;

  D3DXQUATERNION a, b, ab;
  D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
  D3DXQuaternionRotationAxis(&a, &x, 0.7f);
  D3DXQuaternionRotationAxis(&b, &y, -0.4f);
  D3DXQuaternionMultiply(&ab, &a, &b);  // a, then b
  D3DXMATRIX ma, mb;
  D3DXMatrixRotationQuaternion(&ma, &a);
  D3DXMatrixRotationQuaternion(&mb, &b);
  D3DXMatrixRotationQuaternion(&fromQ, &ab);
  // Quaternion products compose in the same left-to-right order as the matrices.
  ExpectMatrix(fromQ, ma * mb);

  D3DXQUATERNION back;
  D3DXMatrixRotationY(&expected, 0.7f);
  D3DXQuaternionRotationMatrix(&back, &expected);
  D3DXMatrixRotationQuaternion(&fromQ, &back);
  // Compares matrices rather than quaternions, because q and -q stand for the same rotation.
  ExpectMatrix(fromQ, expected);

  D3DXQUATERNION identity, quarter, half;
  D3DXQuaternionIdentity(&identity);
  D3DXQuaternionRotationAxis(&quarter, &z, kPi / 2);
  D3DXQuaternionSlerp(&half, &identity, &quarter, 0.5f);
  // Halfway to 90 degrees is a turn of 45, whose half angle is pi / 8.
  EXPECT_NEAR(half.z, std::sin(kPi / 8), kTolerance);
  EXPECT_NEAR(half.w, std::cos(kPi / 8), kTolerance);
  // The same rotation written negated still takes the short way.
  D3DXQUATERNION negated(-quarter.x, -quarter.y, -quarter.z, -quarter.w), viaNegated;
  D3DXQuaternionSlerp(&viaNegated, &identity, &negated, 0.5f);
  // The result may come out with either overall sign, so magnitudes are compared. The positive
  // product below then shows that z and w agree in sign, meaning a turn of +45 degrees and not
  // -45.
  EXPECT_NEAR(std::fabs(viaNegated.z), std::sin(kPi / 8), kTolerance);
  EXPECT_NEAR(std::fabs(viaNegated.w), std::cos(kPi / 8), kTolerance);
  EXPECT_GT(viaNegated.z * viaNegated.w, 0.0f);
}

TEST(D3DXPlaneTest, FromPointsAndIntersection) {
  D3DXPLANE plane;
  D3DXVECTOR3 p0(0, 2, 0), p1(0, 2, 1), p2(1, 2, 0);
  // The normal is (p1 - p0) x (p2 - p0) = (0, 0, 1) x (1, 0, 0) = (0, 1, 0); swapping p1 and p2
  // would flip it. With y = 2 on the plane, d is -2, and the point at height 7 measures 5.
  D3DXPlaneFromPoints(&plane, &p0, &p1, &p2);
  EXPECT_FLOAT_EQ(plane.a, 0.0f);
  EXPECT_FLOAT_EQ(plane.b, 1.0f);
  EXPECT_FLOAT_EQ(plane.c, 0.0f);
  EXPECT_FLOAT_EQ(plane.d, -2.0f);
  D3DXVECTOR3 above(5, 7, 1);
  EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(&plane, &above), 5.0f);

  D3DXVECTOR3 hit, from(0, 0, 0), up(0, 1, 0), side(1, 0, 0);
  ASSERT_NE(D3DXPlaneIntersectLine(&hit, &plane, &from, &up), nullptr);
  ExpectVector(hit, 0, 2, 0);  // on the line beyond the two points
  // This line runs parallel to the plane and never meets it, which is reported as null.
  EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &plane, &from, &side), nullptr);
}

TEST(D3DXMeshTest, VertexSizesOfFormats) {
  // Sizes add up by component: XYZRHW with two texture pairs is 16 + 2*8 = 32, a three-float
  // texture coordinate gives 12 + 12 = 24, and XYZB2 with a diffuse colour is 12 + 8 + 4 = 24.
  struct Case {
    DWORD fvf;
    UINT size;
  } cases[] = {
      {0x142, 24},
      {0x1C4, 32},
      {D3DFVF_XYZ | D3DFVF_NORMAL, 24},
      {D3DFVF_XYZRHW | D3DFVF_TEX2, 32},
      {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 24},
      {D3DFVF_XYZB2 | D3DFVF_DIFFUSE, 24},
      {D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_SPECULAR, 20},
      {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(D3DXGetFVFVertexSize(c.fvf), c.size) << std::hex << c.fvf;
}

TEST(D3DXMeshTest, BoundingSphereIsMeanAndFarthestDistance) {
  // The step between vertices comes from the format passed below, so this layout must keep that
  // format's 24 bytes.
  struct V {
    float x, y, z;
    DWORD color;
    float u, v;
  } vertices[] = {{0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}};
  D3DXVECTOR3 centre;
  float radius = 0;
  ASSERT_EQ(D3DXComputeBoundingSphere(vertices, 4, 0x142, &centre, &radius), D3D_OK);
  // The centre is the mean of the four corners, and each corner lies sqrt(2) from it.
  ExpectVector(centre, 1, 1, 0);
  EXPECT_NEAR(radius, std::sqrt(2.0f), kTolerance);
  // No vertices is a valid call that resets both outputs to zero, whereas a null pointer with a
  // count of 4 is refused.
  ASSERT_EQ(D3DXComputeBoundingSphere(vertices, 0, 0x142, &centre, &radius), D3D_OK);
  ExpectVector(centre, 0, 0, 0);
  EXPECT_EQ(radius, 0.0f);
  EXPECT_EQ(D3DXComputeBoundingSphere(nullptr, 4, 0x142, &centre, &radius), D3DERR_INVALIDCALL);
}

TEST(D3DXColorTest, ConvertsToAndFromArgb) {
  D3DXCOLOR c(0x80FF4000u);
  EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 64.0f / 255.0f);
  EXPECT_EQ(static_cast<DWORD>(c), 0x80FF4000u);
  // 2.0 clamps to FF and -1.0 to 00, while 0.5 * 255 = 127.5 rounds up to 80.
  EXPECT_EQ(static_cast<DWORD>(D3DXCOLOR(2.0f, -1.0f, 0.5f, 1.0f)), 0xFFFF0080u);  // clamped, rounded
  // Four colours of four floats and one power value: 4*16 + 4 = 68 bytes.
  EXPECT_EQ(sizeof(D3DMATERIAL8), 68u);
}

}  // namespace
