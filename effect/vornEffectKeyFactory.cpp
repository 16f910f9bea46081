/*
 * Maps row keywords to key classes and reads an effect table into a prepared definition.
 * ReadEffectObject seeks to the table, reads its head, then walks the rows: "ObjectName" rows
 * become parameters, and every other row goes through the virtual CreateKey, where the key's
 * constructor reads the rest of the row. Rows are read back to back from one shared stream
 * position, so each constructor must consume exactly its own row or the next name is read from the
 * wrong place. Prepare runs once all rows are in.
 */
#include "effect/vornEffectKeyFactory.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "effect/vornGroundCollisionKey.h"
#include "effect/vornLookAtKey.h"
#include "effect/vornMoveKeys.h"
#include "effect/vornPolyKeys.h"
#include "effect/vornRandMoveKeys.h"
#include "effect/vornRendererKeys.h"
#include "effect/vornRotationKeys.h"
#include "effect/vornScaleKeys.h"
#include "effect/vornSmashKeys.h"
#include "effect/vornSpawnKeys.h"
#include "effect/vornTextureAnimationKey.h"

namespace vornEffect {

using vornSDK::Common::CRuntimeException;
using vornSDK::Common::IByteStream;
using vornSDK::VTL::smart_ptr;

namespace {

// The unused frame count keeps the signature equal to CreateFunction, so both templates fit the
// same table.
template <class Key>
smart_ptr<CEffectKey> FromStream(IByteStream& stream, uint16_t) {
  return MakeKey<Key>(stream);
}

// For key classes whose constructor also takes the definition's frame count.
template <class Key>
smart_ptr<CEffectKey> FromStreamAndCount(IByteStream& stream, uint16_t frameCount) {
  return MakeKey<Key>(stream, frameCount);
}

// The last field records whether the constructor takes the frame count, so it must agree with the
// template chosen.
#define VORN_KEY(name, Key) {name, &FromStream<Key>, false}
#define VORN_KEY_N(name, Key) {name, &FromStreamAndCount<Key>, true}
// A keyword whose class is not in this build: its rows fail to load.
#define VORN_KEY_MISSING(name, takesCount) {name, nullptr, takesCount}

// Matched in this order; aliases make the same class.
const CEffectKeyFactory::Keyword kKeywords[] = {
    VORN_KEY("AddSceneEffect", CAddEffectKey),
    VORN_KEY("StepAnimation", CStepAnimationKey),
    VORN_KEY_N("Scale", CScaleKey),
    VORN_KEY_N("RandScale", CRandScaleKey),
    VORN_KEY("RandMatrix", CRandMatrixKey),
    VORN_KEY_N("Translation", CTranslationKey),
    VORN_KEY_N("Emissive", CEmissiveKey),
    VORN_KEY("Renderer", CRendererKey),
    VORN_KEY("SetRenderingOrder", CSetRenderingOrderKey),
    VORN_KEY("AddEffect", CAddEffectKey),
    VORN_KEY("AddChildEffect", CAddChildEffectKey),
    VORN_KEY("AddBrotherEffect", CAddBrotherEffectKey),
    VORN_KEY("Move", CMoveKey),
    VORN_KEY("MoveVector", CMoveVectorKey),
    VORN_KEY("SetLocalMoveVector", CSetLocalMoveVectorKey),
    VORN_KEY("MovePoint", CMovePointKey),
    VORN_KEY_N("AddMovePoint", CAddMovePointKey),
    VORN_KEY_N("AddMoveVector", CAddMoveVectorKey),
    VORN_KEY_N("AddRandMoveVector", CAddRandMoveVectorKey),
    VORN_KEY_N("AddLocalMoveVector", CAddLocalMoveVectorKey),
    VORN_KEY_N("RandMoveVector", CRandMoveVectorKey),
    VORN_KEY_N("RandLocalMoveVector", CRandLocalMoveVectorKey),
    VORN_KEY("RandMoveVectorPlane", CRandMoveVectorPlaneKey),
    VORN_KEY("SetAnimationTime", CSetAnimationTimeKey),
    VORN_KEY("MoveSpeed", CMoveSpeedKey),
    VORN_KEY("SetRotationAxis", CSetRotationAxisKey),
    VORN_KEY("SetLocalRotationAxis", CSetLocalRotationAxisKey),
    VORN_KEY("SetRotationAxisFromX", CSetRotationAxisFromXKey),
    VORN_KEY("SetRotationAxisFromY", CSetRotationAxisFromYKey),
    VORN_KEY("SetRotationAxisFromZ", CSetRotationAxisFromZKey),
    VORN_KEY("RandRotationAxis", CRandRotationAxisKey),
    VORN_KEY("RandLocalRotationAxis", CRandLocalRotationAxisKey),
    VORN_KEY_N("SetRotationAngle", CSetRotationAngleKey),
    VORN_KEY_N("RandRotationAngle", CRandRotationAngleKey),
    VORN_KEY("Rotation", CRotationKey),
    VORN_KEY("RotationDirection", CRotationDirectionKey),
    VORN_KEY_N("TextureAnimation", CTextureAnimationKey),
    VORN_KEY("LookAt", CLookAtKey),
    VORN_KEY("SetVertexShader", CSetVertexShaderKey),
    VORN_KEY("SetOrientation", CSetOrientationKey),
    VORN_KEY("Smash", CSmashKey),
    VORN_KEY("PolyMove", CPolyMoveKey),
    VORN_KEY_N("AddWorldPolyMoveVector", CAddWorldPolyMoveVectorKey),
    VORN_KEY("PolyWorldMove", CPolyWorldMoveKey),
    VORN_KEY("PolyPointMove", CPolyPointMoveKey),
    VORN_KEY("PolyRotation", CPolyRotationKey),
    VORN_KEY_N("SetPolyDiffuse", CSetPolyDiffuseKey),
    VORN_KEY("SetPolyRotationAxisFromNormal", CSetPolyRotationAxisFromNormalKey),
    VORN_KEY("PoryMove", CPolyMoveKey),
    VORN_KEY("PoryPointMove", CPolyPointMoveKey),
    VORN_KEY("PoryRotation", CPolyRotationKey),
    VORN_KEY_N("SetPoryDiffuse", CSetPolyDiffuseKey),
    VORN_KEY("SetPoryRotationAxisFromNormal", CSetPolyRotationAxisFromNormalKey),
    VORN_KEY("GroundCollision", CGroundCollisionKey),
    VORN_KEY("RandGroundCollisionMoveVector", CRandGroundCollisionMoveVectorKey),
    VORN_KEY("RandGCMoveVector", CRandGroundCollisionMoveVectorKey),
    VORN_KEY("SetMoveSpeedScale", CSetMoveSpeedScaleKey),
    VORN_KEY("GroundCollisionSmash", CGroundCollisionSmashKey),
};

#undef VORN_KEY
#undef VORN_KEY_N
#undef VORN_KEY_MISSING

constexpr size_t kKeywordCount = sizeof(kKeywords) / sizeof(kKeywords[0]);
// Adding or removing a keyword above stops the build until this number is changed too.
static_assert(kKeywordCount == 58, "the library knows 58 keywords");

// Same 255 byte limit as CKeyRowReader::ReadString, but the error names the table and what was
// being read.
std::string ReadName(IByteStream& stream, const char* what, uint32_t tableId) {
  std::string text;
  if (!stream.ReadString16(text, 255)) {
    throw CRuntimeException("effect definition " + std::to_string(tableId) + ": " + what + " cannot be read",
                            __FILE__, __LINE__);
  }
  return text;
}

}  // namespace

size_t CEffectKeyFactory::GetKeywordCount() { return kKeywordCount; }

// Valid indexes run from 0 to GetKeywordCount() - 1; anything else throws.
const CEffectKeyFactory::Keyword& CEffectKeyFactory::GetKeyword(size_t index) {
  if (index >= kKeywordCount) {
    throw vornSDK::Common::CIndexOutOfBoundsException("out of Index", __FILE__, __LINE__);
  }
  return kKeywords[index];
}

bool CEffectKeyFactory::CreateKey(EffectKeyList& keys, IByteStream& stream, const std::string& rowName,
                                  uint16_t frameCount) {
  for (const Keyword& keyword : kKeywords) {
    // The whole name must match, so "Move" does not catch a "MoveVector" row.
    if (rowName != keyword.name) continue;
    // Throws instead of answering false, which ReadEffectObject would report as an unknown row.
    if (keyword.create == nullptr) {
      throw CRuntimeException("effect key \"" + rowName + "\" is not part of this build", __FILE__, __LINE__);
    }
    // The constructor reads the row here. If it throws, nothing has been appended to the list.
    keys.push_back(keyword.create(stream, frameCount));
    return true;
  }
  return false;
}

smart_ptr<CEffectDefinition> CEffectKeyFactory::ReadEffectObject(const vornSDK::Utility::MtaTable& table,
                                                                 IByteStream& stream) {
  smart_ptr<CEffectDefinition> definition(new CEffectDefinition);
  // The id from the directory serves the messages here, even before the table itself is read. The
  // definition stores the id found in the table, and Prepare's messages use that one.
  const uint32_t directoryId = table.GetId();
  // This failure is thrown outside the try block, so it leaves no "LoadFailed" line in the log.
  if (!stream.Seek(static_cast<int32_t>(table.GetOffset()), FILE_BEGIN)) {
    throw CRuntimeException("effect definition " + std::to_string(directoryId) + ": table offset outside the file",
                            __FILE__, __LINE__);
  }
  // The reader keeps no position of its own, only the stream, so it can be mixed with ReadName and
  // the row readers below.
  CKeyRowReader head(stream);
  // Declared outside the try block so that the handler can name the row that failed.
  std::string rowName;
  try {
    definition->SetTableId(head.ReadU32());
    // The table name is read only to move past it; the text is dropped.
    ReadName(stream, "table name", directoryId);
    // Needed before the rows, since CreateKey hands it to the keys, and later by Prepare to size
    // the schedule.
    const uint16_t frameCount = head.ReadU16();
    definition->SetFrameCount(frameCount);
    const uint16_t rowCount = head.ReadU16();
    // Steps over 4 bytes for each row: 3 rows skip 12 bytes.
    head.Skip(4u * rowCount);
    for (uint16_t r = 0; r < rowCount; ++r) {
      rowName = ReadName(stream, "row name", directoryId);
      if (rowName == "ObjectName") {
        CKeyRowReader row(stream);
        row.Skip(3);
        // Texts vary in length, so 2 bytes each serves as a minimum: 5 parameters need at least 5
        // * (2 + 2) = 20 bytes. ReadString still checks every text.
        const uint16_t count = row.ReadKeyCount(2);
        for (uint16_t k = 0; k < count; ++k) {
          // Read in its own statement, because the order of two reads inside one argument list is
          // not fixed. A repeated number is still read in full, but its text is ignored.
          const uint16_t number = row.ReadU16();
          definition->AddParameter(number, row.ReadString());
        }
        // CreateKey is not asked for these rows, so a derived factory cannot take over
        // "ObjectName".
        continue;
      }
      // An unknown row cannot be stepped over: its layout is the key class's.
      if (!CreateKey(definition->GetKeys(), stream, rowName, frameCount)) {
        throw CRuntimeException("effect definition " + std::to_string(directoryId) + ": unknown key row \"" +
                                    rowName + "\"",
                                __FILE__, __LINE__);
      }
    }
    // Otherwise a failure in Prepare would be logged against the last row read.
    rowName.clear();
    // Must follow the last row: the schedule asks every key about every frame, and the parameters
    // may stand in any row.
    definition->Prepare();
  } catch (...) {
    vornSDK::Common::WriteLogLine("effect definition " + std::to_string(directoryId) +
                                  (rowName.empty() ? std::string() : " row " + rowName) + " LoadFailed");
    // Rethrows the same exception with its type intact; the half-filled definition is released on
    // the way out.
    throw;
  }
  return definition;
}

}  // namespace vornEffect
