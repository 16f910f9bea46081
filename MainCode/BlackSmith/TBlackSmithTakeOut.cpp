// Composing, taking a skill or magic out of an upper socket: the question,
// its two answers, and the socketed item destroyed (it was made for the
// socket; the learned skill or magic stays) with its picture fading out.
#include "BlackSmith/TBlackSmithMenu.h"
#include "Interface/TInterfaceManager.h"

namespace {

// The answer under the cursor (0 yes, 1 no); it outlives the command and is
// 0 whenever no question is open, so every question starts on yes.
uint16_t takeOutAnswer = 0;

}  // namespace

void ResetTakeOutForTesting() { takeOutAnswer = 0; }
uint16_t TakeOutAnswerForTesting() { return takeOutAnswer; }

void TBlackSmithMenu::AskTakeOut() {
  PointAt(120, 384);
  RestartMessage();
  const TItem& set = Item(SocketSerial(Item(itemSerial), socketCursor));
  Say(set.kind == TItem::KindMagic ? "魔法を外すかい？" : "スキルを外すかい？");
  Say("　　はい");
  Say("　　いいえ");
  state = &TBlackSmithMenu::ChooseTakeOut;
}

void TBlackSmithMenu::ChooseTakeOut() {
  if (MessagePending()) return;
  if (NoPress() && Steps(1) && takeOutAnswer == 1) {
    PlaySe(4);
    takeOutAnswer = 0;
    PointAt(120, 384);
  } else if (NoPress() && Steps(2) && takeOutAnswer == 0) {
    PlaySe(4);
    takeOutAnswer = 1;
    PointAt(120, 400);
  } else if (ConfirmAlone() && takeOutAnswer == 0) {
    PlaySe(2);
    PointAt(SocketPointX(socketCursor), SocketPointY(socketCursor));
    state = &TBlackSmithMenu::RemoveFromSocket;
  } else if (CancelAlone() || ConfirmAlone()) {
    PlaySe(3);
    PointAt(SocketPointX(socketCursor), SocketPointY(socketCursor));
    takeOutAnswer = 0;
    state = &TBlackSmithMenu::KeepSocketItem;
  }
}

void TBlackSmithMenu::RemoveFromSocket() {
  if (MovesPending()) {
    if (!StepMoves()) return;
    DropFadedWindows();
    RestartMessage();
    state = &TBlackSmithMenu::ChooseComposeSocket;
    return;
  }
  TItem& item = Item(itemSerial);
  uint32_t& set = item.socketSerials[socketCursor % TItem::SocketCount];
  itemManager->DeleteItemBySerial(set);
  set = 0;
  RefreshSocketPanel(0, 6, ComposeBaseX);
}

void TBlackSmithMenu::KeepSocketItem() {
  if (MessagePending()) return;
  RestartMessage();
  state = &TBlackSmithMenu::ChooseComposeSocket;
}
