/*
 * Builds event objects from a map record or around a character and then drives them frame by
 * frame. A record's texts become statement lists, which are run under the object's number.
 * Commands filed on the object wait in two queues and an idle slot until Update picks one source
 * for the frame. The shown flag is shared by pointer with collision models, while hidden also
 * stops the camera check.
 */
#include "Event/TEventObject.h"

#include <cmath>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Common/TokenFunctions.h"
#include "Event/TEventManager.h"
#include "Event/TFilingObserver.h"
#include "Event/TRecordLines.h"
#include "Map/TIMap.h"
#include "Map/TMapEventRecord.h"
#include "dx/dx8_3d/vornFrame.h"

using vornSDK::VTL::smart_ptr;

// The class declares ownedCharacter before character, so the holder is already filled when its
// pointer is taken here.
TEventObject::TEventObject(uint32_t number, smart_ptr<TCharacter> figure)
    : number(number), ownedCharacter(std::move(figure)), character(ownedCharacter.get()) {}

namespace {

// The model part that the camera must not come within 0.5 of.
constexpr uint16_t CameraNearPart = 6;
constexpr float CameraNearDistance = 0.5f;

smart_ptr<vornSDK::DX8::CFrame> NamedNode(const std::string& name) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return vornSDK::DX8::CreateFrame(name, identity);
}

// The visual node's place: under the node "scale" with which the visual set-up
// (TEventObjectVisuals.cpp) scales a character's model, else the event node.
vornSDK::DX8::CFrame& VisualParent(vornSDK::DX8::CFrame& eventNode) {
  for (const auto& child : eventNode.GetChildren()) {
    if (child && child->GetName() == "scale") return *child;
  }
  return eventNode;
}

}  // namespace

TEventObject::TEventObject(const TMapEventRecord& record, TIMap* map)
    : number(record.number),
      frame(NamedNode(record.name)),
      visualNode(NamedNode("Event_Visual")),
      map(map),
      fadeKind(record.fadeKind) {
  // The trigger comes first: ParseRecord applies trigger settings to it, and BuildVisuals asks it
  // for its hit body. The settings in turn precede the visuals, which choose the kind of collision
  // by the door flag.
  if (record.triggerKind != 0) CreateTrigger(record);
  ParseStatements(record.eventText);
  ParseRecord(record.settingsText);
  doorLink = LastDoorNumber();
  trapLink = LastTrapNumber();
  if (map != nullptr && map->GetRootNode() != nullptr) map->GetRootNode()->AddChild(frame);
  BuildVisuals(record);
}

TEventObject::TEventObject(TCharacter* wrapped, TIMap* map) : number(0), character(wrapped), map(map) {
  if (wrapped != nullptr) frame = wrapped->GetBodyNode();
}

TEventObject::~TEventObject() = default;

void TEventObject::ParseStatements(const std::string& text) {
  for (std::string line : SplitRecordLines(text)) {
    if (line.empty()) continue;
    std::string name;
    // The loop's copy of the line is cut: "a:b:c" leaves name "a" and argument text "b:c".
    SplitToken(name, line, ":");
    eventStatements.push_back(TEventStatement{name, line});
  }
}

void TEventObject::EnableTrigger() {
  if (trigger) trigger->Enable();
}

void TEventObject::DisableTrigger() {
  if (trigger) trigger->Disable();
}

void TEventObject::Hide() {
  hidden = 1;
  // This object's own holder keeps the detached node alive until Show hangs it up again.
  if (visualNode && visualNode->GetParent() != nullptr) visualNode->GetParent()->RemoveChild(visualNode.get());
  if (shadowMesh != nullptr && shadowNode && shadowNode->GetParent() != nullptr) {
    shadowNode->GetParent()->RemoveChild(shadowNode.get());
  }
  *shown = 0;
}

void TEventObject::Show() {
  hidden = 0;
  if (visualNode && frame) VisualParent(*frame).AddChild(visualNode);
  if (shadowMesh != nullptr && shadowNode) {
    // The shadow's matrix already holds a world placement; under the event node that placement
    // would count twice.
    if (vornSDK::DX8::CFrame* scene = GetEventManager()->GetScene().get()) scene->AddChild(shadowNode);
  }
  *shown = 1;
}

TEventTrigger& TEventObject::CreateTrigger(const TMapEventRecord& record) {
  trigger = smart_ptr<TEventTrigger>(new TEventTrigger(this, record));
  return *trigger;
}

TEventTrigger& TEventObject::CreateTrigger() {
  trigger = smart_ptr<TEventTrigger>(new TEventTrigger(this));
  return *trigger;
}

void TEventObject::RunEventScript() { RunEventStatements(number, eventStatements); }

void TEventObject::RunLoadScript() { RunEventStatements(number, loadStatements); }

void TEventObject::AddCommand(vornSDK::VTL::smart_ptr<TEventCommand> command, bool atBack) {
  // The observer must be told before the move below hands the command over.
  if (TFilingObserver* observer = GetFilingObserver()) observer->FiledBackground(*this, *command, atBack);
  backgroundQueue.Push(std::move(command), atBack);
}

void TEventObject::SetIdleCommand(vornSDK::VTL::smart_ptr<TEventCommand> command) {
  if (TFilingObserver* observer = GetFilingObserver()) observer->FiledIdle(this, nullptr, command.get());
  idleCommand = std::move(command);
}

void TEventObject::ClearEventCommands() {
  // The background queue stays, so a door's motion can outlast the event.
  eventQueue.Clear();
  idleCommand.reset();
}

bool TEventObject::Update() {
  // While the event queue or the idle command runs, the character's own update and the camera
  // check are both skipped, so a model taken out near the camera stays out until a later frame
  // gets past them.
  if (eventQueue.HasCommands()) return eventQueue.Run();
  if (idleCommand) {
    // Held: the command may replace itself.
    const smart_ptr<TEventCommand> running = idleCommand;
    running->Execute();
    return true;
  }
  if (backgroundQueue.HasCommands()) {
    backgroundQueue.Run();
  } else if (character != nullptr) {
    character->Update();
  }
  HideModelNearCamera();
  return true;
}

void TEventObject::HideModelNearCamera() {
  // Without the hidden test, the check could bring back a model that Hide took away.
  if (character == nullptr || number == 0 || hidden != 0) return;
  if (!character->HasExtensionFrame() || !character->HasPart(CameraNearPart)) return;
  TCharacterModel& model = character->GetModel();
  D3DXVECTOR3 part(0, 0, 0);
  character->GetPart(CameraNearPart)->GetPositionRelativeTo(nullptr, part);
  D3DXVECTOR3 eye(0, 0, 0);
  GetCameraPosition(&eye);
  const D3DXVECTOR3 gap = part - eye;
  // A gap of (0.3, 0, 0.3) measures about 0.42 and counts as near; (0.6, 0, 0) does not. The scene
  // is changed only when this answer and the model's state disagree.
  const bool near = std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z) < CameraNearDistance;
  if (near && model.IsInScene()) {
    model.RemoveFromScene();
  } else if (!near && !model.IsInScene()) {
    model.ReturnToScene();
  }
}
