// The parsed ".bmap" map file: kind, texts, colours, camera and fog values,
// the map's event records, its placement points by id, a mesh name (kind 0,
// single-mesh maps) or a chip grid (kind 1, chip maps), and three collision
// blocks. Read whole in one pass; every field is checked, and a damaged file
// stops with a CException naming the map file and the field.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Common/TCheckedReader.h"
#include "Common/vornByteStream.h"
#include "Map/TMapEventRecord.h"
#include "Utility/vornFileSystemManager.h"
#include "VTL/smart_ptr.h"

// An entry point of a map: where the field loops put the hero.
struct TPlacementRecord {
  std::uint32_t id = 0;
  D3DXVECTOR3 position{0, 0, 0};
  D3DXVECTOR3 orientation{0, 0, 1};
};

// A collision block of the map file: a present flag and eight values.
struct TCollisionBlock {
  std::uint8_t present = 0;
  std::uint32_t values[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  // Values 5 and 6 of the body block, as floats.
  float GetFloat(int valueNumber) const;
};

class TMapPart {
 public:
  static constexpr std::uint32_t KindSingleMesh = 0;
  static constexpr std::uint32_t KindChips = 1;
  // Limits of a chip grid along either axis.
  static constexpr std::uint32_t MaxChipCount = 1024;
  // Cell size of the collision worlds of a map without a body collision block.
  static constexpr float DefaultCellSize = 4.0f;
  // The smallest collision cell size a map file may give.
  static constexpr float MinCollisionCellSize = 0.5f;
  // The fog values of a map without fog, as bits.
  static constexpr std::uint32_t NoFogStartBits = 0x7EFFFFFF;
  static constexpr std::uint32_t NoFogEndBits = 0x7F2AAAAA;
  static constexpr std::uint32_t NoFogColor = 0xFFFFFFFF;

  // Opens the map file by name and parses it; a name that no file system holds
  // raises "NotFound <name>". The event records' ".pev" files come from the
  // same file systems.
  TMapPart(const std::string& mapFileName, vornSDK::Utility::CFileSystemManager& fileSystems);
  // Parses an open stream.
  TMapPart(const std::string& mapFileName, vornSDK::Common::IByteStream& stream,
           vornSDK::Utility::CFileSystemManager& fileSystems);

  // The x and z cell sizes of every collision world's grid: values 5 and 6 of
  // the body block, 4.0 each without one.
  float GetCollisionCellWidth() const;
  float GetCollisionCellDepth() const;
  // The cell at a column and row of the chip grid.
  std::uint16_t GetCell(std::uint32_t column, std::uint32_t row) const { return cells[row * columns + column]; }

  std::string mapFileName;
  std::uint32_t kind = 0;
  std::string text1, text2;
  std::uint32_t backgroundColor = 0;
  std::uint8_t minimapFlag = 0;
  std::string minimapTextureName;
  float nearPlane = 0;
  std::uint32_t viewValues[7] = {0, 0, 0, 0, 0, 0, 0};
  std::uint8_t fogFlag = 0;
  float fogStart = 0;
  float fogEnd = 0;
  std::uint32_t fogColor = 0;
  std::uint8_t extraFlag = 0;
  std::uint32_t extraValues[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::string extraText;
  std::uint32_t valueA = 0;
  std::uint32_t valueB = 0;
  std::vector<TMapEventRecord> eventRecords;
  std::map<std::uint32_t, TPlacementRecord> placements;
  std::string meshName;
  std::string chipSetName;
  std::uint32_t columns = 0;
  std::uint32_t rows = 0;
  vornSDK::VTL::smart_ptr<std::uint16_t> cells;
  TCollisionBlock bodyCollision;
  TCollisionBlock hitCollision;
  TCollisionBlock cameraCollision;

 private:
  void Parse(vornSDK::Common::IByteStream& stream, vornSDK::Utility::CFileSystemManager& fileSystems);
  void ReadHeader(TCheckedReader& in, vornSDK::Utility::CFileSystemManager& fileSystems);
  void ReadMeshName(TCheckedReader& in);
  void ReadChipGrid(TCheckedReader& in);
  void ReadCollisionBlocks(TCheckedReader& in);
};
