/*
 * Turns the steps of a routine into commands on one person's background queue. Each step first
 * checks that its point or motion exists and otherwise queues nothing, so a route goes on with its
 * remaining steps.
 */
#include "Event/niseScript/Town/RouteSteps.h"

#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "EventCommand/TCharacterCommands.h"

namespace niseScript::town {

namespace {

void Background(TEventObject& person, TEventCommand* command) {
  person.AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(command), true);
}

}  // namespace

void Routine::Walk(uint32_t point) {
  if (HasPoint(point)) Background(person, new TWalkToPointCommand(&person, point, 1));
}

void Routine::Walks(std::initializer_list<uint32_t> points) {
  for (const uint32_t point : points) Walk(point);
}

// Counts in 64 bits so that a step below 0 or past the largest number cannot wrap. From 1010 to
// 1008 it walks 1010, 1009, 1008; equal ends give one walk.
void Routine::WalksThrough(uint32_t from, uint32_t to) {
  const int step = from <= to ? 1 : -1;
  for (int64_t point = from;; point += step) {
    Walk(static_cast<uint32_t>(point));
    if (point == static_cast<int64_t>(to)) break;
  }
}

void Routine::Face(uint32_t point, uint16_t frames) {
  if (HasPoint(point)) Background(person, new TTurnToDirectionCommand(&person, point, frames));
}

void Routine::Warp(uint32_t point, uint16_t frames) {
  if (HasPoint(point)) Background(person, new TWarpEventObjectCommand(&person, frames, point));
}

void Routine::Loop(uint32_t motion, uint16_t count, uint8_t loop) {
  if (HasMotion(&person, motion)) Background(person, new TLoopMotionCommand(&person, motion, count, loop));
}

}  // namespace niseScript::town
