// Composing, the material choice: the list beside the socket panel comes
// alive, its cursor steps and scrolls over the materials, left and right
// switch a lower or closed socket's list between the bag and storage (each
// keeping its own row and scroll), and a decide is put to the placement
// rules.
#include "BlackSmith/ComposeLayout.h"
#include "BlackSmith/TBlackSmithMenu.h"
#include "Interface/TInterfaceManager.h"

using namespace compose_layout;

// GetSocketKindMask looks at the open byte before the row, so a closed socket asks for a hole
// item, and the same socket can ask for another kind of material once it has been opened.
bool TBlackSmithMenu::LearnedMaterials() const { return IsUpperKind(GetSocketKindMask(socketCursor)); }

// Learned skills and magic belong to no place, so they use the bag's pair whatever materialSource
// says. MaterialRow and MaterialFirst both decide through here, which keeps a row and its scroll
// position from coming out of different pairs.
bool TBlackSmithMenu::UsesBagPair() const { return LearnedMaterials() || materialSource == TItemManager::ListBag; }

void TBlackSmithMenu::FadeScrollArrows(bool fromHidden) {
  // Nine are asked for though eight are shown; the ninth only tells that more follows. Of 12
  // materials, a page starting at 3 gets nine and lights the down arrow, one starting at 4 gets
  // eight and hides it.
  ListMaterials(probe, materialSource, MaterialFirst(), 9);
  const float up = MaterialFirst() > 0 ? 1.0f : 0.0f, down = probe.size() > 8 ? 1.0f : 0.0f;
  auto& markers = interfaceManager->arrowMarkers;
  if (fromHidden) {
    MoveMarker(TInterfaceManager::UpArrow, ScrollX, ScrollUpY, 0, ScrollX, ScrollUpY, up, 3, 0, 1);
    MoveMarker(TInterfaceManager::DownArrow, ScrollX, ScrollDownY, 0, ScrollX, ScrollDownY, down, 3, 0, 1);
    return;
  }
  slides.markerMoves.push_back(MarkerMove().SetOffset(&markers[TInterfaceManager::UpArrow], 0, 0, up, 3, 0, 1));
  slides.markerMoves.push_back(MarkerMove().SetOffset(&markers[TInterfaceManager::DownArrow], 0, 0, down, 3, 0, 1));
}

void TBlackSmithMenu::OpenMaterialList() {
  // The first call finds nothing pending and falls through to queue the moves; later frames only
  // step them, and the frame they arrive on installs the next state. The setup below must queue a
  // move, or it would run again every frame.
  if (MovesPending()) {
    if (StepMoves()) state = &TBlackSmithMenu::ChooseMaterial;
    return;
  }
  const float place = LearnedMaterials() ? 0.0f : 1.0f;
  MoveMarker(TInterfaceManager::LeftArrow, PlaceLeftX, 104, 0, PlaceLeftX, 104, place, 3, 0, 1);
  MoveMarker(TInterfaceManager::RightArrow, PlaceRightX, 104, 0, PlaceRightX, 104, place, 3, 0, 1);
  FadeScrollArrows(true);
  interfaceManager->GetTextList("exp")->clear();
  // An empty list leaves this 0, which ChooseMaterial reads as nothing to decide on.
  materialSerial = 0;
  const uint16_t lit = MaterialRow();
  TWindowList& windows = *interfaceManager->GetWindowList(Materials);
  TTextList& texts = *interfaceManager->GetTextList(Materials);
  auto text = texts.begin();
  uint16_t row = 0;
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text, ++row) {
    MoveEntry(*window, *text, window->x, window->y, row == lit ? 1.0f : 0.3f, 3, 0);
    if (row != lit) continue;
    PointAt(window->x, window->y);
    materialSerial = window->extra;
    MakeItemDetail("exp", materialSerial, 0, 0, true, 0, 0, true);
  }
  if (windows.empty()) PointAt(EmptyPointX, EmptyPointY);
}

