/*
 * Lays out a ring of words glyph by glyph and queues the slides that move them. Build appends the
 * left, current and right words in screen order, and SlideIn and Turn then walk the list in that
 * same order, matching glyphs to slots by position alone. The list must therefore hold exactly
 * what Build made for the same current word when either is called. Positions come from GlyphX and
 * strengths from GlyphAlpha, and the strip itself keeps no current word: Turn hands the new one
 * back to the caller.
 */
#include "Shop/TLabelStrip.h"

#include <iterator>

namespace {

constexpr float SlotSpan = 66.0f;
constexpr float GlyphSpan = 12.0f;

// Slots -2..2 by glyph (left to right on screen).
constexpr float ThreeGlyphs[5][3] = {
    {-0.5f, -0.4f, -0.3f}, {0.3f, 0.4f, 0.5f}, {1.0f, 1.0f, 1.0f}, {0.5f, 0.4f, 0.3f}, {-0.3f, -0.4f, -0.5f}};
// This table and the next differ only in the second and third glyphs of slots -2 and -1. Outside
// slots start below 0, so an incoming glyph's alpha crosses 0 partway: from -0.5 to 0.3 that is
// after five eighths of the change.
constexpr float FourGlyphsLeftTurn[5][4] = {{-0.5f, -0.4f, -0.3f, -0.3f},
                                            {0.3f, 0.4f, 0.5f, 0.5f},
                                            {1.0f, 1.0f, 1.0f, 1.0f},
                                            {0.5f, 0.4f, 0.3f, 0.3f},
                                            {-0.3f, -0.4f, -0.5f, -0.5f}};
constexpr float FourGlyphsRightTurn[5][4] = {{-0.5f, -0.5f, -0.4f, -0.3f},
                                             {0.3f, 0.3f, 0.4f, 0.5f},
                                             {1.0f, 1.0f, 1.0f, 1.0f},
                                             {0.5f, 0.4f, 0.3f, 0.3f},
                                             {-0.3f, -0.4f, -0.5f, -0.5f}};

}  // namespace

// Centres the word on its slot: three glyphs start 12 pixels left of the slot's x and stand at
// -12, 0 and +12, four stand at -18, -6, +6 and +18.
float TLabelStrip::GlyphX(int slot, size_t k, size_t word) const {
  const float n = static_cast<float>(words[word].count);
  return centreX + SlotSpan * static_cast<float>(slot) - 6.0f * (n - 1.0f) + GlyphSpan * static_cast<float>(k);
}

// The slot must lie within -2 to 2, as it becomes a table row without a check.
float TLabelStrip::GlyphAlpha(int slot, size_t k, size_t glyphCount, bool towardsLeft) {
  const auto s = static_cast<size_t>(slot + 2);
  if (glyphCount == 4) return towardsLeft ? FourGlyphsLeftTurn[s][k] : FourGlyphsRightTurn[s][k];
  return ThreeGlyphs[s][k < 3 ? k : 2];
}

// Each glyph goes in front of the same fixed position, so the glyphs keep their reading order even
// when the word is put at the start of the list.
void TLabelStrip::Append(TTextList& texts, TTextList::iterator at, size_t word) const {
  for (size_t k = 0; k < words[word].count; ++k) texts.emplace(at, words[word].glyphs[k], 0.0f, 0.0f, 0.0f, 0.0f, 32.0f, 0);
}

void TLabelStrip::Build(TTextList& texts, size_t current) const {
  // In a ring of two words the left and right neighbours are the same word, which is then built
  // twice.
  for (size_t word : {LeftOf(current), current, RightOf(current)}) Append(texts, texts.end(), word);
}

void TLabelStrip::SlideIn(TTextList& texts, size_t current, TMenuSlides& slides) const {
  auto text = texts.begin();
  int slot = -1;
  for (size_t word : {LeftOf(current), current, RightOf(current)}) {
    for (size_t k = 0; k < words[word].count && text != texts.end(); ++k, ++text) {
      const float x = GlyphX(slot, k, word), alpha = GlyphAlpha(slot, k, words[word].count, true);
      slides.textMoves.push_back(TMenuSlides::TextMove().Set(&*text, x + 32.0f, Y, 0.0f, x, Y, alpha, 10, 0, 1));
    }
    ++slot;
  }
}

// The outgoing word stays in the list, leaving four words there; the list must be back to three
// before the next turn.
size_t TLabelStrip::Turn(TTextList& texts, size_t current, int direction, TMenuSlides& slides) const {
  const bool towardsLeft = direction < 0;
  const size_t next = towardsLeft ? LeftOf(current) : RightOf(current);
  // The four words in screen order while the turn runs, and their first slot.
  std::array<size_t, 4> order{};
  int firstSlot = 0;
  if (towardsLeft) {
    // In a ring of seven with word 2 current, a left turn orders words 0, 1, 2, 3 on slots -2 to 1
    // and moves them to -1 to 2; a right turn orders 1, 2, 3, 4 on slots -1 to 2 and moves them to
    // -2 to 1.
    order = {LeftOf(next), LeftOf(current), current, RightOf(current)};
    firstSlot = -2;
    Append(texts, texts.begin(), order[0]);
  } else {
    order = {LeftOf(current), current, RightOf(current), RightOf(next)};
    firstSlot = -1;
    Append(texts, texts.end(), order[3]);
  }
  auto text = texts.begin();
  int slot = firstSlot;
  for (size_t word : order) {
    const size_t n = words[word].count;
    for (size_t k = 0; k < n && text != texts.end(); ++k, ++text) {
      const int to = towardsLeft ? slot + 1 : slot - 1;
      slides.textMoves.push_back(TMenuSlides::TextMove().Set(
          &*text, GlyphX(slot, k, word), Y, GlyphAlpha(slot, k, n, towardsLeft), GlyphX(to, k, word), Y,
          GlyphAlpha(to, k, n, towardsLeft), 5, 0, 1));
    }
    ++slot;
  }
  return next;
}
