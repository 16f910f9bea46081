// The carousel of words above a counter's list (the bag and storage, or the
// storage categories): one text per glyph in the text list "select", in
// screen order, on five slots 66 pixels apart. At rest the current word
// stands in the centre at full strength with its two ring neighbours beside
// it, dimmer towards the outside; a turn brings the far neighbour in from
// outside while everything moves one slot.
#pragma once

#include <array>
#include <cstddef>

#include "Interface/TInterfaceManager.h"
#include "Interface/TMenuSlides.h"

struct TStripWord {
  std::array<const char*, 4> glyphs;
  size_t count;
};

// The two sources of the sell list and the alchemist: the bag, storage.
inline constexpr TStripWord SourceWords[] = {{{"所", "持", "品"}, 3}, {{"倉", "　", "庫"}, 3}};

class TLabelStrip {
 public:
  static constexpr float Y = 106.0f;

  // The ring of words (word c's neighbours (c + n - 1) mod n and (c + 1) mod n)
  // around the centre slot's x.
  constexpr TLabelStrip(const TStripWord* words, size_t wordCount, float centreX)
      : words(words), wordCount(wordCount), centreX(centreX) {}

  size_t LeftOf(size_t word) const { return (word + wordCount - 1) % wordCount; }
  size_t RightOf(size_t word) const { return (word + 1) % wordCount; }

  // The glyphs of the left, centre and right words around `current` appended
  // to the list (white, alpha 0, at (0, 0), box 0 by 32).
  void Build(TTextList& texts, size_t current) const;
  // Every glyph from 32 pixels right of its place, alpha 0, to its place and
  // its slot's alpha over 10 decelerating frames.
  void SlideIn(TTextList& texts, size_t current, TMenuSlides& slides) const;
  // A turn towards the left neighbour (direction -1) or the right one (+1):
  // the incoming word is put first or last, every glyph slides one slot over
  // 5 decelerating frames, each put at its start at once. Answers the new
  // current word.
  size_t Turn(TTextList& texts, size_t current, int direction, TMenuSlides& slides) const;

  // Glyph k of word `word` in slot -2 (outside left) to 2 (outside right);
  // `towardsLeft` picks the four-glyph alphas of a turn to the left neighbour.
  float GlyphX(int slot, size_t k, size_t word) const;
  static float GlyphAlpha(int slot, size_t k, size_t glyphCount, bool towardsLeft);

 private:
  void Append(TTextList& texts, TTextList::iterator at, size_t word) const;

  const TStripWord* words;
  size_t wordCount;
  float centreX;
};
