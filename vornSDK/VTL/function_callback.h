// Callback objects over a free function or over an object and one of its
// member functions, with arguments bound at creation. Callbacks are made with
// new and held in a smart_ptr, which deletes them.
//
// Kinds (all derive from function_callback<Signature>):
//   member_result_callback    object + member, bound arguments; invoke() keeps
//                             the member's answer in `result`
//   member_callback           object + member, bound arguments; no result
//   member_forward_callback   object + member; invoke(args...) passes the
//                             arguments on and answers the member's value
//   function_result_callback  function, bound arguments; keeps `result`
//   function_forward_callback function; invoke(args...) passes them on
//   null_callback             does nothing; `result` stays 0
// The "result kept" kinds derive from result_callback<R> (a
// function_callback<void()> with a `result`), which is what holders that read
// the result store: a loop's updater is a smart_ptr<result_callback<uint32_t>>.
//
//   auto update = make_member_result_callback(this, &TTitleLoop::Update);   // result_callback<uint32_t>
//   auto start  = make_member_result_callback(&device, &CDSound8::Initialize, window, level);
//   auto each   = make_function_callback(&PlayOne);                         // function_callback<void(CSound8*)>
//
// Only the member kinds can be bound to another object; bind on any other
// kind raises CRuntimeException.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Common/vornException.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::VTL {

template <class Signature>
class function_callback;

template <class R, class... A>
class function_callback<R(A...)> {
 public:
  using result_type = R;

  // Slot 0: runs the callback.
  virtual R invoke(A... args) = 0;
  // Slot 1.
  virtual ~function_callback() = default;
  // Slot 2: makes a member callback call its member on `object`, which must be
  // of the callback's class.
  virtual void bind(void* object) {
    (void)object;
    throw Common::CRuntimeException("メンバ関数へのfunction_callbackに対してbindを行なった",
                                    "VTL/function_callback.h", 101);
  }

  R operator()(A... args) { return invoke(std::forward<A>(args)...); }
};

// A callback without arguments whose invocation keeps the target's answer.
// `result` holds its value until the next invocation.
template <class R>
class result_callback : public function_callback<void()> {
 public:
  R result{};
};

namespace callback_detail {
template <class C, class Method, class Tuple, std::size_t... I>
decltype(auto) CallMember(C* object, Method method, Tuple& bound, std::index_sequence<I...>) {
  return (object->*method)(std::get<I>(bound)...);
}
template <class Function, class Tuple, std::size_t... I>
decltype(auto) CallFunction(Function function, Tuple& bound, std::index_sequence<I...>) {
  return function(std::get<I>(bound)...);
}
}  // namespace callback_detail

// Member function, result kept.
template <class C, class R, class Method, class... Bound>
class member_result_callback : public result_callback<R> {
 public:
  member_result_callback(C* object, Method method, Bound... bound)
      : object(object), method(method), arguments(std::move(bound)...) {}

  void invoke() override {
    this->result = callback_detail::CallMember(object, method, arguments, std::index_sequence_for<Bound...>{});
  }
  void bind(void* newObject) override { object = static_cast<C*>(newObject); }

  C* object;
  Method method;
  std::tuple<Bound...> arguments;
};

// Member function, no result.
template <class C, class Method, class... Bound>
class member_callback : public function_callback<void()> {
 public:
  member_callback(C* object, Method method, Bound... bound)
      : object(object), method(method), arguments(std::move(bound)...) {}

  void invoke() override {
    callback_detail::CallMember(object, method, arguments, std::index_sequence_for<Bound...>{});
  }
  void bind(void* newObject) override { object = static_cast<C*>(newObject); }

  C* object;
  Method method;
  std::tuple<Bound...> arguments;
};

// Member function, forwarding the invocation's arguments and answer.
template <class C, class Method, class Signature>
class member_forward_callback;

template <class C, class Method, class R, class... A>
class member_forward_callback<C, Method, R(A...)> : public function_callback<R(A...)> {
 public:
  member_forward_callback(C* object, Method method) : object(object), method(method) {}

  R invoke(A... args) override { return (object->*method)(std::forward<A>(args)...); }
  void bind(void* newObject) override { object = static_cast<C*>(newObject); }

  C* object;
  Method method;
};

