// One event placed on a map: the map file's entry for it (where it stands and
// which record describes it) together with that record, read from a ".pev"
// file in the resource archives (what it looks like, collides with, triggers
// on, and the statement texts it carries). A plain value: copied member by
// member.
//
// A ".pev" file has a plain header (two words, a record count), a plain index
// of (record id, offset) pairs, and records whose every field is scrambled as
// the data tables' values are.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"
#include "Utility/vornFileSystemManager.h"

class TMapEventRecord {
 public:
  // The unscrambling start values of numbers and of text bytes.
  static constexpr std::uint8_t NumberStart = 0;
  static constexpr std::uint8_t TextStart = 4;
  // The mesh name that stands for no mesh (exactly these bytes).
  static constexpr const char* NoMeshName = "triangle.msh";
  // The longest ".pev" file name an entry may give (its stored length).
  static constexpr std::uint32_t MaxFileNameLength = 255;

  TMapEventRecord() = default;
  // Reads one event entry from the map stream (left behind the entry), then
  // the record it names from its ".pev" file through `fileSystems`. A damaged
  // entry or record raises a CException naming the file and the record;
  // `mapName` names the map in those texts.
  TMapEventRecord(vornSDK::Common::IByteStream& mapStream, vornSDK::Utility::CFileSystemManager& fileSystems,
                  const std::string& mapName);

  // Reads the entry's fields alone (no ".pev").
  void ReadEntry(vornSDK::Common::IByteStream& mapStream, const std::string& mapName);
  // Opens the ".pev" file by name and reads the record of `recordId` from it.
  void ReadPevRecord(vornSDK::Utility::CFileSystemManager& fileSystems);
  // The same from an open ".pev" stream.
  void ReadPevRecord(vornSDK::Common::IByteStream& pev);

  // Exactly `count` bytes, unscrambled with the start value; false (bytes left
  // as stored) for a short read.
  static bool ReadBytes(vornSDK::Common::IByteStream& stream, void* destination, std::uint32_t count,
                        std::uint8_t start);
  // One string field: a u32 length (scrambled as a number) counting the NUL,
  // then that many text-scrambled bytes; the text is the bytes before the
  // first NUL. False for a short read (the destination keeps its text); a
  // length of 0 or above 2147483647 raises.
  static bool ReadString(vornSDK::Common::IByteStream& stream, std::string& destination);

  std::uint32_t number = 0;
  std::uint32_t recordId = 0;
  std::string fileName;
  D3DXVECTOR3 position{0, 0, 0};
  D3DXVECTOR3 direction{0, 0, 0};
  D3DXVECTOR3 scale{0, 0, 0};
  std::string name;
  std::string meshName;
  std::string textureName;
  std::string animationName;
  std::uint8_t collisionOff = 0;
  std::string bodyCollisionMesh;
  std::string cameraCollisionMesh;
  std::string hitCollisionMesh;
  float bodyRadius = 0;
  std::uint8_t spareByte1 = 0;
  std::uint8_t spareByte2 = 0;
  std::uint32_t renderKind = 0;
  std::uint8_t subsetTagFlag = 0;
  std::uint16_t subsetTag = 0;
  std::uint32_t drawPassSelector = 0;
  std::uint32_t fadeKind = 0;
  float modelScale = 0;
  D3DXVECTOR3 shadowSize{0, 0, 0};
  std::string shadowTextureName;
  std::uint32_t characterFlag = 0;
  std::uint8_t spareGroupBytes[4] = {0, 0, 0, 0};
  std::uint32_t spareGroupWords[3] = {0, 0, 0};
  std::uint32_t triggerKind = 0;
  float triggerRadius = 0;
  D3DXVECTOR3 boxSize{0, 0, 0};
  D3DXVECTOR3 facing{0, 0, 0};
  std::uint32_t spareWords[2] = {0, 0};
  std::string settingsText;
  std::string eventText;
};
