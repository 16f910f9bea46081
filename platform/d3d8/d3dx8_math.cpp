// D3DX 8 maths in single precision. Every function may write to one of its own
// inputs: results are computed into locals first.
#include <d3dx8math.h>

#include <cmath>

namespace {

// Implements the D3DX vector, matrix, quaternion, plane and colour functions on plain floats, with
// no state kept between calls. Matrices act on row vectors from the right, so in Multiply(a, b)
// the effect of a comes first, and translation sits in the fourth row. The larger transforms are
// chains of Multiply over small builders, and the quaternion product keeps the same
// first-then-second order. Functions with an out pointer return it so that calls can nest; the
// matrix inverse and the plane-line intersection return null instead when there is no answer, as
// does the unprojection that needs the inverse.
D3DXMATRIX Multiply(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

D3DXMATRIX IdentityMatrix() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

}  // namespace

// ---- operators ------------------------------------------------------------------------

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& mat) {
  *this = Multiply(*this, mat);
  return *this;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& mat) const { return Multiply(*this, mat); }

// The rotation held in this object comes first and q's second, the same order as the matrix
// operators. Passing this as both output and input relies on D3DXQuaternionMultiply copying its
// operands before it writes.
D3DXQUATERNION& D3DXQUATERNION::operator*=(const D3DXQUATERNION& q) {
  D3DXQuaternionMultiply(this, this, &q);
  return *this;
}

D3DXQUATERNION D3DXQUATERNION::operator*(const D3DXQUATERNION& q) const {
  D3DXQUATERNION r;
  D3DXQuaternionMultiply(&r, this, &q);
  return r;
}

// Packs the colour as alpha, red, green, blue from the top byte down. Each channel is clamped to
// 0..1 and rounded to nearest: 0.5 becomes 127.5 + 0.5 = 128, or 0x80.
D3DXCOLOR::operator DWORD() const {
  auto byte = [](float f) -> DWORD {
    // Written as a negated test so that NaN, which fails every ordered comparison, also ends up as
    // 0 instead of reaching the cast.
    if (!(f > 0.0f)) return 0;
    // Without this cap a channel above 1 would give more than 255 and spill into the neighbouring
    // byte when shifted.
    if (f >= 1.0f) return 0xFF;
    return static_cast<DWORD>(f * 255.0f + 0.5f);
  };
  return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

// ---- 2D vectors ---------------------------------------------------------------------------

float D3DXVec2Length(const D3DXVECTOR2* v) { return std::sqrt(v->x * v->x + v->y * v->y); }

D3DXVECTOR2* D3DXVec2Add(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = D3DXVECTOR2(a->x + b->x, a->y + b->y);
  return out;
}
D3DXVECTOR2* D3DXVec2Subtract(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = D3DXVECTOR2(a->x - b->x, a->y - b->y);
  return out;
}
// Works per component, so the result can mix the two inputs: (1, 5) and (3, 2) give (1, 2). If
// either component is NaN the comparison fails and b's component is taken.
D3DXVECTOR2* D3DXVec2Minimize(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = D3DXVECTOR2(a->x < b->x ? a->x : b->x, a->y < b->y ? a->y : b->y);
  return out;
}
D3DXVECTOR2* D3DXVec2Maximize(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
  *out = D3DXVECTOR2(a->x > b->x ? a->x : b->x, a->y > b->y ? a->y : b->y);
  return out;
}
D3DXVECTOR2* D3DXVec2Scale(D3DXVECTOR2* out, const D3DXVECTOR2* v, float s) {
  *out = D3DXVECTOR2(v->x * s, v->y * s);
  return out;
}
// The weight s is not clamped: 0 gives a, and values outside 0..1 extrapolate along the line. From
// 2 to 6, s = 0.25 gives 3 and s = 1.5 gives 8.
D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b, float s) {
  *out = D3DXVECTOR2(a->x + s * (b->x - a->x), a->y + s * (b->y - a->y));
  return out;
}
// A zero vector stays zero instead of turning into NaN through 0 / 0. Otherwise (3, 4) has length
// 5 and becomes (0.6, 0.8).
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
  float len = D3DXVec2Length(v);
  *out = len == 0.0f ? D3DXVECTOR2(0.0f, 0.0f) : D3DXVECTOR2(v->x / len, v->y / len);
  return out;
}
// Treats v as the point (x, y, 0, 1): the third row drops out and the fourth is added whole. The
// result keeps its w undivided.
D3DXVECTOR4* D3DXVec2Transform(D3DXVECTOR4* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
  float x = v->x, y = v->y;
  *out = D3DXVECTOR4(x * m->_11 + y * m->_21 + m->_41, x * m->_12 + y * m->_22 + m->_42,
                     x * m->_13 + y * m->_23 + m->_43, x * m->_14 + y * m->_24 + m->_44);
  return out;
}
// Transforms as a point, then divides by w to come back from homogeneous coordinates. The caller
// must avoid points whose transformed w is 0, since the divisor is not tested.
D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 t;
  D3DXVec2Transform(&t, v, m);
  *out = D3DXVECTOR2(t.x / t.w, t.y / t.w);
  return out;
}
// Treats v as a direction with w = 0, so the translation row has no effect and no divide is
// needed. The matrix is applied as given; surface normals under uneven scaling need its inverse
// transpose from the caller.
D3DXVECTOR2* D3DXVec2TransformNormal(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
  float x = v->x, y = v->y;
  *out = D3DXVECTOR2(x * m->_11 + y * m->_21, x * m->_12 + y * m->_22);
  return out;
}

