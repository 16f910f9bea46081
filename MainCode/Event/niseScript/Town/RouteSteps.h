// The town people's routines: commands put on a person's own background
// queue, each of which puts a fresh copy of itself at the back when it ends,
// so the whole routine repeats for as long as the map stays loaded. A step
// naming a point the map lacks is left out (and said once in the log).
#pragma once

#include <cstdint>
#include <initializer_list>

class TEventObject;

namespace niseScript::town {

class Routine {
 public:
  explicit Routine(TEventObject& person) : person(person) {}

  // Walks to the point (waiting while the hero stands in the way).
  void Walk(uint32_t point);
  void Walks(std::initializer_list<uint32_t> points);
  // One walk to every point from `from` to `to`, either way, both included.
  void WalksThrough(uint32_t from, uint32_t to);
  // Stands in motion 0 turning to the point's facing for the frames.
  void Face(uint32_t point, uint16_t frames);
  // Gone from the first frame, back at the point with its facing on the last.
  void Warp(uint32_t point, uint16_t frames);
  // The motion until it has ended `count` times, with the loop byte.
  void Loop(uint32_t motion, uint16_t count, uint8_t loop);

 private:
  TEventObject& person;
};

}  // namespace niseScript::town
