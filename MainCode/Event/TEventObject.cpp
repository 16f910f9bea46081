#include "Event/TEventObject.h"

#include "Char/TCharacter.h"
#include "Common/TokenFunctions.h"
#include "Event/TEventManager.h"
#include "Event/TMapEventRecord.h"
#include "Event/TRecordLines.h"
#include "Global/PartialNotice.h"
#include "Map/TIMap.h"
#include "dx/dx8_3d/vornFrame.h"

using vornSDK::VTL::smart_ptr;

TEventObject::TEventObject(uint32_t number, smart_ptr<TCharacter> figure)
    : number(number), ownedCharacter(std::move(figure)), character(ownedCharacter.get()) {}

namespace {

smart_ptr<vornSDK::DX8::CFrame> NamedNode(const std::string& name) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return vornSDK::DX8::CreateFrame(name, identity);
}

}  // namespace

TEventObject::TEventObject(const TMapEventRecord& record, TIMap* map)
    : number(record.number),
      frame(NamedNode(record.name)),
      visualNode(NamedNode("Event_Visual")),
      map(map),
      fadeKind(record.fadeKind) {
  if (record.triggerKind != 0) CreateTrigger(record);
  ParseStatements(record.eventText);
  ParseRecord(record.settingsText);
  doorLink = LastDoorNumber();
  trapLink = LastTrapNumber();
  if (map != nullptr && map->GetRootNode() != nullptr) map->GetRootNode()->AddChild(frame);
  // Where the visual set-up hangs it for an object without a character.
  frame->AddChild(visualNode);
  LogPartialOnce("TEventObject visuals", "no visual mesh, character, shadow or collision models are built yet");
}

TEventObject::TEventObject(TCharacter* wrapped, TIMap* map) : number(0), character(wrapped), map(map) {
  if (wrapped != nullptr) frame = wrapped->GetBodyNode();
}

TEventObject::~TEventObject() = default;

void TEventObject::ParseStatements(const std::string& text) {
  for (std::string line : SplitRecordLines(text)) {
    if (line.empty()) continue;
    std::string name;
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
  if (visualNode && visualNode->GetParent() != nullptr) visualNode->GetParent()->RemoveChild(visualNode.get());
  if (shadowMesh != nullptr && shadowNode && shadowNode->GetParent() != nullptr) {
    shadowNode->GetParent()->RemoveChild(shadowNode.get());
  }
  *shown = false;
}

void TEventObject::Show() {
  hidden = 0;
  if (visualNode && frame) frame->AddChild(visualNode);
  if (shadowMesh != nullptr && shadowNode) {
    if (vornSDK::DX8::CFrame* scene = GetEventManager()->GetScene().get()) scene->AddChild(shadowNode);
  }
  *shown = true;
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

void TEventObject::ClearEventCommands() {
  eventQueue.Clear();
  idleCommand.reset();
}

bool TEventObject::Update() {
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
  return true;
}
