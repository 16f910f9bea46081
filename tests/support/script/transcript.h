// Transcripts: what a script should file, written in the idioms of its
// vocabulary, one idiom a line (or separated by ";"), expanded here into the
// log's forms ("Class(arguments)") and compared with a filing log.
//
//   EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk, R"(
//     talk opening 50008 "切れ者のジウバ" turn barrier
//     line ~; line ~; page end
//     gesture 11 and back
//     talk closing
//   )"));
//
// Arguments: numbers; texts in double quotes, matched byte for byte (the
// test's narrow literals are code page 932 like the scripts'); "~" for a
// paraphrased text, which matches any text (the line flag still counts);
// "*" for any argument; "#n" a waited-for serial, "#*" any. Actors by the
// names the log gives them (FilingLog::NameActors, e.g. H and T). A line
// may also be a log form itself ("TWaitCommand(2,20)"), or one of the
// short forms M(actor,m,count,loop) TActorMotionCommand, S(actor,m,loop)
// TActorSetMotionCommand, F(kind,in) TMessageWindowFadeCommand. "//" starts
// a comment.
//
// Idioms of every vocabulary:
//   barrier | pause N | hold N | window wait N | wait for C #S
//   speaker "P" | line T | run-on T | continued line T
//   window in | window out | plate in | plate out | window only in
//   window open | window close | page end | wait button | clear
//   plate change "P"          F(2,0), TWaitCommand(2,20), speaker, F(0,1)
//   set motion N m L | motion N m [count loop] | wait motion N
//   turn N to point P | walk N P | show N | hide N | object N waits M
//   actor in A | actor out A | to idle A
//   fade out | fade in | slow fade out S | slow fade in S | fade colour C
//   panel in | panel out | stop field | release field | music out
//   sound N | ambient sound "F" | smash | camera on | camera off
//   scene change "M" E K      TChangeSceneCommand(3,"",0), (K,"M",E)
//   choice Q O0 O1 O2         TChoiceCommand, TWaitForCommand(4,#*)
//   yes/no Q                  the same with "はい", "いいえ", ""
// Story (the story scenes):
//   gesture A m               M(A,m,1,0)
//   page "P" N [break]        speaker, window in, barrier, N lines ~, page end (break)
//   page break                page end, plate out, window wait 20
// Frame (the conversation frame):
//   gesture A m n             barrier, M(A,m,n,1), S(A,0,1)
//   pose A m | unpose A m     barrier, M(A,m,1,0), [S(A,0,1),] barrier
//   page N | last page N      N lines ~, wait button, [clear]
//   opening "P"               speaker, window open, barrier
//   prologue H P              set motion 0 0 1, barrier, turn 0 (*,*,*), actor in H, actor in P
//   epilogue H P              clear, barrier, actor out H, actor out P, barrier, window close
// Talk (the town's and facilities' talks; actors H and T):
//   gesture m [and back]      barrier, M(T,m,1,0), [S(T,0,1),] barrier
//   page N                    N lines ~, wait button, clear
//   talk opening N "P" [stance] [turn] [motion m] [wait-for|barrier]
//   talk closing [plate only|window only] [barrier]
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/script/filing_log.h"

namespace script_kit {

enum class Vocabulary { Story, Frame, Talk };

// The forms the transcript stands for; an idiom it does not know raises
// std::invalid_argument naming the line.
std::vector<std::string> Expand(Vocabulary vocabulary, const std::string& transcript);
// Whether one form matches another with the wildcards above.
bool FormMatches(const std::string& actual, const std::string& expected);
// The log's entries against the transcript; on a difference the message
// names the first entry that differs, with both lists.
testing::AssertionResult Matches(const std::vector<LogEntry>& entries, Vocabulary vocabulary,
                                 const std::string& transcript);

}  // namespace script_kit
