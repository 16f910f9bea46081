// A character on a field: for now its id and the per-frame hooks the field
// manager calls; the character core builds the rest.
#pragma once

#include <cstdint>

class TCharacter {
 public:
  TCharacter();
  virtual ~TCharacter() = default;
  TCharacter(const TCharacter&) = delete;
  TCharacter& operator=(const TCharacter&) = delete;

  // Unique per character: a process-wide counter that every constructor advances.
  uint32_t GetId() const { return id; }
  // One frame; true when the character is finished and is to be removed.
  virtual bool Update() { return false; }
  // Brings the model up to date for drawing.
  virtual void UpdateModel() {}
  // Detaches the character from everything it is registered with (for now the
  // field manager's maps).
  virtual void Terminate();

 private:
  uint32_t id;
};
