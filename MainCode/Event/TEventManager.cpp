/*
 * Drives scripted events one frame at a time. Commands that scripts file gather in a pending list;
 * a dispatch moves them in order to the objects, actors, message window, camera or main queue, and
 * a barrier holds back the rest until all of these are idle. Update either runs the current event
 * or lets the triggers start one. A serial map shares ownership of filed commands for later
 * lookup, until a map change or a release pass lets them go. Scripts and commands may call back in
 * and change the containers, so the walks over triggers and actors use copies.
 */
#include "Event/TEventManager.h"

#include "Char/TCharacter.h"
#include "Common/TCheckedReader.h"
#include "Common/TWalkList.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Event/FieldMenuFactory.h"
#include "Event/TEventActor.h"
#include "Event/TEventCamera.h"
#include "Event/TEventCommand.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "Event/TFilingObserver.h"
#include "Event/TMessageWindow.h"
#include "Event/TScriptManager.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Global/GameState.h"
#include "Global/SaveStream.h"
#include "HitEffect/THitEffect.h"
#include "effect/vornEffectManager.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {
VTL::smart_ptr<TEventManager> eventManager;

// The lists the per-frame walks copy into, kept so that a frame allocates
// nothing (one event manager runs at a time).
TWalkList<VTL::smart_ptr<TEventObject>> objectWalk;
TWalkList<VTL::smart_ptr<TEventActor>> actorWalk;
TWalkList<VTL::smart_ptr<TEventTrigger>> triggerWalk;
TWalkList<TCharacter*> characterWalk;

// Worked out again at every load, never carried in the save.
bool IsDerivedFlag(uint32_t id) { return id == 993 || id == 10000 || id == 11998 || id == 12000; }

// A skipped command is already off the pending list but stays in the serial map, so GetCommand can
// still find it.
void LogSkipped(const TEventCommand& command, const char* why) {
  Common::WriteLogLine(Common::MakeString("TEventManager::DispatchCommands: command %lu skipped, %s",
                                          static_cast<unsigned long>(command.GetSerial()), why));
}
}  // namespace

// The set exists from the start, before any definitions are read, because GetEffectSet
// dereferences it unconditionally.
TEventManager::TEventManager() : effectSet(new vornEffect::CEffectManager) {}

TEventManager::~TEventManager() {
  // Commands and objects may reach the manager while they go: the queues
  // first, then what they act on.
  mainQueue.Clear();
  directCommand.reset();
  pending.clear();
  // Pending list and serial map share their commands, so a command goes only when its last holder
  // lets go.
  serialMap.clear();
  actors.clear();
  eventCamera.reset();
  triggers.clear();
  damageFloorTriggers.clear();
  characterObjects.clear();
  eventObjects.clear();
  ClearEffects();
  scene.reset();
  hero.reset();
}

// ---- per frame ------------------------------------------------------------------------

void TEventManager::Update() {
  if (running) {
    RunEvent();
    return;
  }
  // Keeps every object alive for the frame, whatever the scripts remove.
  TWalkList<VTL::smart_ptr<TEventObject>>::Walk objects(objectWalk);
  for (const auto& entry : eventObjects) objects.items.push_back(entry.second);
  if (StartTriggeredEvent()) return;
  GetMessageWindow()->RunCommands();
  if (directCommand) {
    // Held by a second pointer because Execute may close or replace the menu; the comparison
    // afterwards clears the holder only if it still has this same command.
    const Command menu = directCommand;
    if (menu->Execute() && directCommand.get() == menu.get()) directCommand.reset();
  }
  for (const auto& object : objects.items) object->Update();
}

void TEventManager::RunEvent() {
  bool allIdle = true;
  {
    TWalkList<VTL::smart_ptr<TEventObject>>::Walk objects(objectWalk);
    for (const auto& entry : eventObjects) objects.items.push_back(entry.second);
    // Update stands left of && throughout this method: the other way round, the first busy channel
    // would keep all later ones from running that frame.
    for (const auto& object : objects.items) allIdle = object->Update() && allIdle;
  }
  {
    TWalkList<VTL::smart_ptr<TEventActor>>::Walk actorsNow(actorWalk);
    actorsNow.items.assign(actors.begin(), actors.end());
    for (const auto& actor : actorsNow.items) allIdle = actor->Update() && allIdle;
  }
  allIdle = GetMessageWindow()->RunCommands() && allIdle;
  allIdle = mainQueue.Run() && allIdle;
  if (eventCamera) {
    // This copy keeps the camera alive if something in its own update switches the event camera
    // off.
    const VTL::smart_ptr<TEventCamera> camera = eventCamera;
    allIdle = camera->Update() && allIdle;
  }
  const bool more = DispatchCommands(allIdle);
  // An event ends only in a frame that found nothing pending and every channel idle. A dispatch
  // that has just emptied the list still answers true, so commands handed over now get their turn
  // first. The running flag is tested again because a command may have reset the manager
  // meanwhile.
  if (!more && allIdle && running) EndEvent();
}

