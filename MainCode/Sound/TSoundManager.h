// The one owner of the game's sound effects and music: the effect bank of
// "se.tbl", the animation and effect mapping tables, and one music channel.
//
// The music channel follows the rules the game relies on: a scene names its
// music and it switches at once unless it already plays; a scene change fades
// the music out unless the next scene names the same; an enemy's music comes
// in after a fade and a countdown and the field's comes back the same way; the
// hero's death brings the game-over music, after which enemy music is ignored.
//
// Every operation runs on the main thread; each fade runs on a fader thread
// that the thread observer keeps, holding its own reference to the sound.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "Sound/TSoundTables.h"
#include "VTL/smart_ptr.h"
#include "VTL/synchronized_ptr.h"
#include "dx/dx8_sound/vornSound8.h"
#include "dx/dx8_sound/vornSoundEffectBank8.h"

class TSoundManager {
 public:
  static constexpr const char* EffectTable = "se.tbl";
  static constexpr size_t RequestedSeKept = 64;
  static constexpr const char* AnimationTable = "AniToSeMapingTable.tbl";
  static constexpr const char* EffectKeyTable = "MtaToSeMapingTable.tbl";
  static constexpr const char* GameOverBgm = "gameover00.ogg";
  // Files below this size (without an intro part) are held whole in memory.
  static constexpr uint32_t StaticLimit = 0x80000;
  static constexpr uint16_t GameOverCountdown = 100;
  static constexpr uint16_t SwitchCountdown = 200;
  static constexpr uint32_t FadeMs = 10000;
  static constexpr uint32_t FadeStepMs = 100;

  // Loads the bank and both mapping tables; a mapping table that no file
  // system holds raises CException naming it.
  TSoundManager();
  TSoundManager(const TSoundManager&) = delete;
  TSoundManager& operator=(const TSoundManager&) = delete;
  virtual ~TSoundManager();

  // Drops the static holder's reference.
  static void Release();

  // One field frame of the restart countdown.
  void Update();
  // Sound effect `id` at `volume` (capped by the effect level); false when the
  // bank has no such id.
  bool PlaySe(uint32_t id, int32_t volume, bool stopCurrent, bool rewindStopped);
  // The ids PlaySe was last asked for (at most 64, oldest first), kept for
  // inspection.
  const std::deque<uint32_t>& GetRequestedSe() const { return requestedSe; }
  void ClearRequestedSe() { requestedSe.clear(); }

  // Makes `name` the scene's music and plays it now, unless it already is the
  // current music; "" stops the music.
  void SetSceneBgm(const std::string& name);
  // At a scene change: keeps the music when `name` is the current one, else
  // fades it out; cancels a pending start.
  void HandOverBgm(const std::string& name);
  void PlayGameOverBgm();
  void PlayBattleBgm(const std::string& name);
  void PlayFieldBgm();
  // A volume fade of the held music on a fader thread.
  void FadeOutBgm(bool toMinimum, bool stopAtEnd, uint32_t totalMs, uint32_t stepMs);

  // Null when nothing is filed.
  const TAniSeRecord* FindAnimationSe(const std::string& animation, uint32_t motion, uint32_t value) const;
  const TMtaSeRecord* FindEffectSe(uint32_t effectKey, uint8_t seKey) const;
  // A character's "PlaySe" key value: the filed sound at the volume its
  // distance from the hero gives. False when nothing plays.
  bool PlayAnimationSe(const std::string& animation, uint32_t motion, uint32_t value, bool isHero,
                       float distanceToHero);
  // An effect's "Se" key value: the filed sound at the filed volume.
  bool PlayEffectSe(uint32_t effectKey, uint8_t seKey);

  const std::string& GetBaseBgm() const { return baseBgm; }
  const std::string& GetCurrentBgm() const { return currentBgm; }
  uint16_t GetCountdown() const { return countdown; }
  vornSDK::VTL::smart_ptr<vornSDK::Sound::CSound8> GetMusic() const { return music.get_smart_ptr(); }
  vornSDK::Sound::CSoundEffectBank& GetEffectBank() { return *effectBank; }
  const TAniSeTable& GetAnimationTable() const { return animationTable; }
  const TMtaSeTable& GetEffectKeyTable() const { return effectKeyTable; }

 private:
  void StartMusic();
  void FadeOutAndForget(uint16_t newCountdown, const std::string& next);

  vornSDK::VTL::smart_ptr<vornSDK::Sound::CSoundEffectBank> effectBank;
  vornSDK::VTL::synchronized_ptr<vornSDK::Sound::CSound8> music;
  std::string baseBgm;
  std::string currentBgm;
  TAniSeTable animationTable;
  TMtaSeTable effectKeyTable;
  uint16_t countdown = 0;
  std::deque<uint32_t> requestedSe;
};

// The manager, built on the first call; a failed build leaves none, so the
// next call tries again.
TSoundManager* GetSoundManager();
