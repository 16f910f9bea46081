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

// Fills the empty slots between stored ones in one pass from key to key, so
// the cost is linear in frames plus keys however far apart the keys stand.
// `between(a, b, p, q, f)` forms frame f from the value a at frame p and b at
// frame q. The frames of one gap share one array, each slot pointing at its
// own element; stored slots keep their values. Slots before the first and
// after the last stored one stay empty.
template <class T, class Between>
void FillBetweenKeys(std::vector<vornSDK::VTL::smart_ptr<T>>& slots, Between between) {
  const int32_t n = static_cast<int32_t>(slots.size());
  int32_t p = 0;
  while (p < n && !slots[p]) ++p;
  for (int32_t q = p + 1; q < n; ++q) {
    if (!slots[q]) continue;
    const int32_t gap = q - p - 1;
    if (gap > 0) {
      const T a = *slots[p].get();
      const T b = *slots[q].get();
      vornSDK::VTL::smart_ptr<T> values;
      values.reset(new T[gap], true, static_cast<size_t>(gap), true);
      for (int32_t i = 0; i < gap; ++i) {
        values.get()[i] = between(a, b, p, q, p + 1 + i);
        slots[p + 1 + i] = values;
        slots[p + 1 + i].set_position(static_cast<size_t>(i));
      }
    }
    p = q;
  }
}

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
  // stored frames stay empty. Reads only the stored values.
  void Interpolate() {
    constexpr size_t kComponents = sizeof(T) / sizeof(float);
    FillBetweenKeys(m_slots, [](const T& a, const T& b, int32_t p, int32_t q, int32_t f) {
      const float inv = 1.0f / static_cast<float>(q - p);
      const float t = static_cast<float>(f - p);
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
      return result;
    });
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
