#include "sample_world/labyrinth_maze.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <string>

namespace vorn_tools {
namespace {

// SplitMix64: the same numbers on every platform and library.
class Draws {
 public:
  explicit Draws(uint64_t seed) : state(seed) {}
  uint32_t Next() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
  }
  // 0 <= result < bound.
  uint32_t Below(size_t bound) { return static_cast<uint32_t>((static_cast<uint64_t>(Next()) * bound) >> 32); }
  template <class T>
  void Shuffle(std::vector<T>& items) {
    for (size_t k = items.size(); k > 1; --k) std::swap(items[k - 1], items[Below(k)]);
  }

 private:
  uint64_t state;
};

// North, east, south, west: the steps in squares and the facing in the
// world (north is +z).
constexpr std::array<int, 4> StepColumn{0, 1, 0, -1};
constexpr std::array<int, 4> StepRow{-1, 0, 1, 0};
constexpr std::array<float, 4> FacingX{0, 1, 0, -1};
constexpr std::array<float, 4> FacingZ{1, 0, -1, 0};
int Opposite(int side) { return (side + 2) % 4; }

// The squares and which of their sides are open.
class Squares {
 public:
  explicit Squares(LabyrinthSize size)
      : size(size), open(static_cast<size_t>(size.columns * size.rows), std::array<bool, 4>{}) {}

  int Count() const { return size.columns * size.rows; }
  int Column(int s) const { return s % size.columns; }
  int Row(int s) const { return s / size.columns; }
  // The square beside s on that side, -1 past the rim.
  int Beside(int s, int side) const {
    const int c = Column(s) + StepColumn[side], r = Row(s) + StepRow[side];
    return c < 0 || r < 0 || c >= size.columns || r >= size.rows ? -1 : r * size.columns + c;
  }
  bool Open(int s, int side) const { return open[static_cast<size_t>(s)][side]; }
  void OpenWall(int s, int side) {
    open[static_cast<size_t>(s)][side] = true;
    open[static_cast<size_t>(Beside(s, side))][Opposite(side)] = true;
  }
  int Ways(int s) const { return static_cast<int>(std::count(open[s].begin(), open[s].end(), true)); }

  // Steps from `from` to every square; `came` the side each was entered by.
  std::vector<int> Distances(int from, std::vector<int>* came = nullptr) const {
    std::vector<int> distance(static_cast<size_t>(Count()), -1), side(static_cast<size_t>(Count()), -1);
    std::vector<int> queue{from};
    distance[static_cast<size_t>(from)] = 0;
    for (size_t k = 0; k < queue.size(); ++k) {
      const int s = queue[k];
      for (int d = 0; d < 4; ++d) {
        const int next = Open(s, d) ? Beside(s, d) : -1;
        if (next < 0 || distance[static_cast<size_t>(next)] >= 0) continue;
        distance[static_cast<size_t>(next)] = distance[static_cast<size_t>(s)] + 1;
        side[static_cast<size_t>(next)] = d;
        queue.push_back(next);
      }
    }
    if (came != nullptr) *came = side;
    return distance;
  }

  // The turns of the walk found from `from` to `to`.
  int Turns(int from, int to) const {
    std::vector<int> came;
    Distances(from, &came);
    int turns = 0;
    for (int s = to, last = -1; s != from;) {
      const int side = came[static_cast<size_t>(s)];
      if (last >= 0 && side != last) ++turns;
      last = side;
      s = Beside(s, Opposite(side));
    }
    return turns;
  }

  LabyrinthSize size;

