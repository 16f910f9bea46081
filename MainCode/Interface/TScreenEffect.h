// A full-screen effect that the field loops hold and drive: stepped before
// the field's own update, drawn over everything, released once finished.
// While it holds the field the dungeon skips its frame update.
#pragma once

class TScreenEffect {
 public:
  virtual ~TScreenEffect() = default;
  // Told once the effect has been handed to a loop's scene.
  virtual void OnAttach() = 0;
  virtual void Update() = 0;
  virtual void Draw() = 0;
  virtual bool IsFinished() { return false; }
  virtual bool IsHoldingField() { return false; }
};
