// An event object of a map: its event number, the key under which the event
// manager files it, its character when it has one (a figure it owns, or a
// character it wraps: the field loops wrap the hero as number 0), its trigger,
// event and load statements, its visuals and its door and trap settings, and
// the queues through which commands act on it.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Event/TEventCommandQueue.h"
#include "Event/TEventStatement.h"
#include "Event/TEventTrigger.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class TCharacter;
class TIMap;
class TMapEventRecord;
namespace vornSDK::DX8 {
class CMesh8;
}  // namespace vornSDK::DX8

class TEventObject {
 public:
  explicit TEventObject(uint32_t number) : number(number) {}
  // An object of the map built from its record: its node hung under the
  // map's root, its trigger (kind 0: none), its event statements, its
  // settings and its door and trap links. Raises what the trigger and the
  // settings raise; the object is then not built.
  TEventObject(const TMapEventRecord& record, TIMap* map);
  // An object that owns its figure.
  TEventObject(uint32_t number, vornSDK::VTL::smart_ptr<TCharacter> figure);
  // Wraps a character that lives elsewhere (not owned): number 0, its node
  // the character's body node, no visual node.
  explicit TEventObject(TCharacter* wrapped, TIMap* map = nullptr);
  virtual ~TEventObject();
  TEventObject(const TEventObject&) = delete;
  TEventObject& operator=(const TEventObject&) = delete;

  uint32_t GetNumber() const { return number; }
  bool HasCharacter() const { return character != nullptr; }
  // Null when the object has no character.
  TCharacter* GetCharacter() const { return character; }

  // Null when the object has none.
  TEventTrigger* GetTrigger() const { return trigger.get(); }
  bool HasTrigger() const { return static_cast<bool>(trigger); }
  // Nothing without a trigger.
  void EnableTrigger();
  void DisableTrigger();

  // Hiding takes the visual (and shadow) node out of the scene and switches
  // the movable collision off; showing puts them back. An object without a
  // visual node (the hero's) only flips the flags.
  void Hide();
  void Show();
  bool IsVisible() const { return hidden == 0; }
  // Shared with the object's movable collision models.
  const vornSDK::VTL::smart_ptr<uint8_t>& GetShownFlag() const { return shown; }
  vornSDK::DX8::CFrame* GetVisualNode() const { return visualNode.get(); }
  TIMap* GetMap() const { return map; }
  const vornSDK::VTL::smart_ptr<TEventTrigger>& GetTriggerHolder() const { return trigger; }
  // Builds the object's trigger (it replaces one it had): from the record's
  // kind and volume, or one that only its interval fires.
  TEventTrigger& CreateTrigger(const TMapEventRecord& record);
  TEventTrigger& CreateTrigger();
  void SetEventStatements(TEventStatementList statements) { eventStatements = std::move(statements); }
  // Appends the statements of an event text: one per non-empty line, cut at
  // its first ":" into name and argument text.
  void ParseStatements(const std::string& text);
  const TEventStatementList& GetEventStatements() const { return eventStatements; }
  // The event statements, run when the trigger fires.
  void RunEventScript();
  // The load statements, run once the map is loaded.
  void RunLoadScript();
  const TEventStatementList& GetLoadStatements() const { return loadStatements; }
  // Applies the settings lines of a record's settings text to the object and
  // its trigger; every other line becomes a load statement. A trigger
  // setting on an object without a trigger raises "null".
  void ParseRecord(const std::string& settings);

  // The event node, which places the object (volumes, visuals); null for none.
  vornSDK::DX8::CFrame* GetFrame() const { return frame.get(); }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetFrameHolder() const { return frame; }
  void SetFrame(vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> node) { frame = std::move(node); }
  const D3DXVECTOR3& GetScale() const { return scale; }
  // Also the visual node's scaling.
  void SetScale(const D3DXVECTOR3& value);
  // The visual mesh; null for an object without one.
  vornSDK::DX8::CMesh8* GetVisualMesh() const { return visualMesh; }
  vornSDK::DX8::CFrame* GetShadowNode() const { return shadowNode.get(); }
  vornSDK::DX8::CMesh8* GetShadowMesh() const { return shadowMesh; }