// ---- 3D vectors ---------------------------------------------------------------------------

float D3DXVec3Length(const D3DXVECTOR3* v) { return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z); }

// Follows the usual cyclic order, so (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping the
// inputs flips the sign. Parallel inputs give a zero vector. All three components are built before
// the assignment, so out may be a or b.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
  return out;
}
D3DXVECTOR3* D3DXVec3Add(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->x + b->x, a->y + b->y, a->z + b->z);
  return out;
}
D3DXVECTOR3* D3DXVec3Subtract(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->x - b->x, a->y - b->y, a->z - b->z);
  return out;
}
D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->x < b->x ? a->x : b->x, a->y < b->y ? a->y : b->y, a->z < b->z ? a->z : b->z);
  return out;
}
D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
  *out = D3DXVECTOR3(a->x > b->x ? a->x : b->x, a->y > b->y ? a->y : b->y, a->z > b->z ? a->z : b->z);
  return out;
}
D3DXVECTOR3* D3DXVec3Scale(D3DXVECTOR3* out, const D3DXVECTOR3* v, float s) {
  *out = D3DXVECTOR3(v->x * s, v->y * s, v->z * s);
  return out;
}
D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
  *out = D3DXVECTOR3(a->x + s * (b->x - a->x), a->y + s * (b->y - a->y), a->z + s * (b->z - a->z));
  return out;
}
// As in 2D, a zero vector comes back as zero. The look-at and plane-from-points code pass through
// here with cross products that can be zero.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
  float len = D3DXVec3Length(v);
  *out = len == 0.0f ? D3DXVECTOR3(0.0f, 0.0f, 0.0f) : D3DXVECTOR3(v->x / len, v->y / len, v->z / len);
  return out;
}
// The point's w is taken as 1, which adds the fourth row in full. With a projection matrix the
// resulting w carries depth, and D3DXVec3TransformCoord is the variant that divides by it.
D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  float x = v->x, y = v->y, z = v->z;
  *out = D3DXVECTOR4(x * m->_11 + y * m->_21 + z * m->_31 + m->_41, x * m->_12 + y * m->_22 + z * m->_32 + m->_42,
                     x * m->_13 + y * m->_23 + z * m->_33 + m->_43, x * m->_14 + y * m->_24 + z * m->_34 + m->_44);
  return out;
}
D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  D3DXVECTOR4 t;
  D3DXVec3Transform(&t, v, m);
  *out = D3DXVECTOR3(t.x / t.w, t.y / t.w, t.z / t.w);
  return out;
}
// Uses only the upper 3 x 3 part, so moving an object leaves its directions alone. The length is
// not restored: a matrix that scales by 2 doubles the result.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
  float x = v->x, y = v->y, z = v->z;
  *out = D3DXVECTOR3(x * m->_11 + y * m->_21 + z * m->_31, x * m->_12 + y * m->_22 + z * m->_32,
                     x * m->_13 + y * m->_23 + z * m->_33);
  return out;
}

namespace {

// Builds the chain from object space to clip space: world first, then view, then projection,
// although the parameters come in the reverse order. A null matrix counts as identity and its step
// is skipped.
D3DXMATRIX WorldViewProjection(const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
  D3DXMATRIX m = world ? *world : IdentityMatrix();
  if (view) m = Multiply(m, *view);
  if (projection) m = Multiply(m, *projection);
  return m;
}

}  // namespace

// Carries a point from object space to the viewport. After the divide by w, x and y span -1..1 and
// depth 0..1 for points inside the view; with a null viewport those values are returned unscaled.
D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT8* viewport,
                             const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
  D3DXMATRIX m = WorldViewProjection(projection, view, world);
  D3DXVECTOR3 p;
  D3DXVec3TransformCoord(&p, v, &m);
  if (viewport) {
    // Maps -1..1 onto the viewport width: with X = 0 and Width = 640, an x of 0 lands at (1 + 0) *
    // 640 * 0.5 = 320.
    p.x = static_cast<float>(viewport->X) + (1.0f + p.x) * static_cast<float>(viewport->Width) * 0.5f;
    // The sign of y is flipped because clip space grows upwards and the viewport downwards: y = 1
    // lands on the top edge at Y, and y = -1 at Y + Height.
    p.y = static_cast<float>(viewport->Y) + (1.0f - p.y) * static_cast<float>(viewport->Height) * 0.5f;
    p.z = viewport->MinZ + p.z * (viewport->MaxZ - viewport->MinZ);
  }
  *out = p;
  return out;
}

// Runs D3DXVec3Project backwards: the viewport mapping is undone first, then the inverse of the
// combined matrix is applied. The viewport must have nonzero width, height and depth range, as
// each is a divisor here.
D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT8* viewport,
                               const D3DXMATRIX* projection, const D3DXMATRIX* view, const D3DXMATRIX* world) {
  D3DXMATRIX m = WorldViewProjection(projection, view, world);
  D3DXMATRIX inverse;
  // A combined matrix with no inverse gives null, and out is left as it was.
  if (!D3DXMatrixInverse(&inverse, nullptr, &m)) return nullptr;
  D3DXVECTOR3 p = *v;
  if (viewport) {
    // Inverts the projection's x mapping: with X = 0 and Width = 640, pixel 320 gives 320 * 2 /
    // 640 - 1 = 0.
    p.x = (p.x - static_cast<float>(viewport->X)) * 2.0f / static_cast<float>(viewport->Width) - 1.0f;
    p.y = 1.0f - (p.y - static_cast<float>(viewport->Y)) * 2.0f / static_cast<float>(viewport->Height);
    p.z = (p.z - viewport->MinZ) / (viewport->MaxZ - viewport->MinZ);
  }
  // The divide by w inside this call matters here too, because the inverse of a perspective matrix
  // generally yields a w other than 1.
  D3DXVec3TransformCoord(out, &p, &inverse);
  return out;
}

