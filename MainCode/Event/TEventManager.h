// The event manager: the one owner of the running event state. Scripts file
// event commands with it; once a frame it asks the triggers whether an event
// starts, hands the filed commands to their channels (event objects, actors,
// the message window, the barrier, itself, the event camera, the main queue),
// runs the channels and decides when the event is over. It also keeps the
// event flags with the hooks through which the game shell resets, saves and
// loads them, the hero of the field, the map's event objects and points, the
// field loop's frames, the scene request that ends a field scene, and the
// event effects.
//
// Flags are u16 values under u32 ids in three scopes: local (one map),
// dungeon (until the hero rests) and global (the whole game, saved); field
// flags belong to the current dungeon map's object manager. An absent flag
// reads 0 and reading never creates one; setting keeps the low 16 bits.
//
// Main thread only. Scripts and commands call back into the manager while it
// runs them, so it walks copies where it hands control out.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Common/vornByteStream.h"
#include "Event/TEventCommandQueue.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "effect/vornEffectKeyFactory.h"
#include "effect/vornEffectManager.h"

namespace vornSDK::Utility {
class CFileSystemManager;
}  // namespace vornSDK::Utility

class TCharacter;
class TEventActor;
class TEventCamera;
class TEventCommand;
class TEventObject;
class TEventTrigger;
class THitEffect;
class TIMap;
class TMapEventRecord;
struct TPlacementRecord;

// Codes of a scene request.
enum SceneCode : uint32_t {
  SceneDungeon = 0,
  SceneTown = 1,
  SceneTownFromDungeon = 2,  // the loading loop first resets the dungeon states
  SceneLeaveField = 3,       // the field loops hand over to the loading loop
  SceneTitle = 4,
  SceneEnding = 5,
  SceneNone = 6,
};

// The pending scene change: commands leave it, the loops take it.
struct SceneRequest {
  uint32_t code = SceneNone;
  std::string mapName;
  uint32_t entry = 0;
};

// A point of the map that commands move, turn, spawn and warp to.
struct EventPoint {
  uint32_t lead = 0;  // carried along unread
  D3DXVECTOR3 position{0, 0, 0};
  D3DXVECTOR3 direction{0, 0, 0};
};

class TEventManager {
 public:
  using Command = vornSDK::VTL::smart_ptr<TEventCommand>;
  using SceneRequest = ::SceneRequest;
  using FlagMap = std::map<uint32_t, uint16_t>;
  using StartedEvent = std::pair<std::string, std::string>;  // script name, argument
  using EventObjectMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TEventObject>>;
  // The characters of the event objects that have one, by event number.
  using CharacterObjectMap = std::map<uint32_t, TCharacter*>;
  using TriggerMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TEventTrigger>>;
  using ActorList = std::list<vornSDK::VTL::smart_ptr<TEventActor>>;
  // How many of the latest StartEvent calls and pop-point notices are kept
  // for inspection.
  static constexpr size_t StartedEventsKept = 32;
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

  // ---- per frame (the field loops and the loading loop) -----------------------------
  // The event step of a frame while the field is not stopped: the running
  // event's channels and dispatch and its end, or else the triggers, the
  // message window, the main menu and the idle objects.
  void Update();
  // While the field is stopped, and in the loading loop: a dispatch, then the
  // message window's queue and the main queue. True when the main queue is
  // empty.
  bool RunQueues();
  // The damage floors (dungeon only).
  void CheckTriggers();
  // The ids struck by a damage floor in this pass (emptied by CheckTriggers).
  std::set<uint32_t>& GetDamageFloorSet() { return damageFloorSet; }

