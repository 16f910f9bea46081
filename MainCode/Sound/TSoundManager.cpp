/*
 * Plays sound effects by id from one bank and runs a single music channel through music,
 * currentBgm, baseBgm and countdown. A scene stores baseBgm and starts its music at once; battle,
 * field and game-over music fade the held sound, store the next name and leave the start to Update
 * when the countdown runs out. Animation and effect keys are looked up in the mapping tables and
 * end in PlaySe.
 */
#include "Sound/TSoundManager.h"

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornNotFound.h"
#include "Global/GameState.h"
#include "Global/Settings.h"
#include "Thread/vornThreadObserver.h"
#include "dx/dx8_sound/vornDSound8.h"
#include "dx/dx8_sound/vornSoundThreadFader8.h"

using vornSDK::Sound::CDSound8;
using vornSDK::Sound::CSound8;
using vornSDK::Sound::CSoundEffectBank;
using vornSDK::VTL::smart_ptr;
using vornSDK::VTL::synchronized_ptr;

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// globals are built.
smart_ptr<TSoundManager>& Holder() {
  static smart_ptr<TSoundManager> holder;
  return holder;
}

// The sound device opens a name through the mounted archives, then as a file.
constexpr const char* SoundPlaces = "the mounted resource archives and the current folder";

smart_ptr<vornSDK::Common::IByteStream> OpenTable(const char* name) {
  smart_ptr<vornSDK::Common::IByteStream> stream = CDSound8::GetInstance().OpenByName(name);
  if (!stream) vornSDK::Common::RaiseNotFound(name, SoundPlaces, __FILE__, __LINE__);
  return stream;
}

// Caps every sound of the bank at the effect level.
class TMaxVolumeSetter : public vornSDK::VTL::function_callback<void(CSound8*)> {
 public:
  explicit TMaxVolumeSetter(int32_t maximum) : level(maximum) {}
  void invoke(CSound8* sound) override { sound->SetMaxVolume(level); }

 private:
  int32_t level;
};

}  // namespace

TSoundManager* GetSoundManager() {
  smart_ptr<TSoundManager>& holder = Holder();
  if (!holder) holder = smart_ptr<TSoundManager>(new TSoundManager);
  return holder.operator->();
}

void TSoundManager::Release() { Holder().reset(); }

TSoundManager::TSoundManager()
    : effectBank(new CSoundEffectBank(EffectTable, "", false, StaticLimit)) {
  // The cap is taken from SeVolume once, at construction, so the setting has to be read before the
  // first GetSoundManager call.
  effectBank->ForEach(
      smart_ptr<vornSDK::VTL::function_callback<void(CSound8*)>>(new TMaxVolumeSetter(VolumeToAttenuation(SeVolume))));

  // A damaged table ends at the damage: the rows before it are filed.
  {
    TAniSeTableReader reader;
    reader.Parse(*OpenTable(AnimationTable));
    FileAniSeRows(reader.GetRows(), animationTable);
  }
  {
    TMtaSeTableReader reader;
    reader.Parse(*OpenTable(EffectKeyTable));
    FileMtaSeRows(reader.GetRows(), effectKeyTable);
  }
}

TSoundManager::~TSoundManager() = default;

// Loads whatever currentBgm names, so the callers set the name first. Looping and the volume cap
// are in place before Play.
void TSoundManager::StartMusic() {
  synchronized_ptr<CSound8> loaded;
  CDSound8::GetInstance().LoadSound(loaded, currentBgm, true, StaticLimit);
  music = loaded;
  loaded->SetLoop(true);
  loaded->SetMaxVolume(VolumeToAttenuation(BgmVolume));
  loaded->Play();
}

void TSoundManager::Update() {
  // 0 means that no start is pending. After a countdown of 200, 199 calls only count and the 200th
  // starts the music.
  if (countdown == 0) return;
  if (--countdown > 0) return;
  // An empty name gets here when PlayFieldBgm returns to a scene without music; the channel then
  // stays silent.
  if (currentBgm.empty()) return;
  StartMusic();
}

bool TSoundManager::PlaySe(uint32_t id, int32_t volume, bool stopCurrent, bool rewindStopped) {
  // The id is recorded before the bank is searched, so ids the bank lacks are listed too.
  if (requestedSe.size() == RequestedSeKept) requestedSe.pop_front();
  requestedSe.push_back(id);
  CSound8* sound = effectBank->Find(id);
  if (sound == nullptr) return false;
  sound->SetVolume(volume);
  return effectBank->Play(id, stopCurrent, rewindStopped);
}

