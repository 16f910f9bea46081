// The hero's status: for now its money, hit points and current class with the
// save block they go into, and whether the hero plays in the extra-dungeon
// class, which times the extra dungeon's clock. The class records (level and experience of every
// class) come with the class table; the block holds one (u8, u32 level, u32)
// entry for each of them.
#pragma once

#include <cstdint>

#include "Common/vornByteStream.h"
#include "Status/TClassRecord.h"

class THeroStatus {
 public:
  static constexpr uint32_t StartMoney = 200;
  static constexpr uint32_t StartClass = 0x1;

  THeroStatus();
  virtual ~THeroStatus() = default;

  // New game: the start money, class 0x1 and full hit points.
  void Reset();
  // u32 money, u32 hit points, u32 current class bit, then the class records.
  void Save(vornSDK::Common::IByteStream& stream) const;
  void Load(vornSDK::Common::IByteStream& stream);

  // Adds hit points up to the maximum; answers the new hit points.
  uint32_t AddHp(uint32_t points);

  uint32_t GetMoney() const { return money; }
  void SetMoney(uint32_t value) { money = value; }
  uint32_t GetHp() const { return hitPoints; }
  void SetHp(uint32_t value) { hitPoints = value < maxHitPoints ? value : maxHitPoints; }
  uint32_t GetMaxHp() const { return maxHitPoints; }
  // Stands for the class table's maximum until it exists.
  void SetMaxHp(uint32_t value) { maxHitPoints = value; }
  // Hit points over the maximum, and the heal still to come over the maximum
  // (0 without a maximum).
  float GetHpRatio() const { return RatioOf(hitPoints); }
  float GetHealPoolRatio() const { return RatioOf(healPool); }
  void SetHealPool(uint32_t points) { healPool = points; }
  // The current class's record; filled by hand until the class table exists.
  TClassRecord& GetCurrentClass() { return currentClass; }
  uint32_t GetCurrentClassBit() const { return currentClassBit; }

  bool IsExtraClass() const;
  // Stands for the class change into and out of the extra-dungeon class until
  // the class table exists.
  void SetExtraClass(bool inExtraClass) { extraClass = inExtraClass; }

 private:
  uint32_t maxHitPoints = 0;
  uint32_t money = StartMoney;
  uint32_t hitPoints = 0;
  uint32_t currentClassBit = StartClass;
  bool extraClass = false;
  uint32_t healPool = 0;
  TClassRecord currentClass;

  float RatioOf(uint32_t points) const {
    return maxHitPoints == 0 ? 0.0f : static_cast<float>(points) / static_cast<float>(maxHitPoints);
  }
};
