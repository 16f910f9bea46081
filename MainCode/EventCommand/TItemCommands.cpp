/*
 * Hands item gains and losses to the item manager, by serial in both cases, and raises done.
 */
#include "EventCommand/TItemCommands.h"

#include "Event/TCommandNote.h"
#include "Item/TItemManager.h"

bool TGiveItemCommand::Execute() {
  TItemManager& items = *GetItemManager();
  // A new item is created first, so both cases meet in one serial.
  const uint32_t serial = bySerial != 0 ? value : items.CreateItem(value)->serial;
  items.GiveItemBySerial(serial, true, false);
  done = true;
  return done;
}

bool TRemoveItemCommand::Execute() {
  GetItemManager()->RemoveFromInventory(serial);
  done = true;
  return done;
}

void TGiveItemCommand::Describe(TCommandNote& note) const {
  note.Number(value).Number(bySerial);
}

void TRemoveItemCommand::Describe(TCommandNote& note) const {
  note.Number(serial);
}