void TSoundManager::SetSceneBgm(const std::string& name) {
  // Stored even when the music already plays, because PlayFieldBgm returns to this name after a
  // battle.
  baseBgm = name;
  if (currentBgm == name) return;
  currentBgm = name;
  // The old music stops when its last holder (a fader, perhaps) lets it go.
  music.reset();
  if (!name.empty()) StartMusic();
}

void TSoundManager::HandOverBgm(const std::string& name) {
  countdown = 0;
  // No sound is held while a delayed start is pending. Clearing the name lets the next SetSceneBgm
  // start its music even if it is the one just cancelled.
  if (!music) {
    currentBgm.clear();
    return;
  }
  if (currentBgm == name) return;
  // The name goes but the sound stays held while it fades; the next SetSceneBgm with a name finds
  // a difference and replaces it.
  currentBgm.clear();
  FadeOutBgm(true, false, FadeMs, FadeStepMs);
}

// The fade comes first because it needs the held sound; the fader keeps its own reference, so the
// reset does not cut it off. Storing the next name at once marks it as current during the
// countdown.
void TSoundManager::FadeOutAndForget(uint16_t newCountdown, const std::string& next) {
  FadeOutBgm(true, false, FadeMs, FadeStepMs);
  music.reset();
  countdown = newCountdown;
  currentBgm = next;
}

void TSoundManager::PlayGameOverBgm() { FadeOutAndForget(GameOverCountdown, GameOverBgm); }

void TSoundManager::PlayBattleBgm(const std::string& name) {
  // A name still waiting for its countdown counts as current, so repeated calls do not restart the
  // 200 frames. Game-over music blocks the switch until SetSceneBgm or HandOverBgm changes the
  // name.
  if (name.empty() || name == currentBgm || currentBgm == GameOverBgm) return;
  FadeOutAndForget(SwitchCountdown, name);
}

void TSoundManager::PlayFieldBgm() {
  if (currentBgm == GameOverBgm || currentBgm == baseBgm) return;
  // Copied first: the base name is the one assigned.
  const std::string base = baseBgm;
  FadeOutAndForget(SwitchCountdown, base);
}

void TSoundManager::FadeOutBgm(bool toMinimum, bool stopAtEnd, uint32_t totalMs, uint32_t stepMs) {
  if (!music) return;
  CDSound8& device = CDSound8::GetInstance();
  auto* observer = dynamic_cast<vornSDK::Thread::CThreadObserver*>(device.GetThread(ThreadObserverId));
  // Raised before a fader is made, when the device has no thread under this id or it is not an
  // observer.
  if (observer == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  smart_ptr<vornSDK::Thread::CThread> fader(vornSDK::Sound::StartSoundFade(music, toMinimum, stopAtEnd, totalMs, stepMs));
  fader->Start(0, 0);
  if (!observer->Add(synchronized_ptr<vornSDK::Thread::CThread>(fader))) {
    // The fader ends here with its thread; the music keeps its volume.
    vornSDK::Common::WriteLogLine("TSoundManager::FadeOutBgm: the thread observer refused the fader");
  }
}

const TAniSeRecord* TSoundManager::FindAnimationSe(const std::string& animation, uint32_t motion,
                                                   uint32_t value) const {
  auto byAnimation = animationTable.find(animation);
  if (byAnimation == animationTable.end()) return nullptr;
  // Motion 2 with value 5 gives the key 0x20500.
  auto record = byAnimation->second.find(TAniSeRecord::MakeKeyWord(motion, value));
  return record == byAnimation->second.end() ? nullptr : &record->second;
}

const TMtaSeRecord* TSoundManager::FindEffectSe(uint32_t effectKey, uint8_t seKey) const {
  auto byEffect = effectKeyTable.find(effectKey);
  if (byEffect == effectKeyTable.end()) return nullptr;
  auto record = byEffect->second.find(seKey);
  return record == byEffect->second.end() ? nullptr : &record->second;
}

bool TSoundManager::PlayAnimationSe(const std::string& animation, uint32_t motion, uint32_t value, bool isHero,
                                    float distanceToHero) {
  const TAniSeRecord* record = FindAnimationSe(animation, motion, value);
  int32_t volume = 0;
  // A sound ruled out by distance never reaches PlaySe, so it is not listed among the requested
  // ids either.
  if (record == nullptr || !AnimationSeVolume(*record, isHero, distanceToHero, volume)) return false;
  return PlaySe(record->seId, volume, false, true);
}

bool TSoundManager::PlayEffectSe(uint32_t effectKey, uint8_t seKey) {
  const TMtaSeRecord* record = FindEffectSe(effectKey, seKey);
  return record != nullptr && PlaySe(record->seId, record->GetVolume(), false, true);
}
