// The holder through which every screen and field loop goes to the loop stack:
// its control block deletes the loop and then sweeps the texture cache of the
// entries nobody references any more, so that the textures only an ended
// screen used go at every change of screen.
//
//   loopStack.PushLoop(make_smart_ptr(new TLogoLoop(this)));
#pragma once

#include <type_traits>

#include "AppFrame/vornGameLoop.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornTexture8.h"

namespace vornSDK::AppFrame {

// The deleter of the holder's control block.
template <class Loop>
struct LoopHolderDestroy {
  void operator()(Loop* loop) const {
    delete loop;
    DX8::CTexture8::ReleaseTextures(2);
  }
};

// An owning holder of a newly made loop (one element); null gives an empty
// holder.
template <class Loop>
VTL::smart_ptr<Loop> make_smart_ptr(Loop* loop) {
  static_assert(std::is_base_of_v<CGameLoop, Loop>, "a loop holder holds a game loop");
  return VTL::make_smart_ptr_with(loop, LoopHolderDestroy<Loop>());
}

}  // namespace vornSDK::AppFrame
