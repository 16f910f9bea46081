// The record a hit keeps of the targets it has touched and may still touch:
// its target side, the contacts it has left, and per target its re-hits left
// and the countdown before it may be touched again. The cheap tests (flags,
// sides, immunity, the per-target rule) come before the hit's geometric test.
#pragma once

#include <cstdint>
#include <map>

class TCharacter;
class TEventHit;
class THit;

class THitTarget {
 public:
  struct TEntry {
    uint32_t targetId = 0;
    uint16_t rehitsLeft = 0;
    uint16_t rehitInterval = 0;
    uint16_t countdown = 0;
  };
  using EntryMap = std::map<uint32_t, TEntry>;

  // side -1 passes no side by.
  THitTarget(int32_t side, uint16_t contacts, uint16_t rehitInterval, uint8_t unlimited);
  virtual ~THitTarget() = default;

  // Hands the hit to the event hit object when it takes it; skip leaves out
  // the body test (a moving effect that found the contact itself).
  virtual bool TestEventHit(THit& hit, TEventHit& eventHit, bool skipBodyTest);
  // Hands the hit to the character's battle method when it touches it.
  virtual bool TestCharacter(THit& hit, TCharacter& character);
  // One frame of every running countdown.
  virtual void Tick();
  // True for a target never touched, or one with re-hits left and no
  // countdown running.
  virtual bool MayHit(uint32_t id);

  int32_t GetSide() const { return side; }
  uint16_t GetContactsLeft() const { return contactsLeft; }
  const EntryMap& GetEntries() const { return entries; }

 private:
  // Counts the contact down (finishing the hit at 0) and books it under id.
  void BookContact(THit& hit, uint32_t id);

  int32_t side;
  uint16_t contactsLeft;
  uint16_t rehitInterval;
  uint8_t unlimited;
  EntryMap entries;
};
