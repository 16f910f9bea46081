// Every monster of the sample's monster book fits the book's picture whole:
// standing at the origin of the book's scene at its table scale, turned any
// way about its upright, its figure as drawn in its standing poses stays on
// the right of the list and its arrow, above the detail panel and below the
// top of the screen, as the book's fixed camera sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sample_world/figure_kit.h"
#include "sample_world/sample_game_writer.h"

namespace {

// The book's camera and its projection (45 degrees high on a 640 x 480 back
// buffer).
constexpr float Eye[3] = {0.226f, 1.697f, -6.186f};
constexpr float LookAt[3] = {-0.836f, 0.885f, -1.933f};
constexpr float FieldOfView = 0.7853982f;
constexpr float Width = 640, Height = 480;
// The room the screen leaves the model: right of the list's window and its
// right arrow (at x 296, 16 wide), above the detail panel (from y 336).
constexpr float Left = 312, Right = 640, Top = 0, Bottom = 336;

struct Vec {
  float x, y, z;
};
Vec Minus(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(const Vec& a) {
  const float length = std::sqrt(Dot(a, a));
  return {a.x / length, a.y / length, a.z / length};
}

// Where a point of the book's scene falls on the screen (left-handed, y up).
std::pair<float, float> OnScreen(const Vec& point) {
  const Vec eye{Eye[0], Eye[1], Eye[2]};
  const Vec ahead = Unit(Minus({LookAt[0], LookAt[1], LookAt[2]}, eye));
  const Vec right = Unit(Cross({0, 1, 0}, ahead));
  const Vec up = Cross(ahead, right);
  const Vec v = Minus(point, eye);
  const float depth = Dot(v, ahead), half = std::tan(FieldOfView / 2);
  const float x = Dot(v, right) / (depth * half * (Width / Height)), y = Dot(v, up) / (depth * half);
  return {(x + 1) / 2 * Width, (1 - y) / 2 * Height};
}

// The monster table's rows as name -> column text.
std::vector<std::map<std::string, std::string>> MonsterRows(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("no monster table at " + file.string());
  std::vector<std::string> columns;
  std::vector<std::map<std::string, std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    if (columns.empty()) {
      for (const std::string& cell : cells) columns.push_back(cell.substr(0, cell.find(':')));
      continue;
    }
    std::map<std::string, std::string> row;
    for (size_t c = 0; c < columns.size() && c < cells.size(); ++c) row[columns[c]] = cells[c];
    rows.push_back(row);
  }
  return rows;
}

TEST(BookView, EveryBookMonsterStandsWholeInTheRoomTheBookLeavesItsModel) {
  const std::filesystem::path manifest = VORN_SAMPLE_MANIFEST;
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(manifest);
  std::map<std::string, const vorn_tools::ManifestEntry*> models;
  for (const vorn_tools::ManifestContainer& container : sources.manifest.containers) {
    for (const vorn_tools::ManifestEntry& entry : container.entries) {
      if (entry.kind == "model") models[entry.name] = &entry;
    }
  }
  size_t shown = 0;
  for (const auto& row : MonsterRows(manifest.parent_path() / "tables" / "EnemyStatus.tsv")) {
    if (std::stoul(row.at("BookNumber")) == 0) continue;
    const std::string& mesh = row.at("MeshFile");
    const auto model = models.find(mesh);
    ASSERT_NE(model, models.end()) << mesh << " of " << row.at("MonsterId") << " is no model of the sample";
    const vorn_tools::Figure figure = vorn_tools::MakeFigure(model->second->Required("figure"),
                                                             model->second->Option("part", "whole"), {});
    const vorn_tools::MshMesh drawn = vorn_tools::MakeFigureMsh(mesh, "", figure);
    // Its standing poses as drawn, at its scale, turned every way.
    std::vector<Vec> points;
    for (size_t f = 0; f < drawn.frames.size(); ++f) {
      const std::string& pose = drawn.frameNames.at(f);
      if (pose != "stand" && pose != "breathe") continue;
      for (const vorn_tools::MshVertex& v : drawn.frames[f]) points.push_back({v.x, v.y, v.z});
    }
    ASSERT_FALSE(points.empty()) << mesh << " has no standing pose";
    const float scale = std::stof(row.at("Scale"));
    ++shown;
    float left = Width, right = 0, top = Height, bottom = 0;
    for (int turn = 0; turn < 72; ++turn) {
      const float angle = 6.2831853f * turn / 72, c = std::cos(angle), s = std::sin(angle);
      for (const Vec& p : points) {
        const auto [x, y] = OnScreen({scale * (p.x * c + p.z * s), scale * p.y, scale * (p.z * c - p.x * s)});
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_TRUE(left >= Left && right <= Right && top >= Top && bottom <= Bottom)
        << "monster " << row.at("MonsterId") << " (" << mesh << " at scale " << scale << ") spans x " << left << " to " << right << ", y " << top << " to " << bottom
        << " of the room x " << Left << " to " << Right << ", y " << Top << " to " << Bottom;
  }
  EXPECT_GE(shown, 3u) << "the slime, the golem and the wyvern at least";
}

}  // namespace
