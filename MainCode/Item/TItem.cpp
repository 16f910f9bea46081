#include "Item/TItem.h"

#include "Common/GameNumerics.h"
#include "Global/GameState.h"
#include "Global/PartialNotice.h"

uint32_t TItem::AddDurability(int32_t amount) {
  // Equipment does not wear during training.
  if (amount < 0 && TrainingFlag != 0) return durability;
  durability = AddClamped(durability, amount, maxDurability);
  return durability;
}

int16_t TItem::GetPower() const {
  LogPartialOnce("TItem::GetPower", "the stored power; the level scaling comes with the item tables");
  return power;
}
