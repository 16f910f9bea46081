// A non-owning reference to something callable, for callbacks that are only
// called while the call that receives them runs: unlike std::function it never
// allocates, whatever the callable captures. The callable must outlive the
// reference.
//
//   void Each(function_ref<void(int)> visit);
//   Each([&](int v) { total += v; });
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace vornSDK::VTL {

template <class Signature>
class function_ref;

template <class R, class... A>
class function_ref<R(A...)> {
 public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, function_ref> &&
                                              !std::is_function_v<std::remove_reference_t<F>> &&
                                              std::is_invocable_r_v<R, F&, A...>>>
  function_ref(F&& callable) noexcept  // NOLINT: converts like a function pointer
      : target{.object = const_cast<void*>(static_cast<const void*>(std::addressof(callable)))},
        call([](Target t, A... args) -> R {
          return (*static_cast<std::add_pointer_t<std::remove_reference_t<F>>>(t.object))(std::forward<A>(args)...);
        }) {}
  function_ref(R (*function)(A...)) noexcept  // NOLINT: as above
      : target{.function = function},
        call([](Target t, A... args) -> R { return t.function(std::forward<A>(args)...); }) {}

  R operator()(A... args) const { return call(target, std::forward<A>(args)...); }

 private:
  union Target {
    void* object;
    R (*function)(A...);
  };
  Target target;
  R (*call)(Target, A...);
};

}  // namespace vornSDK::VTL
