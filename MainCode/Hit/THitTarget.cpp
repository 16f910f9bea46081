/*
 * Decides whether a hit may touch a target, hands it over and books the contact. Both tests stop
 * at the first refusal, and a refused target leaves the record unchanged. Tick has to keep
 * running, or a target whose countdown has started could not be touched again.
 */
#include "Hit/THitTarget.h"

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Hit/TEventHit.h"
#include "Hit/THit.h"

THitTarget::THitTarget(int32_t side, uint16_t contacts, uint16_t rehitInterval, uint8_t unlimited)
    : side(side), contactsLeft(contacts), rehitInterval(rehitInterval), unlimited(unlimited) {}

bool THitTarget::MayHit(uint32_t id) {
  const auto found = entries.find(id);
  if (found == entries.end()) return true;
  return found->second.rehitsLeft != 0 && found->second.countdown == 0;
}

void THitTarget::Tick() {
  for (auto& [id, entry] : entries) {
    if (entry.countdown != 0) --entry.countdown;
  }
}

bool THitTarget::TestCharacter(THit& hit, TCharacter& character) {
  if (hit.IsFinished() || !character.HasBattleMethod()) return false;
  TBattleMethod& method = character.GetBattleMethod();
  if (static_cast<int32_t>(method.GetSide()) == side) return false;
  const uint8_t spares = hit.record != nullptr ? hit.record->sparesMonsters : 0;
  if (!method.AcceptsHit(static_cast<uint32_t>(side), spares)) return false;
  if (method.IsNoHit()) return false;
  if (!MayHit(character.GetId())) return false;
  if (!hit.CheckContact(character)) return false;
  // The receiver gets the hit before it is booked, because the booking may finish it and take its
  // node out of the scene.
  method.ReceiveHit(&hit);
  BookContact(hit, character.GetId());
  return true;
}

bool THitTarget::TestEventHit(THit& hit, TEventHit& eventHit, bool skipBodyTest) {
  if (hit.IsFinished()) return false;
  if (eventHit.IsHit()) return false;
  if (!eventHit.AcceptsHit(hit)) return false;
  if (static_cast<int32_t>(eventHit.GetSide()) == side) return false;
  if (!MayHit(eventHit.GetOwnerId())) return false;
  if (!skipBodyTest && !eventHit.HitCheckBody(hit)) return false;
  eventHit.ReceiveHit(hit);
  BookContact(hit, eventHit.GetOwnerId());
  return true;
}

void THitTarget::BookContact(THit& hit, uint32_t id) {
  if (unlimited == 0) {
    --contactsLeft;
    if (contactsLeft == 0) hit.Finish();
  }
  const auto found = entries.find(id);
  if (found != entries.end()) {
    --found->second.rehitsLeft;
    // An interval of 10 bars the target until ten ticks have passed.
    found->second.countdown = rehitInterval;
    return;
  }
  // With unlimited set and 3 contacts, contactsLeft stays 3 and a new target gets 2 re-hits, so it
  // can be touched three times in all.
  entries.emplace(id, TEntry{id, static_cast<uint16_t>(contactsLeft - 1), rehitInterval, rehitInterval});
}
