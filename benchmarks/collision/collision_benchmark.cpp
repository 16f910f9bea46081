// Sphere sweeps and ground lookups on a generated map of about 50,000
// triangles, through the grid and against every record (one cell holding
// everything), with the speed ratio and the number of differing answers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "dx/dx8_3d/vornCollisionMesh.h"
#include "dx/dx8_3d/vornCollisionQuery.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"

namespace {

using namespace vornSDK::DX8;

// 157 * 157 * 2 gives 49,298 terrain triangles; the pillars add 12 * 12 * 4 * 2 = 1,152, so
// BuildMap adds 50,450.
constexpr int TerrainQuads = 157;  // per side, 2 triangles each
constexpr float QuadSize = 2.5f;
constexpr int Pillars = 12;        // per side, boxes of 4 walls

// Stays within -2 to 2, so pillars from -3 to 6 pass through the ground wherever they stand.
// Between the quad corners the triangles are flat, so the mesh can differ slightly from this
// curve.
float Height(float x, float z) { return 2.0f * std::sin(x * 0.05f) * std::cos(z * 0.07f); }

// Corners come in strip order: a b c and c b d share the edge b-c and wind alike, so both face
// along (b - a) x (c - a). On the terrain b lies towards +z and c towards +x, which gives +y,
// upwards.
void AddQuad(CCollisionMesh& mesh, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
             const D3DXVECTOR3& d, const D3DMATERIAL8& m) {
  mesh.AddTriangle(a, b, c, m);
  mesh.AddTriangle(c, b, d, m);
}

void BuildMap(CCollisionMesh& mesh) {
  GeometryTolerance = 0.0005f;
  D3DMATERIAL8 material{};
  for (int iz = 0; iz < TerrainQuads; ++iz) {
    for (int ix = 0; ix < TerrainQuads; ++ix) {
      // Multiples of 2.5 up to 392.5 are exact floats, so neighbouring quads get identical values
      // for the corners they share.
      const float x0 = ix * QuadSize, x1 = x0 + QuadSize, z0 = iz * QuadSize, z1 = z0 + QuadSize;
      AddQuad(mesh, {x0, Height(x0, z0), z0}, {x0, Height(x0, z1), z1}, {x1, Height(x1, z0), z0},
              {x1, Height(x1, z1), z1}, material);
    }
  }
  const float span = TerrainQuads * QuadSize;
  for (int pz = 0; pz < Pillars; ++pz) {
    for (int px = 0; px < Pillars; ++px) {
      // The half step puts the first pillar at about 16.4 and the last at about 376.1 of 392.5, so
      // the 3-unit boxes stay on the terrain.
      const float x0 = (px + 0.5f) * span / Pillars, z0 = (pz + 0.5f) * span / Pillars;
      const float x1 = x0 + 3.0f, z1 = z0 + 3.0f, y0 = -3.0f, y1 = 6.0f;
      AddQuad(mesh, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z0}, {x0, y1, z1}, material);  // faces -x
      AddQuad(mesh, {x1, y0, z1}, {x1, y0, z0}, {x1, y1, z1}, {x1, y1, z0}, material);  // faces +x
      AddQuad(mesh, {x1, y0, z0}, {x0, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, material);  // faces -z
      AddQuad(mesh, {x0, y0, z1}, {x1, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, material);  // faces +z
    }
  }
  mesh.Build(5.0f, 5.0f);
}

// The same records in one cell per kind: every query tests everything.
void BuildBruteForce(const CCollisionMesh& grid, CCollisionMesh& all) {
  // The records are copied first because the cells below take the addresses of these copies.
  // Growing or replacing the containers afterwards could leave the cells with stale pointers.
  all.faces = grid.faces;
  all.edges = grid.edges;
  all.vertices = grid.vertices;
  all.min = grid.min;
  all.max = grid.max;
  all.countX = all.countZ = 1;
  all.cellX = all.cellZ = 1e30f;
  for (int k = 0; k < SurfaceKindCount; ++k) {
    all.faceCells[k].assign(1, {});
    all.edgeCells[k].assign(1, {});
    all.vertexCells[k].assign(1, {});
  }
  for (auto& f : all.faces) all.faceCells[f.kind][0].push_back(&f);
  for (auto& e : all.edges) all.edgeCells[e.kind][0].push_back(&e);
  for (auto& v : all.vertices) all.vertexCells[v.kind][0].push_back(&v);
}

struct Map {
  CCollisionMesh grid, all;
  std::vector<TCollisionQuery> queries;
  Map() {
    BuildMap(grid);
    BuildBruteForce(grid, all);
    std::mt19937 random(7);
    const float span = TerrainQuads * QuadSize;
    // The margin of 1 exceeds radius plus sideways move, 0.5 + 0.3, so a sphere stays over the
    // map.
    std::uniform_real_distribution<float> where(1.0f, span - 1.0f), turn(0.0f, 6.2831853f);
    for (int i = 0; i < 1024; ++i) {
      TCollisionQuery q{};
      const float x = where(random), z = where(random), a = turn(random);
      // With radius 0.5 and its centre 0.45 above the surface height, the sphere starts about 0.05
      // deep and then moves down, so the sweep has contact to resolve.
      q.position = D3DXVECTOR3(x, Height(x, z) + 0.45f, z);
      q.move = D3DXVECTOR3(0.3f * std::cos(a), -0.1f, 0.3f * std::sin(a));
      q.radius = 0.5f;
      q.flags = CollideFindGround;
      queries.push_back(q);
    }
  }
};

// Built on the first call, ahead of the timed loop, and shared by both benchmarks. Hand it out by
// reference: the cells of all point into this very object.
Map& TheMap() {
  static Map map;
  return map;
}

// Compares floats exactly, so even a rounding difference counts. The ground point is compared only
// when ground was found.
bool Same(const TCollisionQuery& a, const TCollisionQuery& b) {
  return a.move == b.move && a.hitWall == b.hitWall && a.hitFloor == b.hitFloor && a.groundFound == b.groundFound &&
         (a.groundFound == 0 || a.groundPoint == b.groundPoint);
}

template <class Run>
double PerSecond(std::size_t count, Run run) {
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < count; ++i) run(i);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return count / took.count();
}

// Sweeps a copy, since the sweep writes its answer into the query and the stored questions are
// asked again.
TCollisionQuery Sweep(const CCollisionMesh& mesh, const TCollisionQuery& question) {
  TCollisionQuery q = question;
  q.Clear();
  q.SweepSphere(mesh);
  return q;
}

void BM_SphereSweep(benchmark::State& state) {
  Map& map = TheMap();
  std::size_t i = 0;
  for (auto _ : state) {
    TCollisionQuery q = Sweep(map.grid, map.queries[i++ % map.queries.size()]);
    benchmark::DoNotOptimize(q);
  }
  state.SetItemsProcessed(state.iterations());
  const std::size_t n = map.queries.size();
  const double grid = PerSecond(n * 20, [&](std::size_t k) { benchmark::DoNotOptimize(Sweep(map.grid, map.queries[k % n])); });
  // Only the first 200 queries run here, as each one tests the whole map; the grid rate averages
  // 20 passes over the 1,024.
  const double brute = PerSecond(200, [&](std::size_t k) { benchmark::DoNotOptimize(Sweep(map.all, map.queries[k % n])); });
  int differing = 0;
  // Asks each query both ways, untimed; 0 means the grid changed no answer.
  for (const auto& q : map.queries) differing += !Same(Sweep(map.grid, q), Sweep(map.all, q));
  state.counters["grid_qps"] = grid;
  state.counters["brute_qps"] = brute;
  state.counters["speedup"] = grid / brute;
  state.counters["differing"] = differing;
  state.counters["triangles"] = static_cast<double>(map.grid.faces.size());
}
BENCHMARK(BM_SphereSweep);

void BM_GroundBelow(benchmark::State& state) {
  Map& map = TheMap();
  const std::size_t n = map.queries.size();
  auto ground = [&](const CCollisionMesh& mesh, std::size_t k) {
    D3DXVECTOR3 point(0, 0, 0);
    D3DXPLANE plane;
    const D3DXVECTOR3 above = map.queries[k % n].position + D3DXVECTOR3(0, 2, 0);
    const bool found = mesh.FindGround(point, plane, above);
    // A miss becomes a height no ground has, so two misses compare equal and a miss against a hit
    // counts as differing.
    return found ? point.y : -1e30f;
  };
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(ground(map.grid, i++));
  state.SetItemsProcessed(state.iterations());
  const double grid = PerSecond(n * 50, [&](std::size_t k) { benchmark::DoNotOptimize(ground(map.grid, k)); });
  const double brute = PerSecond(2000, [&](std::size_t k) { benchmark::DoNotOptimize(ground(map.all, k)); });
  int differing = 0;
  for (std::size_t k = 0; k < n; ++k) differing += ground(map.grid, k) != ground(map.all, k);
  state.counters["grid_qps"] = grid;
  state.counters["brute_qps"] = brute;
  state.counters["speedup"] = grid / brute;
  state.counters["differing"] = differing;
}
BENCHMARK(BM_GroundBelow);

}  // namespace

BENCHMARK_MAIN();