// ---- 4D vectors ---------------------------------------------------------------------------

float D3DXVec4Length(const D3DXVECTOR4* v) {
  return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z + v->w * v->w);
}
D3DXVECTOR4* D3DXVec4Add(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  *out = *a + *b;
  return out;
}
D3DXVECTOR4* D3DXVec4Subtract(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  *out = *a - *b;
  return out;
}
D3DXVECTOR4* D3DXVec4Minimize(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  *out = D3DXVECTOR4(a->x < b->x ? a->x : b->x, a->y < b->y ? a->y : b->y, a->z < b->z ? a->z : b->z,
                     a->w < b->w ? a->w : b->w);
  return out;
}
D3DXVECTOR4* D3DXVec4Maximize(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
  *out = D3DXVECTOR4(a->x > b->x ? a->x : b->x, a->y > b->y ? a->y : b->y, a->z > b->z ? a->z : b->z,
                     a->w > b->w ? a->w : b->w);
  return out;
}
D3DXVECTOR4* D3DXVec4Scale(D3DXVECTOR4* out, const D3DXVECTOR4* v, float s) {
  *out = *v * s;
  return out;
}
D3DXVECTOR4* D3DXVec4Lerp(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, float s) {
  *out = D3DXVECTOR4(a->x + s * (b->x - a->x), a->y + s * (b->y - a->y), a->z + s * (b->z - a->z),
                     a->w + s * (b->w - a->w));
  return out;
}
// All four components count towards the length, so this is not the divide by w that turns a
// homogeneous point into a 3D one.
D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) {
  float len = D3DXVec4Length(v);
  *out = len == 0.0f ? D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f) : D3DXVECTOR4(v->x / len, v->y / len, v->z / len, v->w / len);
  return out;
}
// Unlike the 3D form, the vector supplies its own w: 1 applies the translation row, 0 ignores it,
// and other values scale it.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
  float x = v->x, y = v->y, z = v->z, w = v->w;
  *out = D3DXVECTOR4(x * m->_11 + y * m->_21 + z * m->_31 + w * m->_41, x * m->_12 + y * m->_22 + z * m->_32 + w * m->_42,
                     x * m->_13 + y * m->_23 + z * m->_33 + w * m->_43, x * m->_14 + y * m->_24 + z * m->_34 + w * m->_44);
  return out;
}

// ---- matrices ---------------------------------------------------------------------------------

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

// The test is for identity itself, without tolerance. A matrix multiplied by its computed inverse
// may miss it through rounding alone.
BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* m) { return *m == IdentityMatrix() ? TRUE : FALSE; }

namespace {

// Cofactors from the 2 x 2 minors of the upper and the lower two rows.
struct Minors {
  // The s values come from rows 0 and 1, the c values from rows 2 and 3. Index 0 to 5 stands for
  // the column pairs 01, 02, 03, 12, 13, 23 in both sets, so s and c entries whose indices add up
  // to 5 cover all four columns between them.
  float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5, det;
};

Minors MinorsOf(const D3DXMATRIX& a) {
  Minors n;
  n.s0 = a.m[0][0] * a.m[1][1] - a.m[1][0] * a.m[0][1];
  n.s1 = a.m[0][0] * a.m[1][2] - a.m[1][0] * a.m[0][2];
  n.s2 = a.m[0][0] * a.m[1][3] - a.m[1][0] * a.m[0][3];
  n.s3 = a.m[0][1] * a.m[1][2] - a.m[1][1] * a.m[0][2];
  n.s4 = a.m[0][1] * a.m[1][3] - a.m[1][1] * a.m[0][3];
  n.s5 = a.m[0][2] * a.m[1][3] - a.m[1][2] * a.m[0][3];
  n.c5 = a.m[2][2] * a.m[3][3] - a.m[3][2] * a.m[2][3];
  n.c4 = a.m[2][1] * a.m[3][3] - a.m[3][1] * a.m[2][3];
  n.c3 = a.m[2][1] * a.m[3][2] - a.m[3][1] * a.m[2][2];
  n.c2 = a.m[2][0] * a.m[3][3] - a.m[3][0] * a.m[2][3];
  n.c1 = a.m[2][0] * a.m[3][2] - a.m[3][0] * a.m[2][2];
  n.c0 = a.m[2][0] * a.m[3][1] - a.m[3][0] * a.m[2][1];
  // Laplace expansion along the upper two rows: each upper minor meets the lower minor of the
  // other two columns, with alternating sign set by the column pair. For the identity only s0 and
  // c5 are 1, so the determinant is 1.
  n.det = n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
  return n;
}

}  // namespace

float D3DXMatrixDeterminant(const D3DXMATRIX* m) { return MinorsOf(*m).det; }

// The local copy allows out to be m. Written in place, element [0][1] would be overwritten with
// [1][0] before the loop came to read it for [1][0].
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  *out = Multiply(*a, *b);
  return out;
}

// Gives the transpose of a b, the layout wanted where each vector is dotted with a row of
// constants, as in Direct3D 8 vertex shaders.
D3DXMATRIX* D3DXMatrixMultiplyTranspose(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
  D3DXMATRIX r = Multiply(*a, *b);
  return D3DXMatrixTranspose(out, &r);
}