// The flag goes down first, so that callbacks made during the clean-up see no event running. The
// copies keep objects and actors alive while ClearEventCommands and Detach run, even if those
// change the manager's lists.
void TEventManager::EndEvent() {
  running = false;
  const EventObjectMap objects = eventObjects;
  for (const auto& entry : objects) entry.second->ClearEventCommands();
  const ActorList ended = actors;
  for (const auto& actor : ended) actor->Detach();
  actors.clear();
}

bool TEventManager::StartTriggeredEvent() {
  TWalkList<VTL::smart_ptr<TEventTrigger>>::Walk snapshot(triggerWalk);
  for (const auto& entry : triggers) snapshot.items.push_back(entry.second);
  for (const auto& trigger : snapshot.items) {
    if (!trigger->Update()) continue;
    // A firing trigger takes the field back from the open menu before its
    // statements run, whether or not they start an event.
    if (directCommand) CloseDirectCommand();
    if (TEventObject* owner = trigger->GetOwner()) owner->RunEventScript();
    // A trigger may fire without its statements filing anything; then no event starts and the next
    // trigger gets its turn. The first one that leaves commands pending ends the walk, and the
    // remaining triggers are not updated this frame.
    if (pending.empty()) continue;
    running = true;
    DispatchCommands(false);
    // With the field not stopped, the new event gets its first step in this same frame; otherwise
    // its commands wait in their channels.
    if (FieldStopFlag == 0) RunEvent();
    return true;
  }
  return false;
}

bool TEventManager::RunQueues() {
  // Passing false means that a barrier never opens here: commands behind one wait for RunEvent,
  // which alone knows whether all channels are idle. Objects, actors and the event camera are not
  // advanced either.
  DispatchCommands(false);
  GetMessageWindow()->RunCommands();
  return mainQueue.Run();
}

void TEventManager::CheckTriggers() {
  damageFloorSet.clear();
  TWalkList<VTL::smart_ptr<TEventTrigger>>::Walk snapshot(triggerWalk);
  for (const auto& entry : damageFloorTriggers) snapshot.items.push_back(entry.second);
  // The result is ignored, so unlike an ordinary trigger a damage floor runs no owner script and
  // starts no event from here.
  for (const auto& trigger : snapshot.items) trigger->Update();
}

// This walk copies plain pointers, so it tolerates changes to the map but keeps no character
// alive: UpdateModel must not destroy one that is still to come.
void TEventManager::UpdateCharacters() {
  TWalkList<TCharacter*>::Walk characters(characterWalk);
  for (const auto& entry : characterObjects) characters.items.push_back(entry.second);
  for (TCharacter* character : characters.items) character->UpdateModel();
}

void TEventManager::UpdateObjectVisuals() {
  // Walks the live map, so UpdateCameraFade must not add or remove event objects.
  for (const auto& entry : eventObjects) entry.second->UpdateCameraFade();
  TWalkList<VTL::smart_ptr<TEventActor>>::Walk actorsNow(actorWalk);
  actorsNow.items.assign(actors.begin(), actors.end());
  for (const auto& actor : actorsNow.items) actor->UpdatePlacement();
}

// ---- commands and events --------------------------------------------------------------

uint32_t TEventManager::AddCommand(Command command, bool atBack) {
  // Read now, because the command is moved into the pending list before the return.
  const uint32_t serial = command->GetSerial();
  if (TFilingObserver* observer = GetFilingObserver()) observer->Filed(*command, atBack);
  serialMap[serial] = command;
  // The parameter still holds the new command at this point, so the release pass cannot take it
  // for a finished one.
  if (serialMap.size() >= releaseFinishedAt) ReleaseFinishedCommands();
  if (atBack) {
    pending.push_back(std::move(command));
  } else {
    // Commands filed at the front one by one come out in reverse: A and then B gives B, A.
    pending.push_front(std::move(command));
  }
  return serial;
}

