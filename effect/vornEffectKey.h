// The effect key: one timed command of an effect definition. Keys are read
// from their row of the definition file, cloned into every running effect and
// applied on the frames the definition's schedule lists for them.
//
// Writing a key class:
//   class CFooKey : public CEffectKey {
//    public:
//     explicit CFooKey(IByteStream& stream) {
//       CKeyRowReader row(stream);
//       row.Skip(2 + 3);                                  // TypeInfo, count, 3 types
//       m_table = ReadKeyedTable<D3DXVECTOR3>(row, 12, [](CKeyRowReader& r) { return r.ReadVector3(); });
//     }
//     void Apply(CEffect& effect) override { if (auto* v = m_table.Find(effect.GetFrame())) ...; }
//     smart_ptr<CEffectKey> Clone() override { return MakeKey<CFooKey>(*this); }   // shares m_table
//     bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }
//    private:
//     KeyedTable<D3DXVECTOR3> m_table;
//   };
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Common/vornByteStream.h"
#include "Common/vornException.h"
#include "VTL/smart_ptr.h"

namespace vornEffect {

class CEffect;

class CEffectKey {
 public:
  virtual ~CEffectKey() = default;
  // Acts on the running effect at its current frame (CEffect::GetFrame).
  virtual void Apply(CEffect& effect) = 0;
  // A new key of the same class sharing the row data; running state fresh.
  virtual vornSDK::VTL::smart_ptr<CEffectKey> Clone() = 0;
  // Asked for every frame of the definition while its schedule is built.
  virtual bool IsActiveAt(uint16_t frame) = 0;
};

using EffectKeyList = std::vector<vornSDK::VTL::smart_ptr<CEffectKey>>;

// A key owned by a smart_ptr of one element.
template <class Key, class... Args>
vornSDK::VTL::smart_ptr<CEffectKey> MakeKey(Args&&... args) {
  return vornSDK::VTL::smart_ptr<CEffectKey>(new Key(std::forward<Args>(args)...));
}

// Reads one key row behind its name. Every read is checked: a row that ends
// early raises CRuntimeException instead of leaving the definition reader
// misaligned on garbage.
class CKeyRowReader {
 public:
  explicit CKeyRowReader(vornSDK::Common::IByteStream& stream) : m_stream(stream) {}

  // Steps over n bytes (TypeInfo, type count and TypeArray, unchecked).
  void Skip(uint32_t n);
  uint8_t ReadU8();
  uint16_t ReadU16();
  uint32_t ReadU32();
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  float ReadFloat();
  D3DXVECTOR3 ReadVector3();
  D3DXVECTOR4 ReadVector4();
  // A string16 value (at most 255 bytes).
  std::string ReadString();
  // KeyNum, refused when that many records of recordBytes (after each u16
  // FrameNo) cannot fit in what the stream still holds.
  uint16_t ReadKeyCount(uint32_t recordBytes);

  vornSDK::Common::IByteStream& Stream() { return m_stream; }

 private:
  void ReadExact(void* buffer, uint32_t n, const char* what);

  vornSDK::Common::IByteStream& m_stream;
};

// Records by frame, shared by a key and its clones; the first record of a
// frame stays.
template <class T>
class KeyedTable {
 public:
  using Map = std::map<uint16_t, T>;

  KeyedTable() : m_map(new Map) {}

  void Insert(uint16_t frame, const T& value) { m_map->emplace(frame, value); }
  const T* Find(uint16_t frame) const {
    const Map& map = *m_map;
    auto it = map.find(frame);
    return it == map.end() ? nullptr : &it->second;
  }
  bool Has(uint16_t frame) const { return m_map->count(frame) != 0; }
  size_t Size() const { return m_map->size(); }
  const Map& Records() const { return *m_map; }

 private:
  vornSDK::VTL::smart_ptr<Map> m_map;
};

// KeyNum, then KeyNum records of a u16 FrameNo and a value of recordBytes read
// by `read`, into a keyed table (first record of a frame stays).
template <class T, class ReadValue>
KeyedTable<T> ReadKeyedTable(CKeyRowReader& row, uint32_t recordBytes, ReadValue read) {
  KeyedTable<T> table;
  const uint16_t count = row.ReadKeyCount(recordBytes);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    T value = read(row);
    table.Insert(frame, value);
  }
  return table;
}

// The shared activity answers.
inline bool ActiveOnEveryFrame(uint16_t) { return true; }
// Mode 1: the float table has the frame; mode 2: the vector table; else never.
inline bool ActiveByMode(uint8_t mode, const KeyedTable<float>& floats, const KeyedTable<D3DXVECTOR3>& vectors,
                         uint16_t frame) {
  if (mode == 1) return floats.Has(frame);
  if (mode == 2) return vectors.Has(frame);
  return false;
}

// Length helpers with the library's near-zero rule (|L| <= FLT_EPSILON).
float VectorLength(const D3DXVECTOR3& v);
bool IsNearZeroLength(float length);

}  // namespace vornEffect