// Free function, result kept.
template <class R, class Function, class... Bound>
class function_result_callback : public result_callback<R> {
 public:
  explicit function_result_callback(Function function, Bound... bound)
      : function(function), arguments(std::move(bound)...) {}

  void invoke() override {
    this->result = callback_detail::CallFunction(function, arguments, std::index_sequence_for<Bound...>{});
  }

  Function function;
  std::tuple<Bound...> arguments;
};

// Free function, forwarding.
template <class Signature>
class function_forward_callback;

template <class R, class... A>
class function_forward_callback<R(A...)> : public function_callback<R(A...)> {
 public:
  using Function = R (*)(A...);
  explicit function_forward_callback(Function function) : function(function) {}

  R invoke(A... args) override { return function(std::forward<A>(args)...); }

  Function function;
};

// Does nothing; its result stays 0.
template <class R = uint32_t>
class null_callback : public result_callback<R> {
 public:
  void invoke() override {}
};

// ---- Makers: each answers a new callback in an owning smart_ptr -------------
// (convertible to a smart_ptr of its base kind). Bound arguments are stored as
// values of the member's or function's parameter types.

template <class C, class R, class... P, class... B>
smart_ptr<member_result_callback<C, R, R (C::*)(P...), std::decay_t<P>...>> make_member_result_callback(
    C* object, R (C::*method)(P...), B&&... bound) {
  static_assert(sizeof...(P) == sizeof...(B), "every parameter is bound");
  using Kind = member_result_callback<C, R, R (C::*)(P...), std::decay_t<P>...>;
  return smart_ptr<Kind>(new Kind(object, method, std::decay_t<P>(std::forward<B>(bound))...));
}
template <class C, class R, class... P, class... B>
smart_ptr<member_result_callback<const C, R, R (C::*)(P...) const, std::decay_t<P>...>>
make_member_result_callback(const C* object, R (C::*method)(P...) const, B&&... bound) {
  static_assert(sizeof...(P) == sizeof...(B), "every parameter is bound");
  using Kind = member_result_callback<const C, R, R (C::*)(P...) const, std::decay_t<P>...>;
  return smart_ptr<Kind>(new Kind(object, method, std::decay_t<P>(std::forward<B>(bound))...));
}

template <class C, class R, class... P, class... B>
smart_ptr<member_callback<C, R (C::*)(P...), std::decay_t<P>...>> make_member_callback(
    C* object, R (C::*method)(P...), B&&... bound) {
  static_assert(sizeof...(P) == sizeof...(B), "every parameter is bound");
  using Kind = member_callback<C, R (C::*)(P...), std::decay_t<P>...>;
  return smart_ptr<Kind>(new Kind(object, method, std::decay_t<P>(std::forward<B>(bound))...));
}
template <class C, class R, class... P, class... B>
smart_ptr<member_callback<const C, R (C::*)(P...) const, std::decay_t<P>...>> make_member_callback(
    const C* object, R (C::*method)(P...) const, B&&... bound) {
  static_assert(sizeof...(P) == sizeof...(B), "every parameter is bound");
  using Kind = member_callback<const C, R (C::*)(P...) const, std::decay_t<P>...>;
  return smart_ptr<Kind>(new Kind(object, method, std::decay_t<P>(std::forward<B>(bound))...));
}

template <class C, class R, class... A>
smart_ptr<member_forward_callback<C, R (C::*)(A...), R(A...)>> make_member_forward_callback(
    C* object, R (C::*method)(A...)) {
  using Kind = member_forward_callback<C, R (C::*)(A...), R(A...)>;
  return smart_ptr<Kind>(new Kind(object, method));
}

template <class R, class... P, class... B>
smart_ptr<function_result_callback<R, R (*)(P...), std::decay_t<P>...>> make_function_result_callback(
    R (*function)(P...), B&&... bound) {
  static_assert(sizeof...(P) == sizeof...(B), "every parameter is bound");
  using Kind = function_result_callback<R, R (*)(P...), std::decay_t<P>...>;
  return smart_ptr<Kind>(new Kind(function, std::decay_t<P>(std::forward<B>(bound))...));
}

template <class R, class... A>
smart_ptr<function_forward_callback<R(A...)>> make_function_callback(R (*function)(A...)) {
  return smart_ptr<function_forward_callback<R(A...)>>(new function_forward_callback<R(A...)>(function));
}

}  // namespace vornSDK::VTL
