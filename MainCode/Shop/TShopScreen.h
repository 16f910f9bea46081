// The frame every counter's command shares (the shops and the alchemist):
// the tracker's hold timers restarted, the cursor and the arrow markers
// stepped, then the current screen's state, while the field leaves the
// player's buttons alone until the frame the command is done. The named lists
// of the interface manager, the three slide lists and the sounds are reached
// through it.
#pragma once

#include <cstdint>

#include "Event/TEventCommand.h"
#include "Interface/TInterfaceManager.h"
#include "Interface/TMenuSlides.h"

class TButtonTracker;

class TShopScreen : public TEventCommand {
 public:
  using WindowMove = TMenuSlides::WindowMove;
  using TextMove = TMenuSlides::TextMove;
  using MarkerMove = TMenuSlides::MarkerMove;

  // The layer every window of the counters is drawn in.
  static constexpr uint32_t Layer = 48;
  // A list page: 8 rows shown, a 9th asked for to know that more follow.
  static constexpr uint16_t PageRows = 8;
  static constexpr uint16_t PageQuery = 9;

  ~TShopScreen() override { slides.Clear(); }

  bool Execute() final;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }

  // Every slide one frame on; true when all three lists have finished.
  bool StepSlides() { return slides.Step(); }
  bool SlidesRunning() const { return slides.Running(); }

  TMenuSlides slides;

 protected:
  TShopScreen();
  // The current state, once a frame while the command is not done.
  virtual void RunState() = 0;

  TInterfaceManager& Ui() const { return *ui; }
  const TButtonTracker& Keys() const { return *tracker; }
  TArrowMarker& Arrow(size_t which) const { return ui->arrowMarkers[which]; }
  void PlaySe(uint32_t id) const;
  // The end of the visit: every named list goes, the message window is
  // cleared and faded out, the command is done.
  void LeaveCounter();

  // A list under its strip leaves: its two frames from x to 32 pixels right
  // (the header first, the frame 5 frames later), the strip's glyphs, the
  // four arrows (the page arrows 5 frames later) and the rows, all fading out
  // as they go.
  void SlideStripListOut(float x);

  // The rows (a window and the text at the same place) whose window has
  // faded to 0 or below go, and the faded windows of the socket panel.
  void RemoveFadedRows();

  TInterfaceManager* ui;
  TButtonTracker* tracker;
};