// A use count of 1 means that only the serial map still holds the command. Lowest serials go
// first. For example, with 8192 filed and only the newest still held, 8191 count as finished, 4095
// are released, 4097 stay, and the next pass comes at 8193.
void TEventManager::ReleaseFinishedCommands() {
  size_t finished = 0;
  for (const auto& entry : serialMap) finished += entry.second.use_count() == 1 ? 1 : 0;
  // Destroyed after the walk: a command going may reach the manager.
  std::vector<Command> released;
  for (auto it = serialMap.begin(); it != serialMap.end() && finished > FinishedCommandsKept;) {
    if (it->second.use_count() == 1) {
      released.push_back(std::move(it->second));
      it = serialMap.erase(it);
      --finished;
    } else {
      ++it;
    }
  }
  // Commands still held stay filed; the next pass waits for as many new ones again.
  releaseFinishedAt = serialMap.size() + FinishedCommandsKept;
}

bool TEventManager::IsPending(const TEventCommand* command) const {
  for (const Command& waiting : pending) {
    if (waiting.get() == command) return true;
  }
  return false;
}

// The command is usually still in front; the search covers commands filed ahead of it while it
// ran. If the list was emptied meanwhile, nothing happens.
void TEventManager::RemovePending(const TEventCommand* command) {
  if (!pending.empty() && pending.front().get() == command) {
    pending.pop_front();
    return;
  }
  for (auto it = pending.begin(); it != pending.end(); ++it) {
    if (it->get() == command) {
      pending.erase(it);
      return;
    }
  }
}

bool TEventManager::HandOver(const Command& command, uint32_t channel) {
  switch (channel) {
    case EventChannelObject: {
      TEventObject* object = command->GetEventObject();
      if (object == nullptr) return false;
      object->AddEventCommand(command);
      return true;
    }
    case EventChannelActor: {
      TEventActor* actor = command->GetActor();
      if (actor == nullptr) return false;
      actor->AddCommand(command);
      return true;
    }
    case EventChannelMessage:
      GetMessageWindow()->AddCommand(command);
      return true;
    case EventChannelCamera:
      // A camera must have been made first; the empty holder raises.
      eventCamera->AddCommand(command);
      return true;
    case EventChannelMain:
      mainQueue.Push(command, true);
      return true;
    default:
      return false;
  }
}

// Handing a command over makes the channels count as busy, so a barrier later in the same pass
// stops the walk. With A, barrier, B pending, the first pass hands over A and stops; B follows in
// a later pass that is called with every channel idle.
bool TEventManager::DispatchCommands(bool allIdle) {
  if (pending.empty()) return false;
  // Every command is either handed on or stops the walk, so the walk always
  // takes the front; the command is held while it runs, as it may reset the
  // manager or file commands in front of itself.
  while (!pending.empty()) {
    const Command command = pending.front();
    const uint32_t channel = command->GetChannel();
    if (channel == EventChannelBarrier) {
      if (!allIdle) return true;
      RemovePending(command.get());
      continue;
    }
    if (channel == EventChannelDispatch) {
      // An unfinished command stays in front, blocks everything behind it and is executed again at
      // the next dispatch.
      if (!command->Execute()) return true;
      RemovePending(command.get());
      continue;
    }
    // Taken off before the hand-over, so that a command without a receiver is dropped instead of
    // blocking the list; the local pointer keeps it alive.
    RemovePending(command.get());
    if (channel >= EventChannelCount) {
      LogSkipped(*command, "its channel is unknown");
      continue;
    }
    if (!HandOver(command, channel)) {
      LogSkipped(*command, channel == EventChannelObject ? "it has no event object" : "it has no actor");
      continue;
    }
    allIdle = false;
  }
  return true;
}

void TEventManager::StartEvent(const std::string& name, std::string argument) {
  startedEvents.emplace_back(name, argument);
  // Names are recorded even when no script is found. The 33rd entry pushes out the oldest.
  if (startedEvents.size() > StartedEventsKept) startedEvents.erase(startedEvents.begin());
  if (name == "MainMenu") {
    // The running flag stays as it is: the menu is executed by the idle branch of Update, so
    // during an event it waits until that event is over.
    directCommand = MakeMainMenu();
    return;
  }
  const ScriptFunc script = TScriptManager::GetScript(name);
  if (script == nullptr) return;
  if (TFilingObserver* observer = GetFilingObserver()) observer->ScriptRun(name, 0, argument);
  script(0, std::move(argument));
  // Set even if the script filed nothing; RunEvent then ends the event once all channels are idle.
  running = true;
  DispatchCommands(false);
}

