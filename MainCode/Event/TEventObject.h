// An event object of a map: for now its event number, the key under which the
// event manager files it.
#pragma once

#include <cstdint>

class TEventObject {
 public:
  explicit TEventObject(uint32_t number) : number(number) {}
  virtual ~TEventObject() = default;

  uint32_t GetNumber() const { return number; }

 private:
  uint32_t number;
};
