/*
 * Turns the key rows of a motion table into key objects and fires them against a character.
 * CreateAniKey seeks to each row, reads its header, picks the key class by the row's name and
 * fills that class's frame map through ReadKeys; the bytes come through TKeyReader, which throws
 * on a short read. Later, Apply of a key looks up the main mesh's current frame with Find and
 * passes the value found to the character, its state, its model, its battle method or the camera.
 * Apply leaves the frame map untouched, so the outcome depends on the mesh's frame and the
 * character alone.
 */
#include "Animation/TAniKey.h"

#include <cmath>
#include <cstring>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Char/charstate/TCharState.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornException.h"
#include "Common/vornString.h"
#include "Utility/vornMtaInfo.h"
#include "dx/dx8_3d/vornMesh8.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace {

constexpr uint32_t MaxRowNameLength = 255;
constexpr uint8_t TypeByte = 2;
constexpr uint8_t TypeInt32 = 4;
constexpr uint8_t TypeFloat = 5;
constexpr float DegreesToRadians = 0.017453292f;

// Reads the values of a key row; a value the stream cannot supply raises,
// naming file, table and row.
class TKeyReader {
 public:
  // Both arguments are kept by reference and must outlive the reader. Because info is not copied,
  // a row name filled in after construction still appears in the message of a later Fail.
  TKeyReader(IByteStream& stream, const TAniKeyRowInfo& info) : stream(stream), info(info) {}
  // The other reads go through here, so a short read ends in a throw and their callers need no
  // check of their own.
  void Bytes(void* out, uint32_t n) {
    if (!stream.Read(out, n)) Fail("ends early");
  }
  uint8_t U8() {
    uint8_t v = 0;
    Bytes(&v, 1);
    return v;
  }
  uint16_t U16() {
    // Put together from single bytes, low byte first, so the result does not depend on the
    // machine's byte order: 0x2C 0x01 gives 300.
    uint8_t b[2];
    Bytes(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
  }
  uint32_t U32() {
    uint8_t b[4];
    Bytes(b, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
  }
  float F32() {
    const uint32_t bits = U32();
    float v;
    // Copies the bit pattern as it stands; a cast of the number would convert its value instead.
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::vector<uint8_t> U8List() {
    // A 16-bit count comes first and sizes the list, so it holds at most 65535 entries; a count of
    // 0 gives an empty list and reads nothing more.
    std::vector<uint8_t> list(U16());
    for (uint8_t& v : list) v = U8();
    return list;
  }
  std::vector<uint32_t> U32List() {
    std::vector<uint32_t> list(U16());
    for (uint32_t& v : list) v = U32();
    return list;
  }
  [[noreturn]] void Fail(const char* what) const {
    VORN_THROW(CRuntimeException, MakeString("%s: table \"%s\", key row \"%s\" %s", info.fileName.c_str(),
                                             info.tableName.c_str(), info.rowName.c_str(), what));
  }

 private:
  IByteStream& stream;
  const TAniKeyRowInfo& info;
};

// Compares the whole column list, so both the number and the order of the types must match. It has
// to run after the header is read and before the first record.
void Expect(const TAniKeyRowInfo& info, TKeyReader& in, uint8_t typeInfo, std::initializer_list<uint8_t> types) {
  if (info.typeInfo != typeInfo || info.types != std::vector<uint8_t>(types)) {
    in.Fail("has a header of another layout");
  }
}

template <class TKey, class ReadValue>
VTL::smart_ptr<TAniKey> ReadKeys(const TAniKeyRowInfo& info, TKeyReader& in, ReadValue read) {
  TKey* key = new TKey;
  // Takes ownership before the first read, so the key is released if read() throws halfway. The
  // raw pointer stays in use because the smart pointer is typed to the base class, which has no
  // frames.
  VTL::smart_ptr<TAniKey> held(key);
  for (uint16_t k = 0; k < info.keyNum; ++k) {
    // The frame number precedes its value in the stream; reading it in its own statement fixes
    // that order.
    const uint16_t frame = in.U16();
    key->frames[frame] = read();
  }
  return held;
}

// A character without a main mesh counts as standing on frame 0, so its keys listed for frame 0
// still fire.
uint16_t CurrentFrame(const TCharacter& character) {
  const DX8::CMesh8* mesh = character.GetMainMesh();
  return mesh != nullptr ? static_cast<uint16_t>(mesh->frame) : 0;
}

}  // namespace

// This template body is visible only in this source file, where the Apply methods that use it are
// defined; a call from another source file would not find a definition to instantiate.
template <class TValue>
const TValue* TFrameKey<TValue>::Find(const TCharacter& character) const {
  // Only an exact frame match counts: with keys on 10 and 20, frame 15 yields null. The pointer
  // returned points into the map and holds only while that entry stays.
  const auto found = frames.find(CurrentFrame(character));
  return found == frames.end() ? nullptr : &found->second;
}

void TTranslation::Apply(TCharacter* character) {
  // The stored step is for scale 1 and grows with the character: a step of 2 at scale 1.5 moves it
  // by 3.
  if (const D3DXVECTOR3* move = Find(*character)) character->Move(*move * character->GetScale());
}

void TAddEffect::Apply(TCharacter* character) {
  const std::vector<uint8_t>* numbers = Find(*character);
  if (numbers == nullptr) return;
  for (uint8_t number : *numbers) character->GetState()->OnEffectKey(number);
}

void TAddHit::Apply(TCharacter* character) {
  const std::vector<uint8_t>* numbers = Find(*character);
  // A character without a battle method drops the hits, since there is nothing to add them to.
  if (numbers == nullptr || !character->HasBattleMethod()) return;
  for (uint8_t number : *numbers) character->GetBattleMethod().AddHit(number);
}

void TPlaySe::Apply(TCharacter* character) {
  if (const std::vector<uint32_t>* values = Find(*character)) character->PlayAnimationSe(*values);
}

void TPlayVoice::Apply(TCharacter* character) {
  if (const uint32_t* voice = Find(*character)) character->PlayVoice(*voice);
}

void TShakeCamera::Apply(TCharacter* character) {
  const uint8_t* code = Find(*character);
  if (code == nullptr) return;
  // Codes 2, 3 and 4 give the same shake; 0 and codes above 5 give none.
  switch (*code) {
    case 1: ShakeCurrentCamera(1, 8, 0.03f); break;
    case 2:
    case 3:
    case 4: ShakeCurrentCamera(1, 10, 0.06f); break;
    case 5: ShakeCurrentCamera(1, 15, 0.1f); break;
    default: break;
  }
}

void TNoHit::Apply(TCharacter* character) {
  if (const TNoHitValue* value = Find(*character)) {
    // Only the low 16 bits of the length are passed on, so 0x10005 arrives as 5.
    character->SetNoHit(value->flag != 0, static_cast<uint16_t>(value->length & 0xFFFF));
  }
}

void TShowAfterImage::Apply(TCharacter* character) {
  const bool* shown = Find(*character);
  // Runs on every frame and switches the after-image off where no key is listed, so a motion must
  // list each frame on which it should show.
  character->ShowAfterImage(shown != nullptr && *shown ? 1 : 0);
}

void TOrientation::CheckRowInfo(const TAniKeyRowInfo& info) {
  // The size is tested before types[0] is touched. A mismatch raises CException with a fixed text
  // rather than going through TKeyReader::Fail.
  if (info.typeInfo != 0 || info.types.size() != 1 || info.types[0] != TypeFloat) {
    VORN_THROW(CException, "TOrientation::CheckRowInfo .aniのOrientationキーのフォーマットが不正です。");
  }
}

void TOrientation::Apply(TCharacter* character) {
  const float* degrees = Find(*character);
  if (degrees == nullptr) {
    // Frames without a key turn the model back to +Z, so a turn lasts only for the frames that
    // list it.
    character->GetModel().SetDirection(D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    return;
  }
  // The angle runs from +Z towards +X: 0 degrees gives (0, 0, 1) and 90 gives about (1, 0, 0).
  const float a = *degrees * DegreesToRadians;
  character->GetModel().SetDirection(D3DXVECTOR3(std::sin(a), 0.0f, std::cos(a)));
}

void TMagicEffect::Apply(TCharacter* character) {
  const std::vector<uint8_t>* numbers = Find(*character);
  if (numbers == nullptr) return;
  for (uint8_t number : *numbers) character->GetBattleMethod().AddMagic(number);
}

void TPutAfterImage::Apply(TCharacter* character) {
  // Being listed is enough: the stored value is not looked at, so a record holding 0 fires as
  // well.
  if (Find(*character) != nullptr) character->PutAfterImage();
}

void CreateAniKey(IByteStream& stream, const std::string& fileName, const Utility::MtaTable& table,
                  std::vector<VTL::smart_ptr<TAniKey>>& keys) {
  for (uint16_t row = 0; row < table.GetRowCount(); ++row) {
    TAniKeyRowInfo info;
    info.fileName = fileName;
    info.tableName = table.GetName();
    TKeyReader in(stream, info);
    const int32_t offset = table.GetRowOffset(row);
    // Each row is reached by its own offset, so a row skipped below may leave its records unread
    // without disturbing the next one.
    if (offset < 0 || !stream.Seek(offset, 0)) in.Fail("lies outside the file");
    const uint16_t nameLength = in.U16();
    // Checked before the name is sized, which bounds the allocation and the read that follow.
    if (nameLength > MaxRowNameLength) in.Fail("has a name longer than 255 bytes");
    info.rowName.assign(nameLength, '\0');
    if (nameLength != 0) in.Bytes(info.rowName.data(), nameLength);
    while (!info.rowName.empty() && info.rowName.back() == '\0') info.rowName.pop_back();
    info.typeInfo = in.U8();
    const uint8_t columns = in.U8();
    // A row without columns has no key layout at all.
    if (columns == 0) VORN_THROW(CNullPointerException, "null");
    info.types.resize(columns);
    in.Bytes(info.types.data(), columns);
    info.keyNum = in.U16();
    // Leaves before the name and layout are looked at, so a row without keys is passed over
    // whatever column types it states.
    if (info.keyNum == 0) continue;

    const std::string& name = info.rowName;
    VTL::smart_ptr<TAniKey> key;
    if (name == "Translation") {
      Expect(info, in, 0, {TypeFloat, TypeFloat, TypeFloat});
      key = ReadKeys<TTranslation>(info, in, [&in] {
        // x and y are read into locals because C++ does not fix the order in which call arguments
        // are evaluated; z is the only read left inside the call.
        const float x = in.F32();
        const float y = in.F32();
        return D3DXVECTOR3(x, y, in.F32());
      });
    } else if (name == "AddEffect") {
      // In the layouts checked here, TypeInfo 1 goes with a counted list per frame and 0 with a
      // single value per frame.
      Expect(info, in, 1, {TypeByte});
      key = ReadKeys<TAddEffect>(info, in, [&in] { return in.U8List(); });
    } else if (name == "AddHit") {
      Expect(info, in, 1, {TypeByte});
      key = ReadKeys<TAddHit>(info, in, [&in] { return in.U8List(); });
    } else if (name == "PlaySe") {
      Expect(info, in, 1, {TypeInt32});
      key = ReadKeys<TPlaySe>(info, in, [&in] { return in.U32List(); });
    } else if (name == "PlayVoice") {
      Expect(info, in, 0, {TypeInt32});
      key = ReadKeys<TPlayVoice>(info, in, [&in] { return in.U32(); });
    } else if (name == "ShakeCamera") {
      key = ReadKeys<TShakeCamera>(info, in, [&in] { return in.U8(); });
    } else if (name == "NoHit") {
      key = ReadKeys<TNoHit>(info, in, [&in] {
        TNoHitValue value;
        // A record's value takes five bytes, the flag first and then the 32-bit length; the two
        // reads must keep this order.
        value.flag = in.U8();
        value.length = in.U32();
        return value;
      });
    } else if (name == "ShowAfterImage") {
      key = ReadKeys<TShowAfterImage>(info, in, [&in] { return in.U8() != 0; });
    } else if (name == "Orientation") {
      TOrientation::CheckRowInfo(info);
      key = ReadKeys<TOrientation>(info, in, [&in] { return in.F32(); });
    } else if (name == "Cancel") {
      // Apply of this kind does nothing; its values are there for callers that read them through
      // GetFrames.
      key = ReadKeys<TCancel>(info, in, [&in] { return in.U8(); });
    } else if (name == "MagicEffect") {
      key = ReadKeys<TMagicEffect>(info, in, [&in] { return in.U8List(); });
    } else if (name == "PutAfterImage") {
      key = ReadKeys<TPutAfterImage>(info, in, [&in] { return in.U8() != 0; });
    } else {
      continue;
    }
    // Reached only once the whole row has been read, so when a row throws, the list holds just the
    // complete keys of earlier rows.
    keys.push_back(key);
  }
}