  // ---- map load (TMapEventLoading.cpp) ----------------------------------------------
  // A field loop's set-up: TIMap::Load, SetCurrentCollisions with the map's
  // three worlds, LoadMapEvents (objects add their static meshes and models
  // to the worlds), Build of each world, ProjectShadows (the body world must
  // be current), RunLoadScripts (no hero held yet), then SetHero with the
  // hero's wrapping object 0, UpdateCharacters and UpdateObjectVisuals.
  // Every frame: Update, or RunQueues while the field is stopped;
  // CheckTriggers in the dungeon loop only; UpdateEffects while the field is
  // not stopped; UpdateCharacters and UpdateObjectVisuals in the draw step;
  // TakeSceneRequest at the end.
  // Drops the previous map's objects, points, triggers, pending commands,
  // actors, camera, hero, local flags and effects (the old scene frame loses
  // its children and meshes), then builds an object from every record of the
  // map except the field placements; holds the loop's three frames.
  void LoadMapEvents(TIMap& map, const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& sceneFrame,
                     const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& eyeFrame,
                     const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& targetFrame);
  void LoadMapEvents(const std::vector<TMapEventRecord>& records, const std::map<uint32_t, TPlacementRecord>& points,
                     TIMap* map, const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& sceneFrame,
                     const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& eyeFrame,
                     const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& targetFrame);
  // Every object's shadow onto the ground under it, then every load
  // statement list, in ascending number. A shadow needs the current body
  // world (without one: CNullPointerException "null").
  void ProjectShadows();
  void RunLoadScripts();
  // The floor of each block of five extra-dungeon floors that gets a second
  // exit (process-wide, drawn anew on floors 1 mod 5).
  static uint16_t GetDropSlot() { return dropSlot; }
  static void SetDropSlot(uint16_t slot) { dropSlot = slot; }
  // Every event character's model brought up to date.
  void UpdateCharacters();
  // Before drawing, after UpdateCharacters: every object's camera fade (in
  // ascending number), then every actor placed again in front of the camera.
  void UpdateObjectVisuals();

  // ---- commands and events -------------------------------------------------------------
  // Files the command (serial map, and the pending list at its end or front);
  // answers its serial. Nothing runs until the next dispatch.
  uint32_t AddCommand(Command command, bool atBack = true);
  // How many finished commands (held by nothing but the serial map) stay
  // filed after newer ones: a town's talks, one after another on one map,
  // would otherwise keep every command of every talk until the next map.
  // A serial no longer filed reads as finished to the waits.
  static constexpr size_t FinishedCommandsKept = 4096;
  size_t GetFiledCount() const { return serialMap.size(); }
  // Hands pending commands to their channels in order (see the source).
  // `allIdle` says whether every channel was idle before. False only when
  // nothing was pending.
  bool DispatchCommands(bool allIdle);
  // Runs the script of that name as an event; "MainMenu" opens the main menu
  // outside the channels instead. An unknown name runs nothing and starts no
  // event.
  void StartEvent(const std::string& name, std::string argument);
  // Marks an event running without a script (commands filed before any map).
  void BeginEvent() { running = true; }
  bool IsEventRunning() const { return running; }
  // An event runs, or the main menu is open.
  bool IsBusy() const { return running || static_cast<bool>(directCommand); }
  // Null for a serial no longer filed (a map load or reset empties the map,
  // and finished commands beyond the latest kept are let go).
  TEventCommand* GetCommand(uint32_t serial) const;
  size_t GetPendingCount() const { return pending.size(); }
  // Whether the command still waits in the pending list.
  bool IsPending(const TEventCommand* command) const;
  // What a load's reset would take from the event that runs the load: the
  // main queue (with the load itself), the pending commands and the running
  // flag. Taken out before the load and put back after it.
  struct HeldEvent {
    TEventCommandQueue mainQueue;
    std::list<Command> pending;
    bool running = false;
  };
  HeldEvent HoldEvent();
  void RestoreEvent(HeldEvent held);
  // The latest StartEvent calls, oldest first.
  const std::vector<StartedEvent>& GetStartedEvents() const { return startedEvents; }

  // ---- scene request -----------------------------------------------------------------
  // The last request of a frame wins.
  void RequestScene(const SceneRequest& request) { sceneRequest = request; }
  // The pending request; leaves code 6 (none).
  SceneRequest TakeSceneRequest();

