/*
 * Reads lists of hit effects from script text and plays them at an event object. The readers build
 * entries field by field; TMapEffectCommand keeps its own copy of the list, waits out its delay,
 * then on each Execute counts the waiting entries down and calls PlayMapEffect for those already
 * at zero. Entries that run out of plays are erased, and an empty list ends the command.
 */
#include "EventCommand/TMapEffectCommand.h"

#include "Common/vornException.h"
#include "Common/vornRandom.h"
#include "Event/TCommandNote.h"
#include "Event/ScriptArguments.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "HitEffect/THitEffect.h"
#include "VTL/smart_ptr.h"

namespace {

// The fields after the id: offset and factor.
void ReadPlacement(TMapEffectEntry& entry, std::string& arguments, std::string& field) {
  float* values[4] = {&entry.offset.x, &entry.offset.y, &entry.offset.z, &entry.factor};
  for (float* value : values) {
    NextScriptField(field, arguments);
    *value = ScriptFloat(field);
  }
}

}  // namespace

TMapEffectList ReadMapEffects(std::string& arguments, std::string& field) {
  TMapEffectList entries;
  while (!arguments.empty()) {
    TMapEffectEntry entry;
    NextScriptField(field, arguments);
    if (field == "Lv") {
      // The first read takes the level, which is dropped; the second takes the id.
      // "Lv:3:120:0:1:0:2" gives effect 120 at offset (0, 1, 0) with factor 2.
      NextScriptField(field, arguments);
      NextScriptField(field, arguments);
    }
    entry.effectId = ScriptNumber(field);
    ReadPlacement(entry, arguments, field);
    entries.push_back(entry);
  }
  return entries;
}

TMapEffectList ReadCountedMapEffects(std::string& arguments, std::string& field) {
  TMapEffectList entries;
  while (!arguments.empty()) {
    TMapEffectEntry entry;
    NextScriptField(field, arguments);
    entry.effectId = ScriptNumber(field);
    ReadPlacement(entry, arguments, field);
    NextScriptField(field, arguments);
    entry.interval = static_cast<uint16_t>(ScriptNumber(field));
    NextScriptField(field, arguments);
    entry.playsLeft = static_cast<uint16_t>(ScriptNumber(field));
    // "120:0:1:0:2:30:3" waits 30 executes, plays on the 31st, then on the 62nd and 93rd, not
    // counting the command's delay.
    entry.countdown = entry.interval;
    entries.push_back(entry);
  }
  return entries;
}

void PlayMapEffect(TEventObject& object, const TMapEffectEntry& entry, uint8_t hitFlag) {
  using vornSDK::DX8::CFrame;
  CFrame* frame = object.GetFrame();
  if (frame == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  D3DXMATRIX offset;
  D3DXMatrixTranslation(&offset, entry.offset.x, entry.offset.y, entry.offset.z);
  D3DXMATRIX placement;
  // With row vectors the offset applies first, in the object's own space, and the world matrix
  // then carries it along.
  D3DXMatrixMultiply(&placement, &offset, frame->GetWorldMatrix());
  TEventManager* events = GetEventManager();
  const vornSDK::VTL::smart_ptr<THitEffect> effect =
      THitEffect::Create(entry.effectId, events->GetScene().get(), nullptr, events->GetCameraFrame().get(), nullptr,
                         &placement, entry.factor, nullptr);
  events->CreateEffect(effect);
  const TFieldRecord* field = GetFieldManager()->GetCurrentField();
  D3DXVECTOR3 origin;
  frame->GetPositionRelativeTo(nullptr, origin);
  effect->SetHitInfo(field != nullptr ? field->GetFloor() : 1, hitFlag, origin);
}

TMapEffectCommand::TMapEffectCommand(TEventObject* eventObject, bool random, uint16_t delay,
                                     const TMapEffectList& entries)
    : eventObject(eventObject), delay(delay), entries(entries) {
  // The parameter hides the member, hence this->; the zero test avoids a modulo by zero.
  if (random) this->delay = delay == 0 ? 0 : static_cast<uint16_t>(vornSDK::Common::GetRandom().Next() % delay);
}

bool TMapEffectCommand::Execute() {
  if (delay != 0) {
    --delay;
    done = false;
    return done;
  }
  // Tested before the plays, so the command finishes on the execute after the last entry is
  // erased.
  if (entries.empty()) {
    done = true;
    return done;
  }
  for (auto entry = entries.begin(); entry != entries.end();) {
    if (entry->countdown != 0) {
      --entry->countdown;
      ++entry;
      continue;
    }
    PlayMapEffect(*eventObject, *entry, 0);
    // The Endless test must come first, so that an endless count is not decremented.
    if (entry->playsLeft != TMapEffectEntry::Endless && --entry->playsLeft == 0) {
      // Erasing invalidates the iterator, so the walk goes on from the one erase returns.
      entry = entries.erase(entry);
      continue;
    }
    entry->countdown = entry->interval;
    ++entry;
  }
  return done;
}

void TMapEffectCommand::Describe(TCommandNote& note) const {
  note.Object(eventObject).Number(delay);
  for (const TMapEffectEntry& entry : entries) {
    note.Number(entry.effectId).Vector(entry.offset).Real(entry.factor);
    note.Number(entry.playsLeft).Number(entry.interval).Number(entry.countdown);
  }
}
