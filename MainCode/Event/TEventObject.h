// An event object of a map: for now its event number, the key under which the
// event manager files it, and its character, when it has one: a figure it
// owns, or a character it wraps (the field loops wrap the hero as number 0).
#pragma once

#include <cstdint>
#include <utility>

#include "VTL/smart_ptr.h"

class TCharacter;

class TEventObject {
 public:
  explicit TEventObject(uint32_t number) : number(number) {}
  // An object that owns its figure.
  TEventObject(uint32_t number, vornSDK::VTL::smart_ptr<TCharacter> figure)
      : number(number), ownedCharacter(std::move(figure)), character(ownedCharacter.get()) {}
  // Wraps a character that lives elsewhere (not owned): number 0.
  explicit TEventObject(TCharacter* wrapped) : number(0), character(wrapped) {}
  virtual ~TEventObject() = default;

  uint32_t GetNumber() const { return number; }
  bool HasCharacter() const { return character != nullptr; }
  // Null when the object has no character.
  TCharacter* GetCharacter() const { return character; }

 private:
  uint32_t number;
  vornSDK::VTL::smart_ptr<TCharacter> ownedCharacter;
  TCharacter* character = nullptr;
};