// Divides the adjugate by the determinant, taking each 3 x 3 cofactor from the shared 2 x 2
// minors. Results in columns 0 and 1 use the lower-row c minors, those in columns 2 and 3 the
// upper-row s minors.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
  const D3DXMATRIX& a = *m;
  Minors n = MinorsOf(a);
  // Stored before the singularity test, so the caller receives the 0 even when null is returned.
  if (determinant) *determinant = n.det;
  // Only an exact 0 is refused, and out is then untouched. A nearly singular matrix still goes
  // through with a very large k.
  if (n.det == 0.0f) return nullptr;
  float k = 1.0f / n.det;
  D3DXMATRIX r;
  r.m[0][0] = (a.m[1][1] * n.c5 - a.m[1][2] * n.c4 + a.m[1][3] * n.c3) * k;
  r.m[0][1] = (-a.m[0][1] * n.c5 + a.m[0][2] * n.c4 - a.m[0][3] * n.c3) * k;
  r.m[0][2] = (a.m[3][1] * n.s5 - a.m[3][2] * n.s4 + a.m[3][3] * n.s3) * k;
  r.m[0][3] = (-a.m[2][1] * n.s5 + a.m[2][2] * n.s4 - a.m[2][3] * n.s3) * k;
  r.m[1][0] = (-a.m[1][0] * n.c5 + a.m[1][2] * n.c2 - a.m[1][3] * n.c1) * k;
  r.m[1][1] = (a.m[0][0] * n.c5 - a.m[0][2] * n.c2 + a.m[0][3] * n.c1) * k;
  r.m[1][2] = (-a.m[3][0] * n.s5 + a.m[3][2] * n.s2 - a.m[3][3] * n.s1) * k;
  r.m[1][3] = (a.m[2][0] * n.s5 - a.m[2][2] * n.s2 + a.m[2][3] * n.s1) * k;
  r.m[2][0] = (a.m[1][0] * n.c4 - a.m[1][1] * n.c2 + a.m[1][3] * n.c0) * k;
  r.m[2][1] = (-a.m[0][0] * n.c4 + a.m[0][1] * n.c2 - a.m[0][3] * n.c0) * k;
  r.m[2][2] = (a.m[3][0] * n.s4 - a.m[3][1] * n.s2 + a.m[3][3] * n.s0) * k;
  r.m[2][3] = (-a.m[2][0] * n.s4 + a.m[2][1] * n.s2 - a.m[2][3] * n.s0) * k;
  r.m[3][0] = (-a.m[1][0] * n.c3 + a.m[1][1] * n.c1 - a.m[1][2] * n.c0) * k;
  r.m[3][1] = (a.m[0][0] * n.c3 - a.m[0][1] * n.c1 + a.m[0][2] * n.c0) * k;
  r.m[3][2] = (-a.m[3][0] * n.s3 + a.m[3][1] * n.s1 - a.m[3][2] * n.s0) * k;
  r.m[3][3] = (a.m[2][0] * n.s3 - a.m[2][1] * n.s1 + a.m[2][2] * n.s0) * k;
  *out = r;
  return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
  *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
  *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
  return out;
}

// A positive angle turns +y towards +z: at 90 degrees the second row is about (0, 0, 1), which is
// where (0, 1, 0) goes.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
  return out;
}

// A positive angle turns +z towards +x, which is why the minus sign sits in the first row here and
// not in the third.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
  return out;
}

D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  return out;
}

// Builds the rotation from the unit axis, cosine and sine. For the z axis at 90 degrees c = 0, s =
// 1 and t = 1, so the first row is (0, 1, 0), as in D3DXMatrixRotationZ. The axis may have any
// length but zero, which would leave only the cosine on the diagonal.
D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 v;
  D3DXVec3Normalize(&v, axis);
  float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  *out = D3DXMATRIX(t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,
                    t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,
                    t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0,  //
                    0, 0, 0, 1);
  return out;
}

// Expects a unit quaternion and does not normalize it. For (0, 0, 0.7071, 0.7071), a quarter turn
// about z, the first row is 1 - 2 * 0.5 = 0 and 2 * 0.5 = 1, so +x goes to +y.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
  float x = q->x, y = q->y, z = q->z, w = q->w;
  *out = D3DXMATRIX(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0,
                    2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0,
                    2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0,  //
                    0, 0, 0, 1);
  return out;
}

// Roll about z is applied first, then pitch about x, then yaw about y, whatever the parameter
// order suggests. Changing the product order changes the orientation whenever more than one angle
// is in play.
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
  D3DXMATRIX z, x, y;
  D3DXMatrixRotationZ(&z, roll);
  D3DXMatrixRotationX(&x, pitch);
  D3DXMatrixRotationY(&y, yaw);
  *out = Multiply(Multiply(z, x), y);
  return out;
}

namespace {

// With sign -1 it moves a centre to the origin, and with +1 it moves it back. A null vector gives
// the identity, so optional centres need no special case in the callers.
D3DXMATRIX TranslationOf(const D3DXVECTOR3* v, float sign) {
  D3DXMATRIX m;
  if (v)
    D3DXMatrixTranslation(&m, sign * v->x, sign * v->y, sign * v->z);
  else
    D3DXMatrixIdentity(&m);
  return m;
}

// The inverse flag gives the opposite rotation, used to enter a rotated scaling frame before
// leaving it again. Null means no rotation.
D3DXMATRIX RotationOf(const D3DXQUATERNION* q, bool inverse) {
  D3DXMATRIX m;
  if (!q) return IdentityMatrix();
  D3DXQUATERNION r = *q;
  if (inverse) D3DXQuaternionInverse(&r, q);
  D3DXMatrixRotationQuaternion(&m, &r);
  return m;
}

}  // namespace

