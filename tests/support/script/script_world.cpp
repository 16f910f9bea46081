/*
 * Builds a small game world from a test's description and starts play inside it. GameOptions
 * returns options whose prepare step turns the figures and points into a map file and a matching
 * event-record file, then packs both into one archive under the game folder's "cr". EnterWorld
 * makes a new game and requests that map by name, so the game has to be built from the same
 * world's options for its figures to be there.
 */
#include "support/script/script_world.h"

#include <filesystem>
#include <fstream>

#include "field_loops/field_steps.h"
#include "formats/bmap_writer.h"
#include "formats/crfs_writer.h"
#include "formats/pev_writer.h"

namespace script_kit {

namespace {

constexpr uint32_t FirstRecordId = 1;

vorn_tools::BmapVector Array(const D3DXVECTOR3& v) { return {v.x, v.y, v.z}; }

std::string PevName(const std::string& map) { return map.substr(0, map.rfind('.')) + ".pev"; }

vorn_tools::PevRecord FigureRecord(const WorldFigure& figure) {
  vorn_tools::PevRecord record;
  record.name = "figure" + std::to_string(figure.number);
  record.meshName = FigureModel;
  record.animationName = FigureMotions;
  record.bodyRadius = 0.4f;
  record.modelScale = 0.5f;
  record.shadowSize = {0.8f, 0, 0.8f};
  record.characterFlag = 1;
  record.triggerKind = figure.triggerKind;
  record.triggerRadius = figure.triggerKind != 0 ? 2.0f : 0.0f;
  // The cloth model gives the figure its part nodes, which an actor needs.
  record.settingsText = "SetExt:cloth01.exm";
  if (!figure.settings.empty()) record.settingsText += "\r\n" + figure.settings;
  record.eventText = figure.eventText;
  return record;
}

}  // namespace

vorn_test::HeadlessGame::Options ScriptWorld::GameOptions() const {
  vorn_test::HeadlessGame::Options options;
  // The closure holds its own copy, so the returned options do not depend on the ScriptWorld's
  // lifetime. Changes made to the world after this call do not reach the map.
  const ScriptWorld world = *this;
  options.prepare = [world](const std::filesystem::path& folder) {
    vorn_tools::BmapMap map;
    map.kind = 0;
    map.meshName = "town.msh";
    map.background = {0x40, 0x60, 0x80};
    map.hit = vorn_tools::MakeBmapPresentBlock();
    map.placements.push_back({0, Array(world.start.position), Array(world.start.facing)});
    for (const WorldPoint& point : world.points) {
      map.placements.push_back({point.id, Array(point.position), Array(point.facing)});
    }
    vorn_tools::PevFile pev;
    uint32_t recordId = FirstRecordId;
    for (const WorldFigure& figure : world.figures) {
      pev.entries.push_back({recordId, FigureRecord(figure), std::nullopt});
      vorn_tools::BmapEventEntry entry;
      entry.entryValue = figure.number;
      entry.pevFile = PevName(world.map);
      // The record pushed above and this entry must carry the same id, so the increment comes
      // last: the first figure has 1 in both files, the second 2.
      entry.recordId = recordId++;
      entry.position = Array(figure.position);
      entry.rotation = {0, figure.turn, 0};
      map.events.push_back(entry);
    }
    vorn_tools::CrfsWriter archive;
    archive.AddFile(world.map, vorn_tools::WriteBmap(map));
    archive.AddFile(PevName(world.map), vorn_tools::WritePev(pev));
    archive.WriteFile(folder / "cr" / PatchArchive);
  };
  return options;
}

bool EnterWorld(vorn_test::HeadlessGame& game, const ScriptWorld& world) {
  if (!field_steps::NewGame(game)) return false;
  field_steps::Request(game, SceneTown, world.map);
  game.Step(2);
  return game.FrontLoop<TTownLoop>() != nullptr;
}

}  // namespace script_kit
