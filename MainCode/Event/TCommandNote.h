// What a command was built with, in constructor order: the scripts' test kit
// asks each filed command for it to write its filing log. Commands name the
// objects and actors they act on by pointer; the log turns them into event
// numbers and the order in which the actors were made. A class that writes
// nothing is logged by its class name alone.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>
#include <vector>

class TEventActor;
class TEventObject;

class TCommandNote {
 public:
  enum class Kind : uint8_t { Number, Real, Text, Object, Actor, Serial };
  struct Argument {
    Kind kind = Kind::Number;
    int64_t number = 0;
    double real = 0;
    std::string text;  // code page 932, as the command holds it
    const void* pointer = nullptr;
  };

  TCommandNote& Number(int64_t value) { return Add({Kind::Number, value, 0, {}, nullptr}); }
  TCommandNote& Real(double value) { return Add({Kind::Real, 0, value, {}, nullptr}); }
  TCommandNote& Vector(const D3DXVECTOR3& value) { return Real(value.x).Real(value.y).Real(value.z); }
  TCommandNote& Text(const std::string& value) { return Add({Kind::Text, 0, 0, value, nullptr}); }
  TCommandNote& Object(const TEventObject* object) { return Add({Kind::Object, 0, 0, {}, object}); }
  TCommandNote& Actor(const TEventActor* actor) { return Add({Kind::Actor, 0, 0, {}, actor}); }
  // The serial of another command (a wait names its target).
  TCommandNote& Serial(uint32_t serial) { return Add({Kind::Serial, serial, 0, {}, nullptr}); }

  const std::vector<Argument>& Arguments() const { return arguments; }
  void Clear() { arguments.clear(); }

 private:
  TCommandNote& Add(Argument argument) {
    arguments.push_back(std::move(argument));
    return *this;
  }
  std::vector<Argument> arguments;
};