  // ---- hero, objects, points, frames ---------------------------------------------------
  void SetHero(vornSDK::VTL::smart_ptr<TCharacter> hero);
  // Null when no hero is held.
  TCharacter* GetHero() const;
  bool HasHero() const { return static_cast<bool>(hero); }
  // Files the object under its number (replacing one filed there), its
  // character when it has one, and its trigger: a damage floor apart.
  void AddEventObject(vornSDK::VTL::smart_ptr<TEventObject> object);
  // From every map; a number not filed changes nothing.
  void RemoveEventObject(uint32_t number);
  // Null when no object is filed under the number.
  TEventObject* GetEventObject(uint32_t number) const;
  bool HasEventObject(uint32_t number) const { return eventObjects.count(number) != 0; }
  // Every object of the map by number.
  const EventObjectMap& GetEventObjects() const { return eventObjects; }
  const CharacterObjectMap& GetCharacterObjects() const { return characterObjects; }
  bool HasEventPoint(uint32_t id) const { return eventPoints.count(id) != 0; }
  // A point not filed answers the zero point (logged).
  const EventPoint& GetEventPoint(uint32_t id) const;
  void AddActor(vornSDK::VTL::smart_ptr<TEventActor> actor) { actors.push_back(std::move(actor)); }
  const ActorList& GetActors() const { return actors; }
  // Tells every ordinary trigger that a pop point's enemy is gone; the latest
  // ids are kept for inspection.
  void NotifyPopPointCleared(uint32_t popPointId);
  const std::vector<uint32_t>& GetNotifiedPopPoints() const { return notifiedPopPoints; }
  // The field loop's "Scene" frame: event objects, actors and effects hang
  // under it.
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetScene() { return scene; }
  void SetScene(vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> frame) { scene = std::move(frame); }
  // The field loop's "Camera" (eye) and "Target" (look-at) frames.
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetCameraFrame() { return cameraFrame; }
  void SetCameraFrames(vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> eye,
                       vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> target);

  // ---- event camera --------------------------------------------------------------------
  // A new, inactive camera in place of the held one.
  void CreateEventCamera();
  // Starts the camera (made first when none is held) on the eye and target
  // frames.
  void EventCameraOn();
  void EventCameraOff();
  bool IsEventCameraActive() const;
  // Nothing without a camera.
  void SetEventCameraEye(const D3DXVECTOR3& position);
  void SetEventCameraTarget(const D3DXVECTOR3& position);
  // These need a camera (the empty holder raises).
  D3DXVECTOR3 GetEventCameraEye() const;
  D3DXVECTOR3 GetEventCameraTarget() const;
  TEventCamera& GetEventCamera() const;

  // ---- flags and the state hooks -------------------------------------------------------
  uint16_t GetLocalFlag(uint32_t id) const { return Read(localFlags, id); }
  uint16_t GetDungeonFlag(uint32_t id) const { return Read(dungeonFlags, id); }
  uint16_t GetGlobalFlag(uint32_t id) const { return Read(globalFlags, id); }
  void SetLocalFlag(uint32_t id, uint32_t value) { localFlags[id] = static_cast<uint16_t>(value); }
  void SetDungeonFlag(uint32_t id, uint32_t value) { dungeonFlags[id] = static_cast<uint16_t>(value); }
  void SetGlobalFlag(uint32_t id, uint32_t value) { globalFlags[id] = static_cast<uint16_t>(value); }
  const FlagMap& GetGlobalFlags() const { return globalFlags; }
  const FlagMap& GetLocalFlags() const { return localFlags; }
  const FlagMap& GetDungeonFlags() const { return dungeonFlags; }
  // The current dungeon map's field flags: 0 and ignored without one.
  static uint16_t GetFieldFlag(uint32_t id);
  static void SetFieldFlag(uint32_t id, uint32_t value);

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
  // New game (and the start of every load): no event, no objects, no
  // commands, no request, no hero or frames, no flags, no effects.
  void Reset();

