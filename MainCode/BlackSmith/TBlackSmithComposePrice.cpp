// Composing, the preview and the fee: the 決定 button lights, the panel
// shows the item as it would be with the material set in (three pages), and
// a decide names the fee and asks; too little money is refused and the
// preview comes back.
#include "BlackSmith/ComposeLayout.h"
#include "BlackSmith/TBlackSmithMenu.h"
#include "Common/vornString.h"
#include "Interface/TInterfaceManager.h"

using namespace compose_layout;
using vornSDK::Common::MakeString;

namespace {

// Pages count from 0, so this makes three.
constexpr uint16_t LastPreviewPage = 2;

}  // namespace

// Turns the panel from the material to the item as composed. The first frame queues the slides and
// later frames step them; the page returns to 0 before browsing begins.
void TBlackSmithMenu::OpenComposePreview() {
  if (MovesPending()) {
    if (StepMoves()) {
      expPage = 0;
      state = &TBlackSmithMenu::BrowseComposePreview;
    }
    return;
  }
  FadeOkButton(1.0f, 3);
  // SlideSocketViewAside made the button when the compose view opened; front() relies on it being
  // there.
  const TMenuWindow& ok = interfaceManager->GetWindowList("ok")->front();
  PointAt(ok.x, ok.y);
  // The place arrows (shown for a lower or closed socket) become the page
  // arrows; the scroll arrows go.
  ShowDetailArrows(PlaceLeftX, PlaceRightX, LearnedMaterials() ? 0.0f : 1.0f, 4, 1);
  for (size_t arrow : {TInterfaceManager::UpArrow, TInterfaceManager::DownArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&interfaceManager->arrowMarkers[arrow], 0, 0, 0, 3, 0, 1));
  }
  interfaceManager->GetTextList("exp")->clear();
  // The material's serial goes along with the item's, which makes this the preview and not the
  // plain detail.
  MakeItemDetail("exp", itemSerial, 0, 0, true, 3, materialSerial, true);
}

// Moves one page without checking the range, so the caller must: back from page 0 would wrap the
// unsigned page to 65535.
void TBlackSmithMenu::TurnPreviewPage(bool back) {
  PlaySe(4);
  const uint16_t oldPage = expPage;
  expPage = static_cast<uint16_t>(back ? oldPage - 1 : oldPage + 1);
  TurnDetailPage(oldPage, true, materialSerial);
  auto& markers = interfaceManager->arrowMarkers;
  // An arrow is lit where a page follows on that side: page 0 shows the right one, page 1 both,
  // page 2 the left one.
  const float left = expPage > 0 ? 1.0f : 0.0f, right = expPage < LastPreviewPage ? 1.0f : 0.0f;
  slides.markerMoves.push_back(MarkerMove().SetOffset(&markers[TInterfaceManager::LeftArrow], 0, 0, left, 3, 0, 1));
  slides.markerMoves.push_back(MarkerMove().SetOffset(&markers[TInterfaceManager::RightArrow], 0, 0, right, 3, 0, 1));
}

void TBlackSmithMenu::BrowseComposePreview() {
  if (MovesPending()) {
    StepMoves();
    return;
  }
  if (CancelAlone()) {
    PlaySe(3);
    state = &TBlackSmithMenu::CloseComposePreview;
    return;
  }
  if (ConfirmAlone()) {
    PlaySe(2);
    // The preview is cleared to make room for the question or the refusal.
    interfaceManager->GetTextList("exp")->clear();
    RestartMessage();
    const TItem& material = Item(materialSerial);
    const uint32_t fee = ComposeFee(Item(itemSerial), material);
    // The state stays the same here, so browsing goes on once the refusal has run; the material's
    // serial is handed over for the preview to be shown again.
    if (Money() < fee) {
      RefuseForMoney(20, materialSerial);
      return;
    }
    // Without a fee the question leaves the price out instead of naming 0.
    Say(fee == 0 ? MakeString("%sを合成するかい？", material.name.c_str())
                 : MakeString("%sを合成すると%dベルだけどいいかい？", material.name.c_str(), static_cast<int>(fee)));
    Say("    はい");
    Say("    いいえ");
    // Pages cannot be turned during the question, so both arrows go out.
    for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow}) {
      slides.markerMoves.push_back(MarkerMove().SetOffset(&interfaceManager->arrowMarkers[arrow], 0, 0, 0, 3, 0, 1));
    }
    state = &TBlackSmithMenu::ChooseComposeYes;
    return;
  }
  if (!NoPress() || DirectionHeld()) return;
  // Page back held on the first page blocks page on as well.
  if (PageBackHeld()) {
    if (expPage > 0) TurnPreviewPage(true);
  } else if (PageOnHeld() && expPage < LastPreviewPage) {
    TurnPreviewPage(false);
  }
}

// The answer is read after the slides and the message are through, so a press meant for the text
// does not pay the fee.
void TBlackSmithMenu::ChooseComposeYes() {
  if (MovesPending() || MessagePending()) {
    StepMoves();
  } else {
    switch (ReadYesLine(&TBlackSmithMenu::ChooseComposeNo)) {
      case Answer::Decide:
        state = &TBlackSmithMenu::ApplyCompose;
        break;
      case Answer::Cancel:
        state = &TBlackSmithMenu::CloseComposePreview;
        break;
      default:
        break;
    }
  }
  PointAt(120, 384);
}

// Deciding on this line and cancelling lead to the same place and differ in the sound alone.
void TBlackSmithMenu::ChooseComposeNo() {
  if (ConfirmAlone()) {
    PlaySe(2);
    state = &TBlackSmithMenu::CloseComposePreview;
  } else if (CancelAlone()) {
    PlaySe(3);
    state = &TBlackSmithMenu::CloseComposePreview;
  } else if (NewlyPressed(1)) {
    PlaySe(4);
    state = &TBlackSmithMenu::ChooseComposeYes;
  }
  PointAt(120, 400);
}

// Reverses the opening: the button dims, the pointer returns to the material's row, and the place
// and scroll arrows come back before ChooseMaterial takes over.
void TBlackSmithMenu::CloseComposePreview() {
  if (MovesPending()) {
    if (StepMoves()) state = &TBlackSmithMenu::ChooseMaterial;
    return;
  }
  FadeOkButton(0.5f, 3);
  PointAt(MaterialX, MaterialY(MaterialRow()));
  ShowPlaceArrows(true, PlaceLeftX, PlaceRightX, LearnedMaterials() ? 0.0f : 1.0f, 4, 1);
  FadeScrollArrows(true);
  ClearMessage();
  interfaceManager->GetTextList("exp")->clear();
  // Here the material is the item shown, with 0 where the preview passed it as an addition.
  MakeItemDetail("exp", materialSerial, 0, 0, true, 3, 0, true);
}
