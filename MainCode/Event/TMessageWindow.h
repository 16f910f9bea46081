// The one dialogue window of the events and the menus: a 480x128 frame near
// the bottom of the screen with four lines of text, a 256x64 name plate above
// its left part for the speaker's name, a blinking page mark that asks for a
// button, and a menu cursor for the options of a choice. Nobody draws text
// there directly: message commands, run one at a time in the window's own
// queue, type the lines, fade the window and the plate, clear the lines, set
// the name, wait for the button and offer choices; they read and write the
// window's fields.
//
// Made on first use and kept until shut-down: text, name, opacities and queued
// commands survive a map change.
#pragma once

#include <cstdint>
#include <string>

#include "Event/TEventCommandQueue.h"
#include "Interface/TMenuCursor.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornSprite8.h"

class TMessageWindow {
 public:
  static constexpr uint16_t LineCount = 4;
  static constexpr const char* FrameTexture = "image01.ptx/window00_480x128";
  static constexpr const char* NamePlateTexture = "image01.ptx/window02_256x64";
  // Two 32x32 marks side by side.
  static constexpr const char* PageMarkTexture = "image00.ptx/button00";
  // The frame's top left corner on the 640 x 480 screen: figures shown beside
  // the window must stand out above its top.
  static constexpr float FrameX = 80, FrameY = 336;
  // The name plate's top left corner, over the frame's left part.
  static constexpr float PlateX = 80, PlateY = 277;

  TMessageWindow();
  virtual ~TMessageWindow() = default;
  TMessageWindow(const TMessageWindow&) = delete;
  TMessageWindow& operator=(const TMessageWindow&) = delete;

  // At the back of the window's queue (menus put their message commands here
  // directly; the event manager's dispatcher does the same for channel 2).
  void AddCommand(vornSDK::VTL::smart_ptr<TEventCommand> command) { queue.Push(std::move(command), true); }
  // One frame of the queue; true when it is empty afterwards.
  bool RunCommands() { return queue.Run(); }
  bool HasCommands() const { return queue.HasCommands(); }
  // Drops every queued message command (a screen that takes the window over).
  void ClearCommands() { queue.Clear(); }
  // Queues the frame, the plate, the page mark, the lines, the name and the
  // cursor for this frame's sprites, each only when it shows.
  void Draw();

  // Appends typed text to the line at the line counter. Only four lines
  // exist: with the counter at 4 or more the text is dropped and false
  // answered.
  bool AppendToCurrentLine(const std::string& text);

  // The glyph source of each line and of the name: the game font's cache.
  uint32_t lineSources[LineCount];
  std::string lines[LineCount];
  // The line that receives typed text.
  uint16_t lineCounter = 0;
  uint32_t nameSource;
  std::string speakerName;
  vornSDK::DX8::CSprite windowFrame;
  vornSDK::DX8::CSprite namePlate;
  vornSDK::DX8::CSprite pageMark;
  float windowOpacity = 0.0f;
  // Also the opacity of the speaker's name.
  float namePlateOpacity = 0.0f;
  float textOpacity = 1.0f;
  // The name's x inside the plate.
  uint32_t nameOffset = 0;
  bool pageMarkShown = false;
  // False: the mark at source x 0; true: the one at source x 32.
  bool pageMarkFrame = false;
  TMenuCursor cursor;
  bool cursorShown = false;
  // In a town: true draws the window beneath the interface, false over it.
  // The loading loop sets it at every scene change.
  bool drawOrderFlag = true;

 private:
  TEventCommandQueue queue;
};

// The window, made on the first call.
TMessageWindow* GetMessageWindow();
void ReleaseMessageWindow();