// Each optional part that is null acts as identity. The steps run in order of application: scale
// about scalingCenter along axes turned by scalingRotation, rotate about rotationCenter, then
// translate. With centre x = 1 and scale 2, a point at x = 3 goes to 2, then 4, then back to 5.
D3DXMATRIX* D3DXMatrixTransformation(D3DXMATRIX* out, const D3DXVECTOR3* scalingCenter,
                                     const D3DXQUATERNION* scalingRotation, const D3DXVECTOR3* scaling,
                                     const D3DXVECTOR3* rotationCenter, const D3DXQUATERNION* rotation,
                                     const D3DXVECTOR3* translation) {
  D3DXMATRIX s;
  if (scaling)
    D3DXMatrixScaling(&s, scaling->x, scaling->y, scaling->z);
  else
    D3DXMatrixIdentity(&s);
  D3DXMATRIX m = TranslationOf(scalingCenter, -1.0f);
  // Together with the forward rotation after the scale, this lets scaling act along turned axes.
  // With equal scale factors and a unit quaternion the two rotations cancel.
  m = Multiply(m, RotationOf(scalingRotation, true));
  m = Multiply(m, s);
  m = Multiply(m, RotationOf(scalingRotation, false));
  m = Multiply(m, TranslationOf(scalingCenter, 1.0f));
  m = Multiply(m, TranslationOf(rotationCenter, -1.0f));
  m = Multiply(m, RotationOf(rotation, false));
  m = Multiply(m, TranslationOf(rotationCenter, 1.0f));
  m = Multiply(m, TranslationOf(translation, 1.0f));
  *out = m;
  return out;
}

// The uniform scale comes before the move to the rotation centre, so it is taken about the origin
// and not about that centre. The centre itself is therefore given in already scaled coordinates.
D3DXMATRIX* D3DXMatrixAffineTransformation(D3DXMATRIX* out, float scaling, const D3DXVECTOR3* rotationCenter,
                                           const D3DXQUATERNION* rotation, const D3DXVECTOR3* translation) {
  D3DXMATRIX m;
  D3DXMatrixScaling(&m, scaling, scaling, scaling);
  m = Multiply(m, TranslationOf(rotationCenter, -1.0f));
  m = Multiply(m, RotationOf(rotation, false));
  m = Multiply(m, TranslationOf(rotationCenter, 1.0f));
  m = Multiply(m, TranslationOf(translation, 1.0f));
  *out = m;
  return out;
}

namespace {

// Builds an orthonormal view basis and stores the axes as columns, which makes the matrix the
// inverse of the camera's rotation. The fourth row holds the negated eye position measured along
// those axes, so the eye maps to the origin.
D3DXMATRIX* LookAt(D3DXMATRIX* out, const D3DXVECTOR3& eye, const D3DXVECTOR3& forward, const D3DXVECTOR3& up) {
  D3DXVECTOR3 z, x, y;
  D3DXVec3Normalize(&z, &forward);
  // The up vector need not be perpendicular to forward, only not parallel to it: a parallel one
  // makes this cross product zero and leaves no x or y axis.
  D3DXVec3Cross(&x, &up, &z);
  D3DXVec3Normalize(&x, &x);
  // Needs no normalizing, since z and x are already perpendicular unit vectors.
  D3DXVec3Cross(&y, &z, &x);
  *out = D3DXMATRIX(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -D3DXVec3Dot(&x, &eye),
                    -D3DXVec3Dot(&y, &eye), -D3DXVec3Dot(&z, &eye), 1);
  return out;
}

}  // namespace

D3DXMATRIX* D3DXMatrixLookAtRH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  // Right-handed views look down -z, so the z axis points from the target back to the eye; the
  // left-handed form uses the opposite difference.
  return LookAt(out, *eye, *eye - *at, *up);
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  return LookAt(out, *eye, *at - *eye, *up);
}

// The width and height are measured at the near plane. The -1 sets w to -z, positive for points in
// front of a right-handed camera, and depth after the divide runs from 0 at zn to 1 at zf.
D3DXMATRIX* D3DXMatrixPerspectiveRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2.0f * zn / w, 0, 0, 0, 0, 2.0f * zn / h, 0, 0, 0, 0, zf / (zn - zf), -1, 0, 0,
                    zn * zf / (zn - zf), 0);
  return out;
}

// Here w becomes +z. With zn = 1 and zf = 5 the depth terms are 1.25 and -1.25: z = 1 gives 0 / 1
// = 0, and z = 5 gives 5 / 5 = 1.
D3DXMATRIX* D3DXMatrixPerspectiveLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2.0f * zn / w, 0, 0, 0, 0, 2.0f * zn / h, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0,
                    zn * zf / (zn - zf), 0);
  return out;
}

// The angle is the full vertical one in radians, hence the half in the tangent. At 90 degrees
// yScale is 1, and an aspect of 2 (width over height) makes xScale 0.5.
D3DXMATRIX* D3DXMatrixPerspectiveFovRH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  float yScale = 1.0f / std::tan(fovy / 2.0f);
  float xScale = yScale / aspect;
  *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zn - zf), -1, 0, 0, zn * zf / (zn - zf), 0);
  return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
  float yScale = 1.0f / std::tan(fovy / 2.0f);
  float xScale = yScale / aspect;
  *out = D3DXMATRIX(xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, zf / (zf - zn), 1, 0, 0, -zn * zf / (zf - zn), 0);
  return out;
}

