// The hero's status: for now whether the hero plays in the extra-dungeon
// class, which times the extra dungeon's clock.
#pragma once

class THeroStatus {
 public:
  THeroStatus() = default;
  virtual ~THeroStatus() = default;

  bool IsExtraClass() const;
  // Stands for the class change into and out of the extra-dungeon class until
  // the class table exists.
  void SetExtraClass(bool inExtraClass) { extraClass = inExtraClass; }

 private:
  bool extraClass = false;
};
