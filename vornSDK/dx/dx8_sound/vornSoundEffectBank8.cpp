/*
 * Loads a table of ids and file names into a map of sounds and plays them by id. The constructor
 * reads the whole table first, then loads each row through CDSound8, which must already be
 * initialized. Play remembers one current id and uses it to decide which sound to stop.
 */
#include "dx/dx8_sound/vornSoundEffectBank8.h"

#include <utility>
#include <vector>

#include "Common/vornByteStream.h"
#include "Common/vornPath.h"
#include "Common/vornTableReader.h"
#include "dx/dx8_sound/vornDSound8.h"

namespace vornSDK::Sound {

using Common::IByteStream;

namespace {

struct Row {
  uint32_t id;
  std::string name;
};

bool ReadPlainU32(IByteStream& s, uint32_t& value) {
  uint8_t b[4];
  if (!s.Read(b, 4)) return false;
  value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

enum class Text { Read, Empty, Failed };

// A scrambled text; a stored length of 0 is a broken row, not a broken table.
Text ReadRowName(IByteStream& s, std::string& text) {
  uint32_t length;
  if (!Common::ReadScrambledU32(s, length)) return Text::Failed;
  if (length == 0) return Text::Empty;
  // The high bit and the remaining byte count are checked before the string is allocated, so a
  // damaged length cannot ask for a huge one.
  if ((length & 0x80000000u) || length > s.GetRemaining()) return Text::Failed;
  std::string bytes(length, '\0');
  if (!Common::ReadScrambled(s, bytes.data(), length, 4)) return Text::Failed;
  // Assigning from c_str cuts the text at its first zero byte.
  text.assign(bytes.c_str());
  return Text::Read;
}

// The whole table, or false when any part of it cannot be read.
bool ReadTable(IByteStream& s, std::vector<Row>& rows) {
  uint8_t scrambled;
  if (!s.Read(&scrambled, 1)) return false;
  auto readU32 = [&](uint32_t& v) { return scrambled ? Common::ReadScrambledU32(s, v) : ReadPlainU32(s, v); };
  uint32_t rowCount, columnCount;
  if (!readU32(rowCount) || !readU32(columnCount)) return false;
  // Column names and types are read only to move the stream on to the rows.
  for (uint32_t i = 0; i < columnCount; ++i) {
    std::string name;
    if (!(scrambled ? Common::ReadScrambledString(s, name) : s.ReadString32(name, 255))) return false;
  }
  for (uint32_t i = 0; i < columnCount; ++i) {
    uint32_t type;
    if (!readU32(type)) return false;
  }
  for (uint32_t i = 0; i < rowCount; ++i) {
    Row row;
    if (!Common::ReadScrambledU32(s, row.id)) return false;
    switch (ReadRowName(s, row.name)) {
      case Text::Read:
        rows.push_back(std::move(row));
        break;
      case Text::Empty:
        break;
      case Text::Failed:
        return false;
    }
  }
  return true;
}

}  // namespace

CSoundEffectBank::CSoundEffectBank(const std::string& tableName, const std::string& prefix, bool intro,
                                   uint32_t staticLimit) {
  CDSound8& device = CDSound8::GetInstance();
  if (!device.IsInitialized()) return;
  std::vector<Row> rows;
  try {
    VTL::smart_ptr<IByteStream> stream = device.OpenByName(tableName);
    // A table that fails halfway is dropped whole, because no sound is loaded until all rows have
    // been read.
    if (!stream || !ReadTable(*stream, rows)) return;
  } catch (...) {
    return;  // a broken table leaves the bank empty
  }
  for (const Row& row : rows) {
    std::string name = row.name;
    if (Common::GetExtension(name) != ".wav") name += ".wav";
    VTL::synchronized_ptr<CSound8> sound = device.LoadSound(prefix + name, intro, staticLimit);
    // A repeated id replaces the earlier sound. A file that could not be loaded still gets an
    // entry, a null sound, so Play answers true for it.
    sounds[row.id] = sound;
  }
  loaded = true;
}

CSoundEffectBank::~CSoundEffectBank() = default;

CSound8* CSoundEffectBank::Find(uint32_t id) {
  auto it = sounds.find(id);
  return it == sounds.end() ? nullptr : it->second.get();
}

bool CSoundEffectBank::Play(uint32_t id, bool stopCurrent, bool rewindCurrent) {
  CSound8* sound = Find(id);
  if (!sound) return false;
  // With stopCurrent false and a different id, the old sound plays on and is no longer tracked:
  // playing 3 and then 5 leaves 3 running with 5 as current.
  if (stopCurrent || current == static_cast<int32_t>(id)) {
    if (current >= 0) {
      if (CSound8* playing = Find(static_cast<uint32_t>(current))) playing->Stop(rewindCurrent);
    }
    current = -1;
  }
  // Rewinds even a sound that is not the current one, since Play starts from the present position.
  sound->Stop(true);
  sound->Play();
  current = static_cast<int32_t>(id);
  return true;
}

void CSoundEffectBank::ForEach(const VTL::smart_ptr<VTL::function_callback<void(CSound8*)>>& callback) {
  if (!callback) return;
  for (auto& [id, holder] : sounds) {
    if (CSound8* sound = holder.get()) callback->invoke(sound);
  }
}

}  // namespace vornSDK::Sound
