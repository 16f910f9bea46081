// Map effects, traps, animated gimmicks, barrels and sounds.
#include <string>

#include "Common/vornRandom.h"
#include "Event/ScriptArguments.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptTargets.h"
#include "EventCommand/TGimmickCommands.h"
#include "EventCommand/TMapEffectCommand.h"
#include "Event/niseScript/BarrelDrop.h"
#include "Field/TFieldManager.h"
#include "HitEffect/THitEffect.h"
#include "Sound/TSoundManager.h"

namespace niseScript {

namespace {

using vornSDK::VTL::smart_ptr;

// The common end of the three queued variants. The entries are parsed before the object is looked
// up, so a missing object costs only the parsing and nothing is queued.
void QueueMapEffects(uint32_t eventNumber, bool random, uint16_t delay, const TMapEffectList& entries,
                     const char* script) {
  if (TEventObject* object = FindScriptObject(eventNumber, script)) {
    object->AddCommand(smart_ptr<TEventCommand>(new TMapEffectCommand(object, random, delay, entries)), true);
  }
}

// The trap that the object's trap link names: only an object built with a
// trap setting (a link may outlive the map it was made on).
TEventObject* LinkedTrap(uint32_t eventNumber, const char* script) {
  TEventObject* object = FindScriptObject(eventNumber, script);
  if (object == nullptr) return nullptr;
  TEventObject* trap = FindScriptObject(object->GetTrapLink(), script);
  return trap != nullptr && trap->IsTrap() ? trap : nullptr;
}

}  // namespace

// Plays every entry immediately instead of queueing a command, so it does not wait for what the
// object already has queued.
void MapEffect(uint32_t eventNumber, std::string argument) {
  TEventObject* object = FindScriptObject(eventNumber, "MapEffect");
  if (object == nullptr) return;
  std::string field;
  for (const TMapEffectEntry& entry : ReadMapEffects(argument, field)) PlayMapEffect(*object, entry, 1);
}

void MapEffectDelay(uint32_t eventNumber, std::string argument) {
  std::string field;
  NextScriptField(field, argument);
  // A leading '+' asks for a fixed delay: "+30" queues with random false, "30" with random true.
  // The empty test keeps field[0] from being read on an empty field.
  const bool fixed = !field.empty() && field[0] == '+';
  const uint16_t delay = static_cast<uint16_t>(ScriptNumber(field));
  TMapEffectList entries = ReadMapEffects(argument, field);
  // Each entry gets a single play here; the counted variants keep the numbers their reader
  // returns.
  for (TMapEffectEntry& entry : entries) entry.playsLeft = 1;
  QueueMapEffects(eventNumber, !fixed, delay, entries, "MapEffectDelay");
}

// No delay field is expected: the argument starts directly with the entries, and the delay is a
// fixed 0.
void MapEffectCount(uint32_t eventNumber, std::string argument) {
  std::string field;
  QueueMapEffects(eventNumber, false, 0, ReadCountedMapEffects(argument, field), "MapEffectCount");
}

// The delay is always passed as random; a '+' has no special meaning in this script.
void MapEffectCountDelay(uint32_t eventNumber, std::string argument) {
  std::string field;
  NextScriptField(field, argument);
  const uint16_t delay = static_cast<uint16_t>(ScriptNumber(field));
  QueueMapEffects(eventNumber, true, delay, ReadCountedMapEffects(argument, field), "MapEffectCountDelay");
}

void TrapOn(uint32_t eventNumber, std::string) {
  if (TEventObject* trap = LinkedTrap(eventNumber, "TrapOn")) trap->SetTrapSwitch(1);
}

void TrapOff(uint32_t eventNumber, std::string) {
  if (TEventObject* trap = LinkedTrap(eventNumber, "TrapOff")) trap->SetTrapSwitch(0);
}

void TrapAction(uint32_t eventNumber, std::string) {
  TEventObject* trap = LinkedTrap(eventNumber, "TrapAction");
  if (trap == nullptr || trap->GetFrame() == nullptr) return;
  const TEventObject::TrapValues& values = trap->GetTrapValues();
  // The open state counts as 0 or 1 and must lie below the fourth value: with 0 the trap never
  // fires, with 1 only while closed, with 2 or more in both states.
  const uint32_t openState = trap->IsDoorOpen() ? 1 : 0;
  if (values.on == 0 || openState >= values.fourth) return;
  TEventManager* events = GetEventManager();
  vornSDK::DX8::CFrame* frame = trap->GetFrame();
  const smart_ptr<THitEffect> effect = THitEffect::Create(values.first, events->GetScene().get(), nullptr,
                                                          events->GetCameraFrame().get(), nullptr,
                                                          frame->GetWorldMatrix(), 1.0f, nullptr);
  events->CreateEffect(effect);
  const TFieldRecord* field = GetFieldManager()->GetCurrentField();
  D3DXVECTOR3 origin;
  frame->GetPositionRelativeTo(nullptr, origin);
  // The hit takes the current field's floor, and falls back to the trap's second value when there
  // is no current field. The fifth value is reduced to 0 or 1.
  effect->SetHitInfo(field != nullptr ? field->GetFloor() : values.second, values.fifth != 0 ? 1 : 0, origin);
}

// Goes through the object's background queue, so several animation commands from one script keep
// their order, also when mixed with StepGimmickAnimation.
void SetGimmickAnimation(uint32_t eventNumber, std::string argument) {
  if (TEventObject* object = FindScriptObject(eventNumber, "SetGimmickAnimation")) {
    object->AddCommand(smart_ptr<TEventCommand>(new TSetGimmickAnimationCommand(object, ScriptNumber(argument))),
                       true);
  }
}

void StepGimmickAnimation(uint32_t eventNumber, std::string argument) {
  if (TEventObject* object = FindScriptObject(eventNumber, "StepGimmickAnimation")) {
    object->AddCommand(smart_ptr<TEventCommand>(new TStepGimmickAnimationCommand(object, ScriptNumber(argument))),
                       true);
  }
}

void BarrelDropItem(uint32_t eventNumber, std::string) {
  TFieldRecord* field = GetFieldManager()->GetCurrentField();
  if (field == nullptr) return;
  TFieldObjectManager* objects = ScriptObjectManager("BarrelDropItem");
  TEventObject* barrel = FindScriptObject(eventNumber, "BarrelDropItem");
  // All that the drop needs is checked before an item is drawn, so no draw is made for a barrel
  // that could not drop it.
  if (objects == nullptr || barrel == nullptr || barrel->GetFrame() == nullptr) return;
  const uint32_t itemId = DrawBarrelItem(*field);
  // Zero means that the barrel holds nothing.
  if (itemId != 0) DropBarrelItem(*objects, *barrel->GetFrame(), itemId);
}

void PlaySe(uint32_t, std::string argument) { GetSoundManager()->PlaySe(ScriptNumber(argument), 0, false, true); }

}  // namespace niseScript
