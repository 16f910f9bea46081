// The script kit, all of it: include this in a script family's source.
//
// A script is a function (event number, argument) filed by name in
// ScriptTable.cpp. It builds its scene at once and returns; the event
// manager plays the commands in later frames. Every script:
//
//   void Dain(uint32_t number, std::string argument) {
//     niseScript::RunGated("Dain", number, argument, DainBody);  // flag 7 gate
//   }
//   void DainBody(uint32_t number, std::string) {
//     using namespace niseScript;
//     ScriptRun run("Dain");                  // names the run for the log
//     talk::Talk t = talk::TalkOpening(number, "【七術】のシェスティ", {.heroTurn = true});
//     talk::Page({";20……何か用？", "用がないなら、;15帰って。"});
//     TChoiceCommand& choice = talk::YesNoChoice("話を聞きますか？");
//     AddAnswer(choice, Yes, new TClearMessageCommand());
//     ...
//     talk::TalkClosing(t);
//   }
//
// Pick the vocabulary the script's kind uses: story:: (StoryIdioms.h) for
// the story scenes, frame:: (ConversationFrame.h) for the tavern's and the
// guild's conversations and the story's last scenes, talk:: (TalkIdioms.h)
// for the town's and the facilities' talks. The steps they share (waits,
// lines, pages, object and actor commands, the yes/no question) are in
// TalkSteps.h; lookups, the run and filing in ScriptRun.h; the flag-7 gate
// and EmptyScript in GatedScript.h. Facility menus come from the makers of
// Event/FacilityMenuFactory.h: make the menu before filing anything, so an
// unfilled maker raises before the scene is half filed.
//
// What the map lacks (an object, point or motion) is left out and said once
// in the log; the rest of the scene still files in order.
//
// Texts: write a scene's lines as UTF-8 literals in one table of its source
// (they compile to code page 932); at most four lines a page, 70 shown
// bytes a line, plates of 42 bytes; ";N" pauses N frames. The tests'
// dialogue check (tests/support/script) holds every script to this.
#pragma once

#include "Event/FacilityMenuFactory.h"
#include "Event/niseScript/Talk/ConversationFrame.h"
#include "Event/niseScript/Talk/GatedScript.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Talk/StoryIdioms.h"
#include "Event/niseScript/Talk/TalkIdioms.h"
#include "Event/niseScript/Talk/TalkSteps.h"