  // Visuals (TEventObjectVisuals.cpp). The nodes, mesh or character, shadow
  // and collision of a record's object; raises what the loaders raise.
  void BuildVisuals(const TMapEventRecord& record);
  // Names, textures and prepares the mesh for the record, hangs a copy in the
  // visual node and answers that copy, the object's visual mesh from now on.
  vornSDK::DX8::CMesh8* AttachVisualMesh(vornSDK::DX8::CMesh8& mesh, const TMapEventRecord& record);
  // Lays the shadow flat onto the ground under the object (none found: the
  // shadow stays).
  void ProjectShadow();
  // The mesh fades (by the fade kind) as the camera comes within 7.0.
  void UpdateCameraFade();
  int32_t GetFadeState() const { return fadeState; }
  const std::vector<uint8_t>& GetFadeFlags() const { return fadeFlags; }

  // Doors and traps (set by the record settings). The links name the door
  // (trap) object that the latest "Door" ("Trap") line of any map came from.
  struct TrapValues {
    uint32_t first = 0;
    uint32_t second = 0;
    uint8_t on = 0;
    uint16_t fourth = 0;
    uint8_t fifth = 0;
  };
  bool IsDoor() const { return doorFlag != 0; }
  uint8_t GetDoorValue() const { return doorValue; }
  uint32_t GetKey() const { return key; }
  bool IsDoorOpen() const { return doorOpen != 0; }
  void SetDoorOpen(bool open) { doorOpen = open ? 1 : 0; }
  uint32_t GetDoorLink() const { return doorLink; }
  uint32_t GetTrapLink() const { return trapLink; }
  void SetLinks(uint32_t door, uint32_t trap) {
    doorLink = door;
    trapLink = trap;
  }
  const TrapValues& GetTrapValues() const { return trap; }
  // Built with a "Trap" line: the trap scripts act only on such an object.
  bool IsTrap() const { return trapFlag != 0; }
  void SetTrapSwitch(uint8_t on) { trap.on = on; }
  // The numbers of the latest "Door" and "Trap" objects (never reset).
  static uint32_t LastDoorNumber();
  static uint32_t LastTrapNumber();

  // The event's commands (the dispatcher's channel 0).
  void AddEventCommand(vornSDK::VTL::smart_ptr<TEventCommand> command) { eventQueue.Push(std::move(command), true); }
  // Commands that act on the object outside the event: doors, gimmicks,
  // repeating motions.
  void AddCommand(vornSDK::VTL::smart_ptr<TEventCommand> command, bool atBack);
  bool HasBackgroundCommands() const { return backgroundQueue.HasCommands(); }
  // Run every frame while the event queue is empty, in place of the
  // background queue and the character's own update; empty for none.
  void SetIdleCommand(vornSDK::VTL::smart_ptr<TEventCommand> command);
  // At the end of every event: the event queue and the idle command go.
  void ClearEventCommands();
  // One frame: the event queue first, else the idle command, else the
  // background queue or the character. True when the event queue is empty.
  bool Update();

 private:
  // A character's model leaves the scene while the camera is within 0.5 of
  // its part 6 (never the hero's object, nothing while hidden).
  void HideModelNearCamera();

  uint32_t number;
  vornSDK::VTL::smart_ptr<TCharacter> ownedCharacter;
  TCharacter* character = nullptr;
  vornSDK::VTL::smart_ptr<TEventTrigger> trigger;
  TEventCommandQueue backgroundQueue;
  TEventCommandQueue eventQueue;
  vornSDK::VTL::smart_ptr<TEventCommand> idleCommand;
  TEventStatementList eventStatements;
  TEventStatementList loadStatements;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> frame;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> visualNode;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> shadowNode;
  vornSDK::DX8::CMesh8* shadowMesh = nullptr;
  TIMap* map = nullptr;
  vornSDK::VTL::smart_ptr<uint8_t> shown{new uint8_t(1)};
  uint8_t hidden = 0;
  uint32_t fadeKind = 0;
  D3DXVECTOR3 scale{1, 1, 1};
  vornSDK::DX8::CMesh8* visualMesh = nullptr;
  D3DCOLORVALUE baseEmissive{0, 0, 0, 0};
  std::vector<uint8_t> fadeFlags;
  int32_t fadeState = -1;
  uint8_t doorFlag = 0;
  uint8_t doorValue = 0;
  uint32_t key = 0;
  uint8_t doorOpen = 0;
  uint32_t doorLink = 0;
  uint32_t trapLink = 0;
  TrapValues trap;
  uint8_t trapFlag = 0;
};
