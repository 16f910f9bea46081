// The timed keys of a character motion, one object per key row of the
// motion's table in the character's .ani list file. Each key holds, per frame
// number, the value it acts with; once a frame the character fires every key
// of its current motion, and a key acts when the body mesh stands on one of
// its frames ("ShowAfterImage" and "Orientation" also act on the others).
// Keys are immutable once read and keep no state between frames.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Utility {
class MtaTable;
}

class TCharacter;

class TAniKey {
 public:
  virtual ~TAniKey() = default;
  virtual void Apply(TCharacter* character) = 0;
};

// The header a key row carries before its records, and where it came from
// (for the errors that name file, table and row).
struct TAniKeyRowInfo {
  std::string fileName;
  std::string tableName;
  std::string rowName;
  uint8_t typeInfo = 0;
  std::vector<uint8_t> types;
  uint16_t keyNum = 0;
};

// The keys of one kind: per frame the value held; a frame listed twice keeps
// the later value.
template <class TValue>
class TFrameKey : public TAniKey {
 public:
  using FrameMap = std::map<uint16_t, TValue>;
  const FrameMap& GetFrames() const { return frames; }
  FrameMap frames;

 protected:
  // The value of the character's current frame, or null.
  const TValue* Find(const TCharacter& character) const;
};

class TTranslation : public TFrameKey<D3DXVECTOR3> {
 public:
  void Apply(TCharacter* character) override;
};
class TAddEffect : public TFrameKey<std::vector<uint8_t>> {
 public:
  void Apply(TCharacter* character) override;
};
class TAddHit : public TFrameKey<std::vector<uint8_t>> {
 public:
  void Apply(TCharacter* character) override;
};
class TPlaySe : public TFrameKey<std::vector<uint32_t>> {
 public:
  void Apply(TCharacter* character) override;
};
class TPlayVoice : public TFrameKey<uint32_t> {
 public:
  void Apply(TCharacter* character) override;
};
class TShakeCamera : public TFrameKey<uint8_t> {
 public:
  void Apply(TCharacter* character) override;
};
struct TNoHitValue {
  uint8_t flag = 0;
  uint32_t length = 0;
};
class TNoHit : public TFrameKey<TNoHitValue> {
 public:
  void Apply(TCharacter* character) override;
};
class TShowAfterImage : public TFrameKey<bool> {
 public:
  void Apply(TCharacter* character) override;
};
class TOrientation : public TFrameKey<float> {
 public:
  // TypeInfo 0, one column of type 5; anything else raises.
  static void CheckRowInfo(const TAniKeyRowInfo& info);
  void Apply(TCharacter* character) override;
};
class TCancel : public TFrameKey<uint8_t> {
 public:
  void Apply(TCharacter* character) override { (void)character; }
};
class TMagicEffect : public TFrameKey<std::vector<uint8_t>> {
 public:
  void Apply(TCharacter* character) override;
};
class TPutAfterImage : public TFrameKey<bool> {
 public:
  void Apply(TCharacter* character) override;
};

// Reads every row of the motion's table from the list file's stream and
// appends a key per known key row (rows of other names and rows without keys
// are skipped). A row without columns raises CNullPointerException "null"; a
// malformed "Orientation" header, a header of another layout for the five
// kinds that state one, and a row that ends early raise, naming the file, the
// table and the row.
void CreateAniKey(vornSDK::Common::IByteStream& stream, const std::string& fileName,
                  const vornSDK::Utility::MtaTable& table, std::vector<vornSDK::VTL::smart_ptr<TAniKey>>& keys);
