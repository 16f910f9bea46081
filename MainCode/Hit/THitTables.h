// The row readers of the three hit tables. Each file stores its own subset of
// the hit row, every value scrambled (floats as their 32-bit patterns); the
// reader fills the fields its file does not store with the table's fixed or
// derived values:
//
//   "HeroWeponHit.tbl"  key set x 256 + hit; selector 2 below hit 128, else 3;
//                       radius 0.2 at the origin; contact mode 0 for sets
//                       35..45, else 2; push mode 2
//   "EffectHit.tbl"     effect record 1; selector 10 (the carrying effect)
//   "EnemyHit.tbl"      key monster x 65536 + attack x 256 + hit; spare byte
//                       1; contact mode 0; push mode 2
#pragma once

#include "Common/vornByteStream.h"
#include "Hit/THitRecord.h"

struct THeroWeponHitRow {
  THitRecord record;
  bool ReadRow(vornSDK::Common::IByteStream& stream);
};

struct TEffectHitRow {
  THitRecord record;
  bool ReadRow(vornSDK::Common::IByteStream& stream);
};

struct TEnemyHitRow {
  THitRecord record;
  // The stored monster number; 0 makes keys the look-up seeks among the
  // weapon rows.
  uint16_t monsterNumber = 0;
  bool ReadRow(vornSDK::Common::IByteStream& stream);
};