// The third-row offsets shift an asymmetric window to the centre and vanish when l = -r and b =
// -t. They sit in the z row so that the later divide by w turns them into constants.
D3DXMATRIX* D3DXMatrixPerspectiveOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                             float zf) {
  *out = D3DXMATRIX(2.0f * zn / (r - l), 0, 0, 0, 0, 2.0f * zn / (t - b), 0, 0, (l + r) / (r - l), (t + b) / (t - b),
                    zf / (zn - zf), -1, 0, 0, zn * zf / (zn - zf), 0);
  return out;
}

// The offsets have the opposite sign from the right-handed form because w is +z here. With l = 0,
// r = 2 and zn = 1, a point at x = 2, z = 1 gives 2 - 1 = 1, the right edge.
D3DXMATRIX* D3DXMatrixPerspectiveOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                             float zf) {
  *out = D3DXMATRIX(2.0f * zn / (r - l), 0, 0, 0, 0, 2.0f * zn / (t - b), 0, 0, (l + r) / (l - r), (t + b) / (b - t),
                    zf / (zf - zn), 1, 0, 0, zn * zf / (zn - zf), 0);
  return out;
}

// The last column leaves w at 1, so size does not change with distance and depth is linear.
// Visible z values are negative: zn = 1 and zf = 5 map z = -1 to 0 and z = -5 to 1.
D3DXMATRIX* D3DXMatrixOrthoRH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, 1.0f / (zn - zf), 0, 0, 0, zn / (zn - zf), 1);
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
  *out = D3DXMATRIX(2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, 1.0f / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterRH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf) {
  *out = D3DXMATRIX(2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, 1.0f / (zn - zf), 0, (l + r) / (l - r),
                    (t + b) / (b - t), zn / (zn - zf), 1);
  return out;
}

// The offsets go into the fourth row, as there is no divide by depth. For l = 0 and r = 640, x =
// 640 gives 2 - 1 = 1; passing b = 480 and t = 0 puts y = 0 at the top.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn, float zf) {
  *out = D3DXMATRIX(2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, 1.0f / (zf - zn), 0, (l + r) / (l - r),
                    (t + b) / (b - t), zn / (zn - zf), 1);
  return out;
}

// Flattens geometry onto the plane, away from the light; light w is 0 for a direction and 1 for a
// position. A point v becomes d * v minus its plane distance times the light, so points on the
// plane stay put after the divide by w. With plane y = 0 and light (0, 1, 0, 0), (2, 3, 0) goes to
// (2, 0, 0).
D3DXMATRIX* D3DXMatrixShadow(D3DXMATRIX* out, const D3DXVECTOR4* light, const D3DXPLANE* plane) {
  D3DXPLANE p;
  D3DXPlaneNormalize(&p, plane);
  float d = D3DXPlaneDot(&p, light);
  const float pl[4] = {p.a, p.b, p.c, p.d};
  const float l[4] = {light->x, light->y, light->z, light->w};
  D3DXMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = (i == j ? d : 0.0f) - pl[i] * l[j];
  *out = r;
  return out;
}

// Moves each point by twice its signed distance along the normal, which holds only for a unit
// normal, hence the normalizing. For the plane y = 1, that is (0, 1, 0, -1), y = 3 becomes -3 + 2
// = -1.
D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* out, const D3DXPLANE* plane) {
  D3DXPLANE p;
  D3DXPlaneNormalize(&p, plane);
  *out = D3DXMATRIX(-2.0f * p.a * p.a + 1.0f, -2.0f * p.b * p.a, -2.0f * p.c * p.a, 0,  //
                    -2.0f * p.a * p.b, -2.0f * p.b * p.b + 1.0f, -2.0f * p.c * p.b, 0,  //
                    -2.0f * p.a * p.c, -2.0f * p.b * p.c, -2.0f * p.c * p.c + 1.0f, 0,  //
                    -2.0f * p.a * p.d, -2.0f * p.b * p.d, -2.0f * p.c * p.d, 1);
  return out;
}

// ---- quaternions ------------------------------------------------------------------------------

float D3DXQuaternionLength(const D3DXQUATERNION* q) {
  return std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
}

D3DXQUATERNION* D3DXQuaternionIdentity(D3DXQUATERNION* out) {
  *out = D3DXQUATERNION(0, 0, 0, 1);
  return out;
}

BOOL D3DXQuaternionIsIdentity(const D3DXQUATERNION* q) {
  return q->x == 0.0f && q->y == 0.0f && q->z == 0.0f && q->w == 1.0f ? TRUE : FALSE;
}

D3DXQUATERNION* D3DXQuaternionConjugate(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  *out = D3DXQUATERNION(-q->x, -q->y, -q->z, q->w);
  return out;
}

// Either output may be null. The axis is the vector part as it stands, so for a unit quaternion
// its length is the sine of half the angle, not 1. A w of 0.7071 gives an angle of twice 45
// degrees.
void D3DXQuaternionToAxisAngle(const D3DXQUATERNION* q, D3DXVECTOR3* axis, float* angle) {
  if (axis) *axis = D3DXVECTOR3(q->x, q->y, q->z);
  if (angle) *angle = 2.0f * std::acos(q->w);
}

