// The event manager: for now its event flags with the hooks through which the
// game shell resets, saves, loads and rests the event state, the start of
// events by script name, which it records (the scripts come with the event
// core), the busy flag, the hero handed to it by the field loops,
// the event objects with their characters, the event scene frame, and the
// requests to play event effects, which it records in order too (the event
// effect set comes with the map events). Flags are u16 values under u32 ids in
// three scopes: local (one map), dungeon (until the hero rests) and global (the
// whole game, saved). An absent flag reads 0 and reading never creates one;
// setting keeps the low 16 bits.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TCharacter;
class TEventObject;
class THitEffect;

class TEventManager {
 public:
  using FlagMap = std::map<uint32_t, uint16_t>;
  using StartedEvent = std::pair<std::string, std::string>;  // script name, argument
  using EventObjectMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TEventObject>>;
  // The characters of the event objects that have one, by event number.
  using CharacterObjectMap = std::map<uint32_t, TCharacter*>;
  // One PlayEffect request as it was made.
  struct TPlayedEffect {
    uint32_t effectNo;
    vornSDK::DX8::CFrame* parent;
    vornSDK::DX8::CFrame* positionFrame;
    vornSDK::DX8::CFrame* baseFrame;
    vornSDK::DX8::CFrame* local;
    D3DXVECTOR3 offset;
    D3DXVECTOR3 direction;
    float setupValue;
    TCharacter* owner;
    // The effect handed out (kept, so that what the caller gave it is seen).
    vornSDK::VTL::smart_ptr<THitEffect> effect;
  };

  TEventManager();
  virtual ~TEventManager();
  TEventManager(const TEventManager&) = delete;
  TEventManager& operator=(const TEventManager&) = delete;

  uint16_t GetLocalFlag(uint32_t id) const { return Read(localFlags, id); }
  uint16_t GetDungeonFlag(uint32_t id) const { return Read(dungeonFlags, id); }
  uint16_t GetGlobalFlag(uint32_t id) const { return Read(globalFlags, id); }
  void SetLocalFlag(uint32_t id, uint32_t value) { localFlags[id] = static_cast<uint16_t>(value); }
  void SetDungeonFlag(uint32_t id, uint32_t value) { dungeonFlags[id] = static_cast<uint16_t>(value); }
  void SetGlobalFlag(uint32_t id, uint32_t value) { globalFlags[id] = static_cast<uint16_t>(value); }
  const FlagMap& GetGlobalFlags() const { return globalFlags; }

  // The night's rest: dungeon flags go; global flags 9006 and 9007 step from 2
  // to 1 and from 3 to 0.
  void ResetDungeonFlags();
  // The event block of the save file: u32 count, then (u32 id, u32 value) for
  // every global flag in ascending id; 993, 10000, 11998 and 12000 are written
  // as 0, the results that every load works out again.
  void Save(vornSDK::Common::IByteStream& stream) const;
  // Resets, then reads the block back into the global flags (a later entry of
  // an id wins). A block cut short raises.
  void Load(vornSDK::Common::IByteStream& stream);
  // New game: every flag goes and no event runs.
  void Reset();

  // Starts the script as an event; recorded in order until scripts exist.
  void StartEvent(const std::string& scriptName, const std::string& argument);
  const std::vector<StartedEvent>& GetStartedEvents() const { return startedEvents; }

  // A pop point's enemy is gone; the watching triggers come with the map
  // events, until then the ids are recorded in order.
  void NotifyPopPoint(uint32_t placementId);
  const std::vector<uint32_t>& GetNotifiedPopPoints() const { return notifiedPopPoints; }

  // The field loops hand over the hero after building it.
  void SetHero(vornSDK::VTL::smart_ptr<TCharacter> hero);
  // Null when no hero is held.
  TCharacter* GetHero() const;
  bool HasHero() const { return static_cast<bool>(hero); }

  // The scene frame: after-images and hit effects are put into it.
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetScene() { return scene; }
  void SetScene(vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> frame) { scene = std::move(frame); }

  // True while an event runs or the directly run main-menu command is active;
  // set by hand until events run here; a reset clears it.
  bool IsBusy() const;
  void SetBusy(bool running) { busy = running; }

  // Files the object under its number (replacing one filed there), and its
  // character when it has one.
  void AddEventObject(vornSDK::VTL::smart_ptr<TEventObject> object);
  // Removes the event object filed under the number, and its character.
  void RemoveEventObject(uint32_t number);
  // Null when no object is filed under the number.
  TEventObject* GetEventObject(uint32_t number) const;
  bool HasEventObject(uint32_t number) const { return eventObjects.count(number) != 0; }
  const CharacterObjectMap& GetCharacterObjects() const { return characterObjects; }

  // Starts an event effect: placed at the world position of the position
  // frame in the orientation of the base frame (a local frame puts it at its
  // parent's origin), then moved by the offset and turned to the direction.
  vornSDK::VTL::smart_ptr<THitEffect> PlayEffect(uint32_t effectNo, vornSDK::DX8::CFrame* parent,
                                                 vornSDK::DX8::CFrame* positionFrame,
                                                 vornSDK::DX8::CFrame* baseFrame, vornSDK::DX8::CFrame* local,
                                                 const D3DXVECTOR3* offset, const D3DXVECTOR3* direction,
                                                 float setupValue, TCharacter* owner);
  const std::vector<TPlayedEffect>& GetPlayedEffects() const { return playedEffects; }
  void ClearPlayedEffects() { playedEffects.clear(); }
  // Files a hit effect with the running effects; recorded in order until the
  // event effect set exists.
  void CreateEffect(const vornSDK::VTL::smart_ptr<THitEffect>& effect);
  const std::vector<vornSDK::VTL::smart_ptr<THitEffect>>& GetCreatedEffects() const { return createdEffects; }
  void ClearCreatedEffects() { createdEffects.clear(); }

 private:
  static uint16_t Read(const FlagMap& flags, uint32_t id) {
    const auto found = flags.find(id);
    return found == flags.end() ? 0 : found->second;
  }

  FlagMap localFlags;
  FlagMap dungeonFlags;
  FlagMap globalFlags;
  std::vector<StartedEvent> startedEvents;
  std::vector<uint32_t> notifiedPopPoints;
  EventObjectMap eventObjects;
  CharacterObjectMap characterObjects;
  vornSDK::VTL::smart_ptr<TCharacter> hero;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> scene;
  std::vector<TPlayedEffect> playedEffects;
  std::vector<vornSDK::VTL::smart_ptr<THitEffect>> createdEffects;
  bool busy = false;
};

// The singleton, made on first use.
TEventManager* GetEventManager();
void ReleaseEventManager();
