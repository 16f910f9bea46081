// What the motion keys and the states ask of a character: the keys of the
// current motion, added effects, motion sounds and voices.
#include "Animation/TAnimationList.h"
#include "Char/BattleEffectServices.h"
#include "Char/TCharacter.h"
#include "Char/charstate/TCharState.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornException.h"
#include "Global/EventServices.h"
#include "Global/ItemServices.h"
#include "Global/Settings.h"
#include "HitEffect/THitEffect.h"
#include "Sound/TSoundManager.h"
#include "VTL/function_callback.h"
#include "dx/dx8_sound/vornDSound8.h"
#include "dx/dx8_sound/vornSoundEffectBank8.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// A voice bank is a sound-effect table of the voices' files.
constexpr uint32_t VoiceBankFlags = 0x80000;

// Caps every voice of a bank at the voice volume of the settings.
class TVoiceVolumeCap : public VTL::function_callback<void(Sound::CSound8*)> {
 public:
  explicit TVoiceVolumeCap(int32_t maximum) : maximum(maximum) {}
  void invoke(Sound::CSound8* sound) override { sound->SetMaxVolume(maximum); }

 private:
  int32_t maximum;
};

}  // namespace

// The mesh's motion number picks the list of keys. A number past the end of the animation list
// applies nothing, just like a missing mesh or list.
void TCharacter::ApplyAnimationKeys() {
  const CMesh8* mesh = *mainMesh;
  if (mesh == nullptr || !animationList) return;
  const auto& motions = animationList->motions;
  if (mesh->motion >= motions.size()) return;
  for (const auto& key : motions[mesh->motion]) key->Apply(this);
}

// Selector 0 means no node, 1 the body node, and 2 to 9 parts 0 to 7, so selector 5 gives part 3.
// The caller passes its own line, so the exception for a selector above 9 tells which of the three
// lookups in AddEffect met it.
CFrame* TCharacter::ResolveEffectNode(uint8_t selector, long line) const {
  if (selector == 0) return nullptr;
  if (selector == 1) return bodyNode.get();
  if (selector > 9) throw Common::CException("TCharacter::AddEffect", __FILE__, line);
  return GetPart(static_cast<uint16_t>(selector - 2)).get();
}

void TCharacter::AddEffect(uint8_t slot) {
  CFrame* body = bodyNode.get();
  // Slot 0xff needs neither the mesh nor the effect table, so it is handled before the mesh is
  // checked.
  if (slot == 0xff) {
    const D3DXVECTOR3 offset(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 direction(0.0f, 0.0f, -1.0f);
    PlayEventEffect(FixedAddedEffect, nullptr, body, body, body, &offset, &direction, GetEffectScale(),
                                  this);
    return;
  }
  const CMesh8* mesh = *mainMesh;
  if (mesh == nullptr) return;
  // The set id sits from bit 16 up, the motion's low byte in bits 8 to 15 and the slot in the low
  // byte: set 3, motion 5, slot 2 gives 0x30502. Only the low byte of the motion counts, so motion
  // 261 finds the same rows as motion 5.
  const uint32_t key =
      (static_cast<uint32_t>(effectSetId) << 16) + ((mesh->motion & 0xff) << 8) + static_cast<uint32_t>(slot);
  TEffectRowView row;
  if (!AddedEffectRow(key, &row) || row.effectId == 0) return;
  // The three nodes are resolved before anything plays, so a bad selector raises without leaving
  // an effect behind.
  CFrame* parent = ResolveEffectNode(row.parentPart, __LINE__);
  CFrame* position = ResolveEffectNode(row.positionPart, __LINE__);
  CFrame* follow = ResolveEffectNode(row.thirdPart, __LINE__);
  D3DXVECTOR3 offset = row.offset;
  // This effect ignores the offset of its row and takes one along negative z instead: a blade
  // value of 1.5 gives (0, 0, -1.5).
  if (row.effectId == WeaponLengthEffect) {
    offset = D3DXVECTOR3(0.0f, 0.0f, -WornWeaponBlade(0));
  }
  PlayEventEffect(row.effectId, parent, position, body, follow, &offset, &row.direction,
                                row.speedFactor, this);
}

void TCharacter::PlayAnimationSe(const std::vector<uint32_t>& slots) {
  const CMesh8* mesh = *mainMesh;
  if (mesh == nullptr || !animationList) return;
  const TCharacter* hero = GetEventHero();
  const bool isHero = hero != nullptr && hero->GetId() == id;
  // Stays 0 for the hero's own sounds and while there is no hero. Otherwise it is the straight
  // distance, height included: a difference of (3, 0, 4) gives 5.
  float distance = 0.0f;
  if (hero != nullptr && !isHero) {
    const D3DXVECTOR3 between = hero->GetPosition() - GetPosition();
    distance = D3DXVec3Length(&between);
  }
  for (uint32_t slot : slots) {
    GetSoundManager()->PlayAnimationSe(animationList->fileName, mesh->motion, slot & 0xff, isHero, distance);
  }
}

void TCharacter::PlayVoice(uint32_t voice) {
  if (!voiceBank) return;
  // Voice 0 asks the current state for its voice; if that is 0 too, the character stays silent.
  if (voice == 0) voice = state->GetVoiceId();
  if (voice == 0) return;
  Sound::CSound8* sound = voiceBank->Find(voice);
  if (sound == nullptr) return;
  sound->SetVolume(0);
  voiceBank->Play(voice, true, true);
}

void TCharacter::LoadVoices(const std::string& name) {
  // Only a table that exists replaces the bank in use.
  if (!Sound::CDSound8::GetInstance().OpenByName(name)) return;
  // The old bank is let go before the new one is built, so if the constructor throws, voiceBank
  // stays empty and PlayVoice returns at once.
  voiceBank.reset();
  voiceBank = VTL::smart_ptr<Sound::CSoundEffectBank>(new Sound::CSoundEffectBank(name, "", false, VoiceBankFlags));
  // The cap is worked out from VoiceVolume at this moment and handed to the bank's sounds through
  // the callback.
  voiceBank->ForEach(VTL::smart_ptr<VTL::function_callback<void(Sound::CSound8*)>>(
      new TVoiceVolumeCap(VolumeToAttenuation(VoiceVolume))));
}
