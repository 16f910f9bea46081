// Reads effect definitions from the tables of an effect file and creates their
// keys by row keyword. The game derives its own factory: its CreateKey handles
// its own keywords first and passes every other name to this one.
#pragma once

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"
#include "Utility/vornMtaInfo.h"
#include "VTL/smart_ptr.h"
#include "effect/vornEffectDefinition.h"
#include "effect/vornEffectKey.h"

namespace vornEffect {

class CEffectKeyFactory {
 public:
  // How a keyword's key is made: from the stream behind the row name and the
  // definition's frame count (used by the classes that take it).
  using CreateFunction = vornSDK::VTL::smart_ptr<CEffectKey> (*)(vornSDK::Common::IByteStream& stream,
                                                                 uint16_t frameCount);
  struct Keyword {
    const char* name;
    CreateFunction create;  // null: the class is not part of this build
    bool takesFrameCount;
  };

  virtual ~CEffectKeyFactory() = default;

  // Appends the key of a known keyword (exact, case-sensitive) and answers
  // true; false, stream untouched, for any other name.
  virtual bool CreateKey(EffectKeyList& keys, vornSDK::Common::IByteStream& stream, const std::string& rowName,
                         uint16_t frameCount);

  // Reads the table at its offset into a new, prepared definition. A row name
  // that no factory knows, a row that ends early, a model or texture that is
  // missing, and a bad object row raise an exception naming the table: the
  // row cannot be stepped over, so the definition is not made.
  vornSDK::VTL::smart_ptr<CEffectDefinition> ReadEffectObject(const vornSDK::Utility::MtaTable& table,
                                                              vornSDK::Common::IByteStream& stream);

  // The library's keywords in matching order.
  static size_t GetKeywordCount();
  static const Keyword& GetKeyword(size_t index);
};

}  // namespace vornEffect
