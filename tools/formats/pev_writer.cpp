/*
 * Builds an event record file in memory from plain structs. Each record is serialised first into
 * its own buffer, because the index that precedes the records needs their sizes. Header and index
 * go out as plain words, while the record fields pass through the scrambling helpers.
 */
#include "formats/pev_writer.h"

#include "formats/scrambled_values.h"

namespace vorn_tools {
namespace {

// Index 0 restarts the scrambling for each float, so its four bytes are rotated by 0, 1, 2 and 3.
void PutFloat(Bytes& out, float v) { PutScrambledBytes(out, &v, sizeof v, 0); }

void PutVectorFields(Bytes& out, const PevVector& v) {
  for (float f : v) PutFloat(out, f);
}

}  // namespace

Bytes WritePevRecord(const PevRecord& r) {
  Bytes out;
  PutScrambledU32(out, r.leadingWord);
  PutScrambledString(out, r.name);
  PutScrambledString(out, r.meshName);
  PutScrambledString(out, r.textureName);
  PutScrambledString(out, r.animationName);
  PutScrambledU8(out, r.collisionOff);
  PutScrambledString(out, r.bodyCollisionMesh);
  PutScrambledString(out, r.cameraCollisionMesh);
  PutScrambledString(out, r.hitCollisionMesh);
  PutFloat(out, r.bodyRadius);
  PutScrambledU8(out, r.spareByte1);
  PutScrambledU8(out, r.spareByte2);
  PutScrambledU32(out, r.renderKind);
  PutScrambledU8(out, r.subsetTagFlag);
  PutScrambledU16(out, r.subsetTag);
  PutScrambledU32(out, r.drawPassSelector);
  PutScrambledU32(out, r.fadeKind);
  PutFloat(out, r.modelScale);
  // One 12-byte field.
  Bytes shadow;
  // The index runs on through all three floats here: the second float's first byte has index 4,
  // where PutVectorFields would start again at 0.
  for (float f : r.shadowSize) PutF32(shadow, f);
  PutScrambledBytes(out, shadow.data(), shadow.size(), 0);
  PutScrambledString(out, r.shadowTextureName);
  PutScrambledU32(out, r.characterFlag);
  PutScrambledU8(out, r.spareGroupBytes[0]);
  PutScrambledU32(out, r.spareGroupWords[0]);
  PutScrambledU8(out, r.spareGroupBytes[1]);
  PutScrambledU32(out, r.spareGroupWords[1]);
  PutScrambledU8(out, r.spareGroupBytes[2]);
  PutScrambledU32(out, r.spareGroupWords[2]);
  PutScrambledU8(out, r.spareGroupBytes[3]);
  PutScrambledU32(out, r.triggerKind);
  PutFloat(out, r.triggerRadius);
  PutVectorFields(out, r.boxSize);
  PutVectorFields(out, r.facing);
  PutScrambledU32(out, r.spareWords[0]);
  PutScrambledU32(out, r.spareWords[1]);
  PutScrambledString(out, r.settingsText);
  PutScrambledString(out, r.eventText);
  return out;
}

Bytes WritePev(const PevFile& file) {
  std::vector<Bytes> records;
  for (const PevEntry& e : file.entries) records.push_back(WritePevRecord(e.record));
  Bytes out;
  PutU32(out, file.headerWord1);
  PutU32(out, file.headerWord2);
  PutU32(out, file.countOverride.value_or(static_cast<uint32_t>(file.entries.size())));
  // The header takes 12 bytes and each index pair 8, so with two entries the first record starts
  // at 28.
  uint32_t offset = static_cast<uint32_t>(12 + 8 * file.entries.size());
  for (size_t i = 0; i < file.entries.size(); ++i) {
    PutU32(out, file.entries[i].id);
    // An override changes only the stored number; the running offset still follows the real sizes,
    // so later entries stay correct.
    PutU32(out, file.entries[i].offsetOverride.value_or(offset));
    offset += static_cast<uint32_t>(records[i].size());
  }
  for (const Bytes& r : records) PutBytes(out, r);
  return out;
}

}  // namespace vorn_tools