 private:
  std::vector<std::array<bool, 4>> open;
};

// One maze of the squares: walls opened in a drawn order wherever they part
// two squares not yet joined, then a few more for loops.
Squares DrawMaze(LabyrinthSize size, Draws& draws) {
  Squares squares(size);
  std::vector<std::pair<int, int>> walls;  // square, side (east or south)
  for (int s = 0; s < squares.Count(); ++s) {
    for (int side : {1, 2}) {
      if (squares.Beside(s, side) >= 0) walls.emplace_back(s, side);
    }
  }
  draws.Shuffle(walls);
  std::vector<int> group(static_cast<size_t>(squares.Count()));
  std::iota(group.begin(), group.end(), 0);
  const auto root = [&](int s) {
    while (group[static_cast<size_t>(s)] != s) s = group[static_cast<size_t>(s)] = group[group[static_cast<size_t>(s)]];
    return s;
  };
  std::vector<std::pair<int, int>> shut;
  for (const auto& [s, side] : walls) {
    const int a = root(s), b = root(squares.Beside(s, side));
    if (a == b) {
      shut.push_back({s, side});
      continue;
    }
    group[static_cast<size_t>(a)] = b;
    squares.OpenWall(s, side);
  }
  const size_t loops = std::max<size_t>(1, static_cast<size_t>(squares.Count()) / 8);
  for (size_t k = 0; k < loops && k < shut.size(); ++k) squares.OpenWall(shut[k].first, shut[k].second);
  return squares;
}

// Squares of `candidates`, in their order, each at least `apart` steps from
// those taken before it; fewer than `count` when too few are.
std::vector<int> Spread(const Squares& squares, const std::vector<int>& candidates, size_t count, int apart) {
  std::vector<int> taken;
  for (const int s : candidates) {
    if (taken.size() == count) break;
    const std::vector<int> distance = squares.Distances(s);
    if (std::all_of(taken.begin(), taken.end(), [&](int t) { return distance[static_cast<size_t>(t)] >= apart; })) {
      taken.push_back(s);
    }
  }
  return taken;
}

struct Picks {
  std::vector<int> arrivals, exits, popPoints, boxSpots;
};

// The floor's spots on the maze, or false when it has too few of the squares
// they need or an exit lies beyond the limit.
bool Pick(const Squares& squares, int mostSteps, Draws& draws, Picks& picks) {
  std::vector<int> crossings, deadEnds;
  for (int s = 0; s < squares.Count(); ++s) {
    if (squares.Ways(s) >= 3) crossings.push_back(s);
    if (squares.Ways(s) == 1) deadEnds.push_back(s);
  }
  draws.Shuffle(crossings);
  picks.arrivals = Spread(squares, crossings, 3, 2);
  if (picks.arrivals.size() < 3) return false;
  std::vector<std::vector<int>> fromArrivals;
  for (const int a : picks.arrivals) fromArrivals.push_back(squares.Distances(a));

  // An exit a few turns from every arrival and within the limit of each.
  draws.Shuffle(deadEnds);
  for (const int s : deadEnds) {
    if (picks.exits.size() == 3) break;
    bool fits = true;
    for (size_t a = 0; a < picks.arrivals.size() && fits; ++a) {
      const int steps = fromArrivals[a][static_cast<size_t>(s)];
      fits = steps >= 3 && steps <= mostSteps && squares.Turns(picks.arrivals[a], s) >= 1;
    }
    if (fits) picks.exits.push_back(s);
  }
  if (picks.exits.size() < 3) return false;

  // The pop points off the arrivals and their neighbours, spread out; the
  // boxes on squares left over.
  std::vector<int> rest;
  for (int s = 0; s < squares.Count(); ++s) {
    const auto used = [s](const std::vector<int>& list) {
      return std::find(list.begin(), list.end(), s) != list.end();
    };
    if (!used(picks.arrivals) && !used(picks.exits)) rest.push_back(s);
  }
  draws.Shuffle(rest);
  std::vector<int> awayFromArrivals;
  for (const int s : rest) {
    if (std::all_of(fromArrivals.begin(), fromArrivals.end(),
                    [s](const std::vector<int>& d) { return d[static_cast<size_t>(s)] >= 2; })) {
      awayFromArrivals.push_back(s);
    }
  }
  picks.popPoints = Spread(squares, awayFromArrivals, 3, 2);
  if (picks.popPoints.size() < 3) return false;
  for (const int s : rest) {
    if (picks.boxSpots.size() == 2) break;
    if (std::find(picks.popPoints.begin(), picks.popPoints.end(), s) == picks.popPoints.end()) {
      picks.boxSpots.push_back(s);
    }
  }
  return picks.boxSpots.size() == 2;
}

LabyrinthWays Cells(const Squares& squares) {
  const LabyrinthSize size = squares.size;
  LabyrinthWays ways(static_cast<size_t>(3 * size.rows + 1),
                     std::string(static_cast<size_t>(3 * size.columns + 1), '#'));
  const auto way = [&](int row, int column) { ways[static_cast<size_t>(row)][static_cast<size_t>(column)] = '.'; };
  for (int s = 0; s < squares.Count(); ++s) {
    const int c = 1 + 3 * squares.Column(s), r = 1 + 3 * squares.Row(s);
    for (int k = 0; k < 4; ++k) way(r + k / 2, c + k % 2);
    for (int k = 0; k < 2; ++k) {
      if (squares.Open(s, 1)) way(r + k, c + 2);
      if (squares.Open(s, 2)) way(r + 2, c + k);
    }
  }
  return ways;
}

// Out from a square's middle to the foot of its stone on that side.
constexpr float ToStone = LabyrinthCell;
// A torch hangs this far before the stone.
constexpr float TorchOut = 0.15f;
// The torches beside an arch, from its middle.
constexpr float ArchTorches = 2.3f;

}  // namespace