void TBlackSmithMenu::SwapMaterialPage() {
  // The caller has already flipped materialSource, so MaterialFirst and MaterialRow name the new
  // place's pair here.
  ListMaterials(probe, materialSource, MaterialFirst(), 9);
  SwapPlaceRows(Materials, probe, SynthesisPrice, MaterialX, MaterialRow());
  // With no row to light, the old panel goes and the serial drops to 0, so that a decide cannot
  // act on the material of the place just left.
  if (probe.empty()) {
    PointAt(EmptyPointX, EmptyPointY);
    interfaceManager->GetTextList("exp")->clear();
    materialSerial = 0;
  }
  FadeScrollArrows(false);
}

void TBlackSmithMenu::ChooseMaterial() {
  if (MovesPending()) {
    // Faded rows and spare glyphs are removed only after every move has arrived, because running
    // moves still point at them.
    if (StepMoves()) {
      RemoveFadedRows(Materials);
      TrimPlaceHeader(Boxes);
    }
    return;
  }
  const uint16_t source = materialSource;
  const bool learned = LearnedMaterials();
  // Scroll position and row go in by reference, so a step is remembered in the pair of the place
  // shown.
  const bool scrolled = StepRowCursor(Materials, &TBlackSmithMenu::ListMaterials, SynthesisPrice, &MaterialFirst(),
                                      MaterialX, MaterialRow(), materialSource, 1, -1.0f);
  // Left brings the other place's name in from the left, right from the
  // right.
  for (const bool left : {true, false}) {
    // PressedAlone wants exactly one direction, so at most one pass of the loop turns the strip in
    // a frame.
    if (learned || !NoPress() || !PressedAlone(left ? 4 : 8)) continue;
    PlaySe(4);
    TurnPlaceStrip(Boxes, left, materialSource, HeaderX[3], BagName);
  }
  const bool swapped = materialSource != source;
  if (swapped) {
    SwapMaterialPage();
  } else if (!scrolled) {
    HighlightRows(Materials, MaterialRow(), materialSerial, 0);
  }
  // After a scroll or a swap the rows are still moving and materialSerial may not match the row
  // under the cursor, so decide and cancel wait for a later frame.
  if (scrolled || swapped || MovesPending() || DirectionHeld()) return;
  if (CancelAlone()) {
    PlaySe(3);
    state = &TBlackSmithMenu::CloseMaterialList;
  } else if (ConfirmAlone()) {
    PlaySe(2);
    if (materialSerial == 0) return;  // an empty list
    const TItem& material = Item(materialSerial);
    const Placement placement = CheckPlacement(socketCursor, material);
    if (placement == Placement::Accepted) {
      state = &TBlackSmithMenu::OpenComposePreview;
    } else {
      // The state stays ChooseMaterial, and the panel fade queued by the refusal holds input back
      // until it has run.
      RefusePlacement(placement, material);
    }
  }
}

void TBlackSmithMenu::CloseMaterialList() {
  if (MovesPending()) {
    if (StepMoves()) state = &TBlackSmithMenu::ChooseComposeSocket;
    return;
  }
  for (size_t arrow : {TInterfaceManager::LeftArrow, TInterfaceManager::RightArrow, TInterfaceManager::UpArrow,
                       TInterfaceManager::DownArrow}) {
    slides.markerMoves.push_back(MarkerMove().SetOffset(&interfaceManager->arrowMarkers[arrow], 0, 0, 0, 3, 0, 1));
  }
  TWindowList& windows = *interfaceManager->GetWindowList(Materials);
  TTextList& texts = *interfaceManager->GetTextList(Materials);
  auto text = texts.begin();
  for (auto window = windows.begin(); window != windows.end() && text != texts.end(); ++window, ++text) {
    // The rows are dimmed, not removed: OpenMaterialList builds none and lights those it finds
    // standing.
    MoveEntry(*window, *text, window->x, window->y, 0.5f, 3, 0);
  }
  PointAtSocket();
  ShowSocketPart(socketCursor, 0);
}
