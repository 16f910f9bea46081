/*
 * Picks the key class by the row's name; that class's constructor reads the record data from the
 * stream, and the finished key joins the caller's list.
 */
#include "Animation/TSceneKeyFactory.h"

#include "Animation/TSceneKeys.h"

using namespace vornSDK;
using vornEffect::MakeKey;

bool TSceneKeyFactory::CreateKey(vornEffect::EffectKeyList& keys, Common::IByteStream& stream,
                                 const std::string& rowName, uint16_t frameCount) {
  if (rowName == "AddHit") {
    keys.push_back(MakeKey<TSceneAddHitKey>(stream));
  } else if (rowName == "Move") {
    keys.push_back(MakeKey<TSceneMoveKey>(stream));
  } else if (rowName == "AddSceneEffect") {
    keys.push_back(MakeKey<TAddSceneEffectKey>(stream));
  } else if (rowName == "SetLoopTime") {
    keys.push_back(MakeKey<TSetLoopTimeKey>(stream));
  } else if (rowName == "Se") {
    keys.push_back(MakeKey<TSeKey>(stream));
  } else if (rowName == "SetAnimationNo") {
    keys.push_back(MakeKey<TSetAnimationNoKey>(stream));
  } else {
    // frameCount matters only on this path, as the game's own keys are built from the stream
    // alone.
    return CEffectKeyFactory::CreateKey(keys, stream, rowName, frameCount);
  }
  return true;
}