LabyrinthSize LabyrinthSizeOf(uint32_t floor) {
  return {4 + (floor >= 20 ? 1 : 0) + (floor >= 40 ? 1 : 0), 4 + (floor >= 10 ? 1 : 0) + (floor >= 30 ? 1 : 0)};
}

float LabyrinthWalkShare(uint32_t floor) { return floor < 10 ? 1.0f / 8 : floor < 30 ? 1.0f / 6 : 1.0f / 4; }

float LabyrinthWalkLimit(uint32_t floor, float step) {
  return static_cast<float>(LabyrinthFloorFrames) * LabyrinthWalkShare(floor) * step;
}

LabyrinthMaze MakeLabyrinthMaze(uint32_t floor, float walkLimit) {
  LabyrinthMaze maze;
  maze.size = LabyrinthSizeOf(floor);
  const int mostSteps = static_cast<int>(walkLimit / (3 * LabyrinthCell));
  Draws draws(floor);
  constexpr int MostDraws = 1000;
  for (int attempt = 0; attempt < MostDraws; ++attempt) {
    const Squares squares = DrawMaze(maze.size, draws);
    Picks picks;
    if (!Pick(squares, mostSteps, draws, picks)) continue;

    maze.ways = Cells(squares);
    // Whole units round the map's middle.
    maze.x0 = 32 - LabyrinthCell * static_cast<float>((3 * maze.size.columns + 1) / 2);
    maze.z1 = -32 + LabyrinthCell * static_cast<float>((3 * maze.size.rows + 1) / 2);
    const auto middle = [&](int s) {
      return LabyrinthSpot{maze.x0 + (3 * static_cast<float>(squares.Column(s)) + 2) * LabyrinthCell,
                           maze.z1 - (3 * static_cast<float>(squares.Row(s)) + 2) * LabyrinthCell};
    };
    const auto on = [&](int s, int side, float out, float along) {
      LabyrinthSpot spot = middle(s);
      const float face = ToStone - out;
      spot.x += FacingX[side] * face + FacingZ[side] * along;
      spot.z += FacingZ[side] * face - FacingX[side] * along;
      spot.facingX = -FacingX[side];
      spot.facingZ = -FacingZ[side];
      return spot;
    };
    for (const int s : picks.arrivals) {
      // Facing along a way with a way behind him, for the camera.
      int facing = -1;
      for (int side = 0; side < 4 && facing < 0; ++side) {
        if (squares.Open(s, side) && squares.Open(s, Opposite(side))) facing = side;
      }
      for (int side = 0; side < 4 && facing < 0; ++side) {
        if (squares.Open(s, side)) facing = side;
      }
      LabyrinthSpot spot = middle(s);
      spot.facingX = FacingX[facing];
      spot.facingZ = FacingZ[facing];
      maze.arrivals.push_back(spot);
    }
    for (const int s : picks.exits) {
      maze.exits.push_back(middle(s));
      int end = 0;
      while (!squares.Open(s, Opposite(end))) ++end;
      maze.arches.push_back(on(s, end, 0, 0));
      for (const float side : {-ArchTorches, ArchTorches}) maze.torches.push_back(on(s, end, TorchOut, side));
    }
    for (const int s : picks.popPoints) maze.popPoints.push_back(middle(s));
    for (const int s : picks.boxSpots) maze.boxSpots.push_back(middle(s));
    for (int s = 0; s < squares.Count(); ++s) {
      if ((squares.Column(s) + squares.Row(s)) % 2 != 0 ||
          std::find(picks.exits.begin(), picks.exits.end(), s) != picks.exits.end()) {
        continue;
      }
      for (int side = 0; side < 4; ++side) {
        if (squares.Open(s, side)) continue;
        maze.torches.push_back(on(s, side, TorchOut, 0));
        break;
      }
    }
    return maze;
  }
  throw std::runtime_error("labyrinth floor " + std::to_string(floor) + ": no maze of " +
                           std::to_string(maze.size.columns) + " x " + std::to_string(maze.size.rows) + " squares in " +
                           std::to_string(MostDraws) + " draws puts three exits within " + std::to_string(walkLimit) +
                           " units of its arrivals");
}

}  // namespace vorn_tools