// Expects a pure rotation in the upper 3 x 3 part. Each branch takes the root for a component that
// is sure not to be near zero, then gets the others by dividing by it. A quarter turn about z has
// trace 1, so w = 0.7071, s = 0.3536 and z = 2 * 0.3536 = 0.7071.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
  float trace = m->_11 + m->_22 + m->_33;
  D3DXQUATERNION q;
  if (trace > 0.0f) {
    float w = std::sqrt(trace + 1.0f) * 0.5f;
    float s = 0.25f / w;
    q = D3DXQUATERNION((m->_23 - m->_32) * s, (m->_31 - m->_13) * s, (m->_12 - m->_21) * s, w);
  } else if (m->_11 >= m->_22 && m->_11 >= m->_33) {
    float x = std::sqrt(1.0f + m->_11 - m->_22 - m->_33) * 0.5f;
    float s = 0.25f / x;
    q = D3DXQUATERNION(x, (m->_12 + m->_21) * s, (m->_13 + m->_31) * s, (m->_23 - m->_32) * s);
  } else if (m->_22 >= m->_33) {
    float y = std::sqrt(1.0f + m->_22 - m->_11 - m->_33) * 0.5f;
    float s = 0.25f / y;
    q = D3DXQUATERNION((m->_12 + m->_21) * s, y, (m->_23 + m->_32) * s, (m->_31 - m->_13) * s);
  } else {
    float z = std::sqrt(1.0f + m->_33 - m->_11 - m->_22) * 0.5f;
    float s = 0.25f / z;
    q = D3DXQUATERNION((m->_13 + m->_31) * s, (m->_23 + m->_32) * s, z, (m->_12 - m->_21) * s);
  }
  *out = q;
  return out;
}

// Half the angle is used because a quaternion acts twice when it rotates a vector. The axis is
// normalized first so that the result has unit length.
D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
  D3DXVECTOR3 v;
  D3DXVec3Normalize(&v, axis);
  float s = std::sin(angle / 2.0f);
  *out = D3DXQUATERNION(v.x * s, v.y * s, v.z * s, std::cos(angle / 2.0f));
  return out;
}

// Combines roll, pitch and yaw in the same order as D3DXMatrixRotationYawPitchRoll, so both
// describe the same orientation.
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch, float roll) {
  D3DXQUATERNION z(0, 0, std::sin(roll / 2.0f), std::cos(roll / 2.0f));
  D3DXQUATERNION x(std::sin(pitch / 2.0f), 0, 0, std::cos(pitch / 2.0f));
  D3DXQUATERNION y(0, std::sin(yaw / 2.0f), 0, std::cos(yaw / 2.0f));
  D3DXQUATERNION zx;
  D3DXQuaternionMultiply(&zx, &z, &x);
  D3DXQuaternionMultiply(out, &zx, &y);
  return out;
}

D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b) {
  // The rotation of a followed by that of b: the Hamilton product b a.
  const D3DXQUATERNION p = *b, q = *a;
  *out = D3DXQUATERNION(p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
                        p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
  return out;
}

D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  float len = D3DXQuaternionLength(q);
  *out = len == 0.0f ? D3DXQUATERNION(0, 0, 0, 0) : D3DXQUATERNION(q->x / len, q->y / len, q->z / len, q->w / len);
  return out;
}

// Divides the conjugate by the squared length, which makes the product with q the identity even
// when q is not of unit length: (0, 0, 0, 2) gives w = 2 / 4 = 0.5. A zero quaternion yields zero.
// For unit input this equals the conjugate.
D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  float n = D3DXQuaternionLengthSq(q);
  if (n == 0.0f) {
    *out = D3DXQUATERNION(0, 0, 0, 0);
    return out;
  }
  *out = D3DXQUATERNION(-q->x / n, -q->y / n, -q->z / n, q->w / n);
  return out;
}

D3DXQUATERNION* D3DXQuaternionLn(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  // Rounding can push w of a unit quaternion slightly past 1, where acos would return NaN.
  float w = q->w > 1.0f ? 1.0f : (q->w < -1.0f ? -1.0f : q->w);
  float theta = std::acos(w);
  float s = std::sin(theta);
  // The ratio theta / s tends to 1 as the angle goes to 0, so 1 is the right limit for the
  // identity, whose logarithm is zero.
  float k = s == 0.0f ? 1.0f : theta / s;
  *out = D3DXQUATERNION(q->x * k, q->y * k, q->z * k, 0.0f);
  return out;
}

// Undoes D3DXQuaternionLn for unit quaternions: the vector part's length is the half angle and its
// w is ignored. A zero vector gives the identity, with k set to its limit of 1.
D3DXQUATERNION* D3DXQuaternionExp(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
  float theta = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z);
  float k = theta == 0.0f ? 1.0f : std::sin(theta) / theta;
  *out = D3DXQUATERNION(q->x * k, q->y * k, q->z * k, std::cos(theta));
  return out;
}

// Moves at constant angular speed between two unit quaternions. Halfway from the identity to a
// quarter turn about z, theta is 45 degrees and both weights are 0.5412, giving z = 0.3827 and w =
// 0.9239, a turn of 45 degrees.
D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* a, const D3DXQUATERNION* b,
                                    float t) {
  D3DXQUATERNION to = *b;
  float c = D3DXQuaternionDot(a, b);
  // A quaternion and its negation are the same rotation. Flipping one when the dot product is
  // negative makes the path take the shorter way round.
  if (c < 0.0f) {
    c = -c;
    to = -to;
  }
  float k0, k1;
  // For nearly equal inputs the sine in the divisor approaches 0, so plain linear weights take
  // over. This also keeps a dot product rounded above 1 away from acos.
  if (1.0f - c > 1e-6f) {
    float theta = std::acos(c);
    float s = std::sin(theta);
    k0 = std::sin((1.0f - t) * theta) / s;
    k1 = std::sin(t * theta) / s;
  } else {
    k0 = 1.0f - t;
    k1 = t;
  }
  *out = D3DXQUATERNION(k0 * a->x + k1 * to.x, k0 * a->y + k1 * to.y, k0 * a->z + k1 * to.z, k0 * a->w + k1 * to.w);
  return out;
}

