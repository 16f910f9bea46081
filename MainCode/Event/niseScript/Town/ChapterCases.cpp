// Who says what on the street once the talks are off: every person's lines
// by chapter, and the gate guards who first look for a pass in the bag.
#include "Event/TEventManager.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Talk/TalkSteps.h"
#include "Event/niseScript/Town/ChapterFlags.h"
#include "Event/niseScript/Town/ChapterTalk.h"
#include "Event/niseScript/Town/StreetStages.h"
#include "Global/ItemServices.h"

namespace niseScript::town {

namespace {

// Selects PlayCase's branch. The three gate kinds look in the bag first and answer NoPass without
// their pass, whatever chapter is set.
enum class Kind {
  Plain,
  StillFallback,  // the fallback's talk leaves out the speaker's turns
  CastleGate,     // pass 9410 in the bag; local flag 0 set when shown
  GraveyardGate,  // pass 9412 in the bag; local flag 1 set when shown
  TempleGate,     // pass 9413 in the bag; no turns; both guards step aside once
};

// A slot left out of a row's braces keeps flag 0 and is skipped by ChapterText, so global flag 0
// cannot stand for a chapter here.
struct ChapterLine {
  uint32_t flag = 0;  // 0: no line
  const char* text = nullptr;
};

struct ChapterCase {
  uint32_t number;
  const char* plate;
  Kind kind;
  // Latest chapter first: ChapterText stops at the first flag that is set, so an earlier chapter
  // placed ahead would hide the later one.
  ChapterLine lines[3];
  const char* fallback;  // null: an empty page
};

constexpr const char* NoPass = "通行証がないと入れることは出来ない。";
constexpr uint32_t CastlePass = 9410, GraveyardPass = 9412, TemplePass = 9413;
constexpr uint32_t TempleGuardOne = 52010, TempleGuardTwo = 52011;
constexpr uint32_t TempleGuardOnePlace = 2000, TempleGuardTwoPlace = 2001;
// The castle gates set GateShownFlag at each showing; the temple guards also read it, and their
// walk is skipped once it is set.
constexpr uint32_t GateShownFlag = 0, GraveyardShownFlag = 1;

constexpr uint32_t C5 = ChapterFive, C4 = ChapterFour, C3 = ChapterThree;

// ChapterTalk takes the first row whose number matches, so a second row for the same number would
// never be reached. For 53001 with flags 27 and 19 both set, the chapter five line is said; with
// only 13 set neither slot matches and the fallback is.
constexpr ChapterCase Cases[] = {
    {50008, "ハンター１", Kind::Plain, {{C5, "ハンター１第５章台詞"}, {C4, "ハンター１第４章台詞"}}, "ハンター１第２章台詞"},
    {50009, "ハンター２", Kind::Plain, {{C4, "ハンター２第４章台詞"}}, nullptr},
    {50010, "ハンター３", Kind::StillFallback, {{C4, "ハンター３第４章台詞"}}, "ハンター３第１章台詞"},
    {50011, "ハンター４", Kind::Plain, {{C5, "ハンター４第５章台詞"}}, "ハンター４第２章台詞"},
    {50012, "ハンター５", Kind::Plain, {{C5, "ハンター５第５章台詞"}}, "ハンター５第２章台詞"},
    {50014, "学者２", Kind::Plain, {{C4, "学者２第４章台詞"}}, "学者２第１章台詞"},
    {53001, "アル", Kind::Plain, {{C5, "アル第５章台詞"}, {C4, "アル第４章台詞"}}, "アル第２章台詞"},
    {51004, "騎士１", Kind::Plain, {}, "騎士１第３章台詞"},
    {51005, "騎士２", Kind::Plain, {}, "騎士２第３章台詞"},
    {51006, "騎士３", Kind::Plain, {{C4, "騎士３第４章台詞"}, {C3, "騎士３第３章台詞"}}, nullptr},
    {51007, "騎士４", Kind::StillFallback, {{C5, "騎士４第５章台詞"}, {C4, "騎士４第４章台詞"}}, "騎士４第１章台詞"},
    {51008, "騎士５", Kind::Plain, {{C5, "騎士５第５章台詞"}}, "騎士５第１章台詞"},
    {51009, "門番", Kind::Plain,
     {{C5, "ドミウム門番第５章台詞"}, {C4, "ドミウム門番第４章台詞"}, {C3, "ドミウム門番第３章台詞"}},
     "ドミウム門番第２章台詞"},
    {51010, "城門番", Kind::CastleGate,
     {{C5, "城門番第５章台詞"}, {C4, "城門番第４章台詞"}, {C3, "城門番第３章台詞"}}, "城門番第２章台詞"},
    {51011, "城内門番１", Kind::CastleGate,
     {{C5, "城内門番１第５章台詞"}, {C4, "城内門番１第４章台詞"}, {C3, "城内門番１第３章台詞"}},
     "城内門番１第２章台詞"},
    {51012, "城内門番２", Kind::CastleGate,
     {{C5, "城内門番２第５章台詞"}, {C4, "城内門番２第４章台詞"}, {C3, "城内門番２第３章台詞"}},
     "城内門番２第２章台詞"},
    {52004, "兵士１", Kind::Plain,
     {{C5, "ダイン兵士１第５章台詞"}, {C4, "ダイン兵士１第４章台詞"}, {C3, "ダイン兵士１第３章台詞"}}, nullptr},
    {52005, "兵士２", Kind::Plain, {{C4, "ダイン兵士２第４章台詞"}}, "ダイン兵士２第２章台詞"},
    {52006, "兵士３", Kind::Plain, {{C4, "ダイン兵士３第４章台詞"}}, "ダイン兵士３第２章台詞"},
    {52007, "兵士４", Kind::Plain, {{C3, "ダイン兵士４第３章台詞"}}, "ダイン兵士４第１章台詞"},
    {52008, "兵士５", Kind::Plain, {{C5, "ダイン兵士５第５章台詞"}}, "ダイン兵士５第１章台詞"},
    {52009, "門番", Kind::Plain,
     {{C5, "ダイン門番第５章台詞"}, {C4, "ダイン門番第４章台詞"}, {C3, "ダイン門番第３章台詞"}},
     "ダイン門番第２章台詞"},
    {52010, "聖堂門番１", Kind::TempleGate,
     {{C5, "聖堂門番１第５章台詞"}, {C4, "聖堂門番１第４章台詞"}, {C3, "聖堂門番１第３章台詞"}},
     "聖堂門番１第２章台詞"},
    {52011, "聖堂門番２", Kind::TempleGate,
     {{C5, "聖堂門番２第５章台詞"}, {C4, "聖堂門番２第４章台詞"}, {C3, "聖堂門番２第３章台詞"}},
     "聖堂門番２第２章台詞"},
    {52012, "墓地門番１", Kind::GraveyardGate,
     {{C5, "墓地門番１第５章台詞"}, {C4, "墓地門番１第４章台詞"}, {C3, "墓地門番１第３章台詞"}},
     "墓地門番１第２章台詞"},
    {52013, "墓地門番２", Kind::GraveyardGate,
     {{C5, "墓地門番２第５章台詞"}, {C4, "墓地門番２第４章台詞"}, {C3, "墓地門番２第３章台詞"}},
     "墓地門番２第２章台詞"},
};

// The line of the latest chapter set among the person's, else its fallback.
const char* ChapterText(const ChapterCase& c, bool& fellBack) {
  for (const ChapterLine& line : c.lines) {
    if (line.flag != 0 && ChapterSet(line.flag)) {
      fellBack = false;
      return line.text;
    }
  }
  // Tells StillFallback that no chapter flag matched; the other kinds ignore it. Also true when a
  // row has no lines, as for 51004.
  fellBack = true;
  return c.fallback;
}

// Shown the pass, the temple guards step aside to their places, once a map load.
void TempleGuardsStepAside() {
  TEventManager& events = *GetEventManager();
  if (events.GetLocalFlag(GateShownFlag) != 0) return;
  // Set before the walks start, so talking to either guard again does not send the pair off a
  // second time.
  events.SetLocalFlag(GateShownFlag, 1);
  TEventObject* one = FindObject(TempleGuardOne);
  TEventObject* two = FindObject(TempleGuardTwo);
  WalkTo(one, TempleGuardOnePlace);
  // Turned after the walk, so the guard ends in the facing stored with his place rather than the
  // one he walked in.
  TurnToFacing(one, TempleGuardOnePlace);
  WalkTo(two, TempleGuardTwoPlace);
  TurnToFacing(two, TempleGuardTwoPlace);
}

void Converse(ChapterConversation& talk, const ChapterCase& c, bool turns, const char* text) {
  ChapterOpening(talk, c.plate, turns);
  ChapterPage(text);
  ChapterClose(talk);
}

void PlayCase(const ChapterCase& c) {
  bool fellBack = false;
  ChapterConversation talk = ChapterSetUp(c.number);
  switch (c.kind) {
    case Kind::Plain:
      Converse(talk, c, true, ChapterText(c, fellBack));
      break;
    case Kind::StillFallback: {
      // Chosen in its own statement because !fellBack depends on it, and the evaluation order of
      // arguments within one call is not fixed. For 50010, flag 19 set gives a talk with turns;
      // otherwise the fallback is said still.
      const char* text = ChapterText(c, fellBack);
      Converse(talk, c, !fellBack, text);
      break;
    }
    case Kind::CastleGate:
    case Kind::GraveyardGate: {
      const bool castle = c.kind == Kind::CastleGate;
      // Opened before the bag is looked at, so a refusal has the same turns as a showing.
      ChapterOpening(talk, c.plate, true);
      if (BagHoldsItem(castle ? CastlePass : GraveyardPass)) {
        // Written at each showing without a check of its earlier value, and left untouched on a
        // refusal.
        GetEventManager()->SetLocalFlag(castle ? GateShownFlag : GraveyardShownFlag, 1);
        ChapterPage(ChapterText(c, fellBack));
      } else {
        ChapterPage(NoPass);
      }
      ChapterClose(talk);
      break;
    }
    case Kind::TempleGate:
      if (!BagHoldsItem(TemplePass)) {
        Converse(talk, c, false, NoPass);
        break;
      }
      Converse(talk, c, false, ChapterText(c, fellBack));
      // Comes after the close, so the figures and the window are out before the guards walk off.
      TempleGuardsStepAside();
      break;
  }
}

}  // namespace

void ChapterTalk(uint32_t eventNumber) {
  for (const ChapterCase& c : Cases) {
    if (c.number == eventNumber) {
      PlayCase(c);
      return;
    }
  }
  // A number with no row still gets the prologue, but no plate, page or close.
  ChapterSetUp(eventNumber);
}

}  // namespace niseScript::town
