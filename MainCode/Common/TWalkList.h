// The values of a container copied out for a walk that may change the
// container meanwhile (a script removes an object, a death ends a character),
// in a list kept from one walk to the next, so that a frame's walk allocates
// nothing once the list has grown. A walk started inside a walk over the same
// list takes a fresh list of its own.
//
//   TWalkList<smart_ptr<TEventTrigger>> triggerWalk;  // a member
//   TWalkList<smart_ptr<TEventTrigger>>::Walk walk(triggerWalk);
//   for (const auto& [number, trigger] : triggers) walk.items.push_back(trigger);
//   for (const auto& trigger : walk.items) trigger->Update();
#pragma once

#include <vector>

template <class T>
class TWalkList {
 public:
  class Walk {
   public:
    explicit Walk(TWalkList& owner) : owner(owner) { items.swap(owner.spare); }
    ~Walk() {
      items.clear();
      if (items.capacity() > owner.spare.capacity()) owner.spare.swap(items);
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    std::vector<T> items;

   private:
    TWalkList& owner;
  };

 private:
  std::vector<T> spare;
};