// The pointer is only borrowed. A release pass or a map change can destroy the command, so keep
// the serial and look it up again.
TEventCommand* TEventManager::GetCommand(uint32_t serial) const {
  const auto found = serialMap.find(serial);
  return found == serialMap.end() ? nullptr : found->second.get();
}

void TEventManager::CloseDirectCommand() {
  CallCloseFieldMenu();
  directCommand.reset();
}

// ---- scene request --------------------------------------------------------------------

SceneRequest TEventManager::TakeSceneRequest() {
  SceneRequest taken = std::move(sceneRequest);
  // Moving from a request leaves its code in place, so a fresh one must be assigned or the same
  // scene change would be taken again.
  sceneRequest = SceneRequest();
  return taken;
}

// ---- hero, objects, points, frames ----------------------------------------------------

void TEventManager::SetHero(VTL::smart_ptr<TCharacter> newHero) { hero = std::move(newHero); }

TCharacter* TEventManager::GetHero() const { return hero.get(); }

void TEventManager::AddEventObject(VTL::smart_ptr<TEventObject> object) {
  const uint32_t number = object->GetNumber();
  // Clears all the maps first; otherwise the character or trigger of a replaced object would stay
  // filed when the new object has none.
  RemoveEventObject(number);
  if (object->HasCharacter()) characterObjects[number] = object->GetCharacter();
  // An object's trigger lands in exactly one map: ordinary ones can start events in Update, damage
  // floors are run by CheckTriggers.
  if (const auto& trigger = object->GetTriggerHolder()) {
    (trigger->GetDamageFloor() != 0 ? damageFloorTriggers : triggers)[number] = trigger;
  }
  eventObjects[number] = std::move(object);
}

void TEventManager::RemoveEventObject(uint32_t number) {
  characterObjects.erase(number);
  triggers.erase(number);
  damageFloorTriggers.erase(number);
  // Last, so that the plain character pointer and the trigger entries are gone before the object
  // itself may be destroyed.
  eventObjects.erase(number);
}

TEventObject* TEventManager::GetEventObject(uint32_t number) const {
  const auto found = eventObjects.find(number);
  return found == eventObjects.end() ? nullptr : found->second.get();
}

const EventPoint& TEventManager::GetEventPoint(uint32_t id) const {
  static const EventPoint zero;
  const auto found = eventPoints.find(id);
  if (found != eventPoints.end()) return found->second;
  Common::WriteLogLine(Common::MakeString("TEventManager::GetEventPoint: no point %lu on this map; the origin is used",
                                          static_cast<unsigned long>(id)));
  return zero;
}

void TEventManager::NotifyPopPointCleared(uint32_t popPointId) {
  notifiedPopPoints.push_back(popPointId);
  if (notifiedPopPoints.size() > StartedEventsKept) notifiedPopPoints.erase(notifiedPopPoints.begin());
  // A copy, because a notified trigger may lead to objects being added or removed.
  const TriggerMap snapshot = triggers;
  for (const auto& entry : snapshot) entry.second->OnPopPointCleared(popPointId);
}

void TEventManager::SetCameraFrames(VTL::smart_ptr<CFrame> eye, VTL::smart_ptr<CFrame> target) {
  cameraFrame = std::move(eye);
  cameraTargetFrame = std::move(target);
}

// ---- event camera ---------------------------------------------------------------------

void TEventManager::CreateEventCamera() { eventCamera = VTL::smart_ptr<TEventCamera>(new TEventCamera); }

void TEventManager::EventCameraOn() {
  if (!eventCamera) CreateEventCamera();
  eventCamera->Start(cameraFrame, cameraTargetFrame);
}

void TEventManager::EventCameraOff() { eventCamera.reset(); }

bool TEventManager::IsEventCameraActive() const { return eventCamera && eventCamera->IsActive(); }

void TEventManager::SetEventCameraEye(const D3DXVECTOR3& position) {
  if (eventCamera) eventCamera->SetEye(&position);
}

void TEventManager::SetEventCameraTarget(const D3DXVECTOR3& position) {
  if (eventCamera) eventCamera->SetTarget(&position);
}