  // ---- event effects (TEventEffects.cpp) ----------------------------------------------
  // Reads the set's definitions ("effect.mta") through the file systems with
  // the key factory given (the set owns it). A missing file raises, naming it.
  // Until then effects are recorded, not started (tools and tests).
  void LoadEffectSet(vornSDK::Utility::CFileSystemManager& fileSystems, vornEffect::CEffectKeyFactory* keyFactory);
  void LoadEffectSet(vornSDK::Common::IByteStream& stream, vornEffect::CEffectKeyFactory* keyFactory);
  bool IsEffectSetLoaded() const { return effectSetLoaded; }
  vornEffect::CEffectManager& GetEffectSet() const { return *effectSet; }
  // Starts an effect of the set: placed by the base frame's world matrix (the
  // position frame's world position, or the origin with a local frame), then
  // moved by the offset and turned to the direction in that placement;
  // effects 30, 39 and 94 scatter. With an owner and a collision kind the
  // effect is launched from the owner towards its place. A null parent is the
  // scene frame, which must then be held.
  vornSDK::VTL::smart_ptr<THitEffect> PlayEffect(uint32_t effectNo, vornSDK::DX8::CFrame* parent,
                                                 vornSDK::DX8::CFrame* positionFrame,
                                                 vornSDK::DX8::CFrame* baseFrame, vornSDK::DX8::CFrame* local,
                                                 const D3DXVECTOR3* offset, const D3DXVECTOR3* direction,
                                                 float setupValue, TCharacter* owner);
  // Starts an effect built by the caller in the set.
  void CreateEffect(const vornSDK::VTL::smart_ptr<THitEffect>& effect);
  // One frame of every running effect; finished ones leave.
  void UpdateEffects();
  // Every running effect dropped without its finish (map loads, resets).
  void ClearEffects();
  // What PlayEffect and CreateEffect were asked while the set is not loaded.
  const std::vector<TPlayedEffect>& GetPlayedEffects() const { return playedEffects; }
  void ClearPlayedEffects() { playedEffects.clear(); }
  const std::vector<vornSDK::VTL::smart_ptr<THitEffect>>& GetCreatedEffects() const { return createdEffects; }
  void ClearCreatedEffects() { createdEffects.clear(); }

 private:
  // A manager without an effect set (tools, tests) records effect requests; the log says so once.
  void NoteUnloadedEffectSet(const char* line);
  static uint16_t Read(const FlagMap& flags, uint32_t id) {
    const auto found = flags.find(id);
    return found == flags.end() ? 0 : found->second;
  }
  // The extra dungeon's exits among the candidates, by the floor.
  void PlaceExtraExits(std::vector<TMapEventRecord>& candidates, TIMap* map);
  // The running branch of Update.
  void RunEvent();
  void EndEvent();
  // The main menu closed, then the objects, characters, triggers, points,
  // pending commands, serials and actors of the map gone.
  void DropMapState();
  // The idle branch; true when a trigger started an event.
  bool StartTriggeredEvent();
  // Hands one command to its queue; false for a command without receiver.
  bool HandOver(const Command& command, uint32_t channel);
  // Takes the command off the pending list (it may no longer be in front).
  void RemovePending(const TEventCommand* command);
  // Lets go of the oldest finished commands beyond the latest kept, once the
  // serial map has grown by that many since the last time.
  void ReleaseFinishedCommands();
  void CloseDirectCommand();

  std::set<uint32_t> damageFloorSet;
  EventObjectMap eventObjects;
  ActorList actors;
  CharacterObjectMap characterObjects;
  TriggerMap triggers;
  TriggerMap damageFloorTriggers;
  std::map<uint32_t, EventPoint> eventPoints;
  Command directCommand;
  std::list<Command> pending;
  std::map<uint32_t, Command> serialMap;
  size_t releaseFinishedAt = 2 * FinishedCommandsKept;
  vornSDK::VTL::smart_ptr<TCharacter> hero;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> scene;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> cameraFrame;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> cameraTargetFrame;
  vornSDK::VTL::smart_ptr<TEventCamera> eventCamera;
  FlagMap localFlags;
  FlagMap dungeonFlags;
  FlagMap globalFlags;
  TEventCommandQueue mainQueue;
  bool running = false;
  SceneRequest sceneRequest;
  std::vector<StartedEvent> startedEvents;
  std::vector<uint32_t> notifiedPopPoints;
  vornSDK::VTL::smart_ptr<vornEffect::CEffectManager> effectSet;
  bool effectSetLoaded = false;
  bool unloadedEffectSetNoted = false;
  static uint16_t dropSlot;
  std::vector<TPlayedEffect> playedEffects;
  std::vector<vornSDK::VTL::smart_ptr<THitEffect>> createdEffects;
};

// The singleton, made on first use.
TEventManager* GetEventManager();
void ReleaseEventManager();
