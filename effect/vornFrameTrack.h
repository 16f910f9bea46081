// One optional value per frame of an effect definition, set from a key row's
// entries and filled by straight lines between keyed frames; frames before the
// first and after the last keyed frame stay empty. Vector tracks are the
// library's key timelines; the float track forms its in-betweens in extended
// precision.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/vornException.h"
#include "VTL/smart_ptr.h"
#include "effect/vornEffectKey.h"
#include "effect/vornKeyTimeline.h"

namespace vornEffect {

template <class T>
class CFrameTrack : public KeyTimeline<T> {
 public:
  explicit CFrameTrack(uint16_t frameCount) { this->SetFrameCount(frameCount); }
  void Set(uint16_t frame, const T& value) { this->Store(frame, value); }
};

template <>
class CFrameTrack<float> {
 public:
  using Value = vornSDK::VTL::smart_ptr<float>;

  explicit CFrameTrack(uint16_t frameCount) : m_frameCount(frameCount), m_slots(frameCount) {}

  uint16_t GetFrameCount() const { return m_frameCount; }
  // Raises "null" without slots, "out of Index" at or past the frame count.
  void Set(uint16_t frame, float value) { Slot(frame) = Value(new float(value)); }
  const float* Find(uint16_t frame) const { return const_cast<CFrameTrack*>(this)->Slot(frame).get(); }

  // The in-betweens are formed in extended precision and stored as singles.
  void Interpolate() {
    FillBetweenKeys(m_slots, [](float a, float b, int32_t p, int32_t q, int32_t f) {
      const long double vp = a;
      const long double vq = b;
      return static_cast<float>(vp + (vq - vp) / (q - p) * (f - p));
    });
  }

 private:
  Value& Slot(uint16_t frame) {
    if (m_frameCount == 0) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
    if (frame >= m_frameCount) throw vornSDK::Common::CIndexOutOfBoundsException("out of Index", __FILE__, __LINE__);
    return m_slots[frame];
  }

  uint16_t m_frameCount;
  std::vector<Value> m_slots;
};

// KeyNum, then records of a u16 frame and a value of recordBytes read by
// `read` (converted by the caller's reader), set in row order (a later record
// of a frame replaces an earlier one), then interpolated.
template <class T, class ReadValue>
vornSDK::VTL::smart_ptr<CFrameTrack<T>> ReadFrameTrack(CKeyRowReader& row, uint16_t frameCount, uint32_t recordBytes,
                                                       ReadValue read) {
  vornSDK::VTL::smart_ptr<CFrameTrack<T>> track(new CFrameTrack<T>(frameCount));
  const uint16_t count = row.ReadKeyCount(recordBytes);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    const T value = read(row);
    track->Set(frame, value);
  }
  track->Interpolate();
  return track;
}

// KeyNum, then records of a u16 frame and a u8 flag; only flag 1 enters the
// frame. The first entry of a frame stays.
inline KeyedTable<bool> ReadFlagTable(CKeyRowReader& row) {
  KeyedTable<bool> table;
  const uint16_t count = row.ReadKeyCount(1);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    if (row.ReadU8() == 1) table.Insert(frame, true);
  }
  return table;
}

}  // namespace vornEffect