// ---- planes -----------------------------------------------------------------------------------

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
  // Only the normal counts towards the length. A zero normal gives an all-zero plane, whatever d
  // was.
  float len = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
  *out = len == 0.0f ? D3DXPLANE(0, 0, 0, 0) : D3DXPLANE(p->a / len, p->b / len, p->c / len, p->d / len);
  return out;
}

// Treats the two points as an endless line: t is not limited to 0..1, so the hit may lie outside
// the segment. The plane need not be normalized, since the normal's length cancels in the
// quotient.
D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* v1,
                                    const D3DXVECTOR3* v2) {
  D3DXVECTOR3 d(v2->x - v1->x, v2->y - v1->y, v2->z - v1->z);
  float dot = p->a * d.x + p->b * d.y + p->c * d.z;
  // A line parallel to the plane gives null and leaves out alone; so does one lying in the plane,
  // and so do two equal points.
  if (dot == 0.0f) return nullptr;
  float t = -(p->a * v1->x + p->b * v1->y + p->c * v1->z + p->d) / dot;
  *out = D3DXVECTOR3(v1->x + t * d.x, v1->y + t * d.y, v1->z + t * d.z);
  return out;
}

D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
  *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
  return out;
}

// The order of the points sets the side the normal faces: (0, 0, 0), (1, 0, 0), (0, 1, 0) give +z.
// Points on one line have no normal and produce a zero plane.
D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* v1, const D3DXVECTOR3* v2,
                               const D3DXVECTOR3* v3) {
  D3DXVECTOR3 e1 = *v2 - *v1, e2 = *v3 - *v1, n;
  D3DXVec3Cross(&n, &e1, &e2);
  D3DXVec3Normalize(&n, &n);
  return D3DXPlaneFromPointNormal(out, v1, &n);
}

// Multiplies the four coefficients by the matrix as given. To move a plane along with points
// transformed by some matrix, the caller passes the inverse transpose of that matrix. The result
// is not normalized again.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m) {
  float a = p->a, b = p->b, c = p->c, d = p->d;
  *out = D3DXPLANE(a * m->_11 + b * m->_21 + c * m->_31 + d * m->_41, a * m->_12 + b * m->_22 + c * m->_32 + d * m->_42,
                   a * m->_13 + b * m->_23 + c * m->_33 + d * m->_43, a * m->_14 + b * m->_24 + c * m->_34 + d * m->_44);
  return out;
}

// ---- colours ----------------------------------------------------------------------------------

D3DXCOLOR* D3DXColorNegative(D3DXCOLOR* out, const D3DXCOLOR* c) {
  *out = D3DXCOLOR(1.0f - c->r, 1.0f - c->g, 1.0f - c->b, c->a);
  return out;
}
// Alpha is added like the other channels and nothing is clamped, so sums may pass 1 until the
// conversion to DWORD limits them.
D3DXCOLOR* D3DXColorAdd(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) {
  *out = *a + *b;
  return out;
}
D3DXCOLOR* D3DXColorSubtract(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) {
  *out = *a - *b;
  return out;
}
D3DXCOLOR* D3DXColorScale(D3DXCOLOR* out, const D3DXCOLOR* c, float s) {
  *out = *c * s;
  return out;
}
D3DXCOLOR* D3DXColorModulate(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b) {
  *out = D3DXCOLOR(a->r * b->r, a->g * b->g, a->b * b->b, a->a * b->a);
  return out;
}
D3DXCOLOR* D3DXColorLerp(D3DXCOLOR* out, const D3DXCOLOR* a, const D3DXCOLOR* b, float s) {
  *out = D3DXCOLOR(a->r + s * (b->r - a->r), a->g + s * (b->g - a->g), a->b + s * (b->b - a->b),
                   a->a + s * (b->a - a->a));
  return out;
}
// Blends between the grey level and the colour: s = 0 gives grey, 1 leaves the colour as it is,
// and more exaggerates it. The weights add up to 1, so greys keep their brightness, and alpha is
// passed through.
D3DXCOLOR* D3DXColorAdjustSaturation(D3DXCOLOR* out, const D3DXCOLOR* c, float s) {
  float grey = c->r * 0.2125f + c->g * 0.7154f + c->b * 0.0721f;
  *out = D3DXCOLOR(grey + s * (c->r - grey), grey + s * (c->g - grey), grey + s * (c->b - grey), c->a);
  return out;
}
// Stretches each channel about the midpoint 0.5, which stays fixed. With contrast 2, 0.75 becomes
// 1 and 0.25 becomes 0; a contrast of 0 turns every colour mid-grey, with alpha kept.
D3DXCOLOR* D3DXColorAdjustContrast(D3DXCOLOR* out, const D3DXCOLOR* c, float contrast) {
  *out = D3DXCOLOR(0.5f + contrast * (c->r - 0.5f), 0.5f + contrast * (c->g - 0.5f), 0.5f + contrast * (c->b - 0.5f),
                   c->a);
  return out;
}
