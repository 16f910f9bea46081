// Per-frame values of a key, filled between key frames by linear
// interpolation once when the key is read. T is a run of floats
// (float, D3DXVECTOR3, D3DXVECTOR4, ...); every component is interpolated.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "Common/vornException.h"
#include "VTL/smart_ptr.h"
#include "effect/vornEffectKey.h"

namespace vornEffect {

template <class T>
class KeyTimeline {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0, "T must be a run of floats");

 public:
  using Value = vornSDK::VTL::smart_ptr<T>;

  // Drops every slot; n empty slots (none, and no slot array, for n = 0).
  void SetFrameCount(uint16_t n) {
    m_slots.clear();
    m_slots.shrink_to_fit();
    m_frameCount = n;
    m_slots.resize(n);
  }
  uint16_t GetFrameCount() const { return m_frameCount; }

  // A new value object in the frame's slot, replacing what was there.
  void Store(uint16_t frame, const T& value) { Slot(frame) = Value(new T(value)); }

  // The frame's value (empty when it has none).
  Value Get(uint16_t frame) const { return Slot(frame); }
  // The same without a counted copy: null when the frame has no value.
  const T* Find(uint16_t frame) const { return Slot(frame).get(); }

  // Fills the frames between stored values; frames outside the first and last
  // stored frames stay empty. Reads only the old slots.
  void Interpolate() {
    const uint16_t n = m_frameCount;
    std::vector<Value> next(n);
    // previous[f]: last stored frame <= f, or -1.
    std::vector<int32_t> previous(n), following(n);
    int32_t last = -1;
    for (uint32_t f = 0; f < n; ++f) {
      if (m_slots[f]) last = static_cast<int32_t>(f);
      previous[f] = last;
    }
    last = -1;
    for (int32_t f = static_cast<int32_t>(n) - 1; f >= 0; --f) {
      if (m_slots[f]) last = f;
      following[f] = last;
    }
    constexpr size_t kComponents = sizeof(T) / sizeof(float);
    for (uint32_t f = 0; f < n; ++f) {
      if (m_slots[f]) {
        next[f] = m_slots[f];
        continue;
      }
      const int32_t p = previous[f];
      const int32_t q = following[f];
      if (p < 0 || q < 0) continue;
      const T& a = *m_slots[p].get();
      const T& b = *m_slots[q].get();
      const float inv = 1.0f / static_cast<float>(q - p);
      const float t = static_cast<float>(static_cast<int32_t>(f) - p);
      T result;
      const float* fa = reinterpret_cast<const float*>(&a);
      const float* fb = reinterpret_cast<const float*>(&b);
      float* fr = reinterpret_cast<float*>(&result);
      for (size_t c = 0; c < kComponents; ++c) {
        const float delta = fb[c] - fa[c];
        const float slope = delta * inv;
        const float step = slope * t;
        fr[c] = fa[c] + step;
      }
      next[f] = Value(new T(result));
    }
    m_slots.swap(next);
  }

 private:
  Value& Slot(uint16_t frame) {
    Check(frame);
    return m_slots[frame];
  }
  const Value& Slot(uint16_t frame) const {
    Check(frame);
    return m_slots[frame];
  }
  void Check(uint16_t frame) const {
    if (m_frameCount == 0) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
    if (frame >= m_frameCount) {
      throw vornSDK::Common::CIndexOutOfBoundsException("out of Index", __FILE__, __LINE__);
    }
  }

  std::vector<Value> m_slots;
  uint16_t m_frameCount = 0;
};

// Reads a timeline row behind the type block: KeyNum, then records of a u16
// FrameNo and a T of recordBytes read by `read`, stored in row order (a later
// record of a frame replaces an earlier one), then interpolated.
template <class T, class ReadValue>
vornSDK::VTL::smart_ptr<KeyTimeline<T>> ReadKeyTimeline(CKeyRowReader& row, uint16_t frameCount,
                                                       uint32_t recordBytes, ReadValue read) {
  vornSDK::VTL::smart_ptr<KeyTimeline<T>> timeline(new KeyTimeline<T>);
  timeline->SetFrameCount(frameCount);
  const uint16_t count = row.ReadKeyCount(recordBytes);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    const T value = read(row);
    timeline->Store(frame, value);
  }
  timeline->Interpolate();
  return timeline;
}

}  // namespace vornEffect
