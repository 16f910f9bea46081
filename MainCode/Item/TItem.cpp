#include "Item/TItem.h"

#include "Common/GameNumerics.h"
#include "Global/GameState.h"

uint32_t TItem::AddDurability(int32_t amount) {
  // Equipment does not wear during training.
  if (amount < 0 && TrainingFlag != 0) return durability;
  durability = AddClamped(durability, amount, maxDurability);
  return durability;
}
