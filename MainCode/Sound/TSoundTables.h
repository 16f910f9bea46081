// The two sound mapping tables: which sound effect an animation's "PlaySe"
// key plays for a motion and key value, and which sound effect (at which
// volume) an effect's "Se" key plays. Read once into ordered maps; lookups
// allocate nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Common/TTableReader.h"
#include "Common/vornByteStream.h"

// One row of "AniToSeMapingTable.tbl".
class TAniSeRecord {
 public:
  virtual ~TAniSeRecord() = default;

  // Motion and key value side by side: bits 16-31 the motion, 8-15 the value.
  uint32_t GetKeyWord() const { return MakeKeyWord(motion, keyValue); }
  // The key of a lookup: only the low 16 bits of the motion and the low 8 of
  // the value count.
  static uint32_t MakeKeyWord(uint32_t motion, uint32_t value) { return ((motion << 8) + (value & 0xFF)) << 8; }
  // Animation name, motion, key value, sound id, flag.
  bool ReadRow(vornSDK::Common::IByteStream& stream);

  std::string animation;
  uint16_t motion = 0;
  uint8_t keyValue = 0;
  uint32_t seId = 0;
  // 1: a character other than the hero fades with its distance from the hero.
  uint8_t flag = 0;
};

// One row of "MtaToSeMapingTable.tbl".
class TMtaSeRecord {
 public:
  virtual ~TMtaSeRecord() = default;

  // The stored volume, a signed level in hundredths of a decibel.
  int32_t GetVolume() const { return static_cast<int32_t>(volume); }
  // Effect key, se key, sound id, volume, last value.
  bool ReadRow(vornSDK::Common::IByteStream& stream);

  uint32_t effectKey = 0;
  uint8_t seKey = 0;
  uint32_t seId = 0;
  uint32_t volume = 0;
  uint8_t lastValue = 0;
};

using TAniSeTable = std::map<std::string, std::map<uint32_t, TAniSeRecord>>;
using TMtaSeTable = std::map<uint32_t, std::map<uint8_t, TMtaSeRecord>>;

using TAniSeTableReader = TTableReader<TAniSeRecord>;
using TMtaSeTableReader = TTableReader<TMtaSeRecord>;

// Files rows in file order: the first row of a key wins.
void FileAniSeRows(const std::vector<TAniSeRecord>& rows, TAniSeTable& table);
void FileMtaSeRows(const std::vector<TMtaSeRecord>& rows, TMtaSeTable& table);

// The attenuation of an animation's sound: the hero's own and unflagged sounds
// play at full volume, a flagged sound of another character fades from 3 to 8
// units away and is not played beyond. False: not played.
bool AnimationSeVolume(const TAniSeRecord& record, bool isHero, float distanceToHero, int32_t& volume);