D3DXVECTOR3 TEventManager::GetEventCameraEye() const {
  D3DXVECTOR3 eye;
  eventCamera->GetEye(eye);
  return eye;
}

D3DXVECTOR3 TEventManager::GetEventCameraTarget() const {
  D3DXVECTOR3 target;
  eventCamera->GetTarget(target);
  return target;
}

TEventCamera& TEventManager::GetEventCamera() const { return *eventCamera; }

// ---- flags and the state hooks --------------------------------------------------------

uint16_t TEventManager::GetFieldFlag(uint32_t id) {
  TFieldManager& field = *GetFieldManager();
  return field.HasObjectManager() ? field.GetObjectManager()->GetFieldFlag(id) : 0;
}

void TEventManager::SetFieldFlag(uint32_t id, uint32_t value) {
  TFieldManager& field = *GetFieldManager();
  if (field.HasObjectManager()) field.GetObjectManager()->SetFieldFlag(id, static_cast<uint16_t>(value));
}

void TEventManager::ResetDungeonFlags() {
  dungeonFlags.clear();
  // Reading before setting keeps an absent flag absent. Values 0 and 1 are left alone, so a flag
  // at 2 becomes 1 and stays there through later rests.
  for (uint32_t id : {9006u, 9007u}) {
    if (GetGlobalFlag(id) == 2) SetGlobalFlag(id, 1);
  }
  for (uint32_t id : {9006u, 9007u}) {
    if (GetGlobalFlag(id) == 3) SetGlobalFlag(id, 0);
  }
}

void TEventManager::Save(Common::IByteStream& stream) const {
  WRITE_SAVE_VALUE(uint32_t, stream, globalFlags.size());
  for (const auto& [id, value] : globalFlags) {
    WRITE_SAVE_VALUE(uint32_t, stream, id);
    // A derived flag is written as 0 rather than left out, so the number of entries matches the
    // count written above.
    WRITE_SAVE_VALUE(uint32_t, stream, IsDerivedFlag(id) ? 0 : value);
  }
}

void TEventManager::Load(Common::IByteStream& stream) {
  // Clears everything before the block is read; if reading raises part-way, the manager stays
  // reset, with the flags read so far.
  Reset();
  TCheckedReader in(stream, "save file event flag block");
  const uint32_t count = in.Count("flag count", 8);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t id = in.U32("flag id");
    // Values are read as u32 but keep only their low 16 bits: 65537 would become 1.
    SetGlobalFlag(id, in.U32("flag value"));
  }
}

// Swapping leaves the manager's queue and pending list empty. Serials are not held: once the load
// clears the serial map, GetCommand answers null for held commands although they still run.
TEventManager::HeldEvent TEventManager::HoldEvent() {
  HeldEvent held;
  std::swap(held.mainQueue, mainQueue);
  held.pending.swap(pending);
  held.running = running;
  return held;
}

void TEventManager::RestoreEvent(HeldEvent held) {
  // Whatever was queued or filed as pending since HoldEvent ends up in the parameter and is
  // dropped with it on return.
  std::swap(mainQueue, held.mainQueue);
  pending.swap(held.pending);
  running = held.running;
}

void TEventManager::DropMapState() {
  if (directCommand) CloseDirectCommand();
  eventObjects.clear();
  characterObjects.clear();
  triggers.clear();
  eventPoints.clear();
  damageFloorTriggers.clear();
  pending.clear();
  serialMap.clear();
  // The map is empty again, so a threshold raised by earlier release passes must not carry over.
  releaseFinishedAt = 2 * FinishedCommandsKept;
  actors.clear();
}

void TEventManager::Reset() {
  // Cleared first, so a RunEvent that is still under way does not go on to end an event that is
  // gone.
  running = false;
  DropMapState();
  damageFloorSet.clear();
  mainQueue.Clear();
  sceneRequest = SceneRequest();
  hero.reset();
  scene.reset();
  cameraFrame.reset();
  cameraTargetFrame.reset();
  eventCamera.reset();
  localFlags.clear();
  dungeonFlags.clear();
  globalFlags.clear();
  ClearEffects();
}

// The pointer is borrowed and becomes invalid at ReleaseEventManager; a later call then makes a
// fresh manager without the old state.
TEventManager* GetEventManager() {
  if (!eventManager) eventManager = VTL::smart_ptr<TEventManager>(new TEventManager);
  return eventManager.operator->();
}

void ReleaseEventManager() { eventManager.reset(); }
