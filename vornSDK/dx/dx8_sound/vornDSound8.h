// The one DirectSound 8 device of the process: creation for the game window,
// cooperative level and output format, the buffers the sounds play, sound files
// opened by name, loading a sound by name, and a registry of thread objects by
// thread id (through which the game finds its thread observer).
#pragma once

#include <dsound.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"
#include "VTL/synchronized_ptr.h"
#include "dx/dx8_sound/vornSound8.h"

namespace vornSDK::Common {
class CInitializeStep;
}
namespace vornSDK::Thread {
class CThread;
}
namespace vornSDK::Utility {
class CFileSystemManager;
}

namespace vornSDK::Sound {

class CDSound8 {
 public:
  static CDSound8& GetInstance();

  // Creates the device (priority level with the output format set, else the
  // normal level) and the silent buffer. Raises CException when there is no
  // device or no cooperative level; answers true otherwise.
  bool Initialize(HWND window, uint32_t bufferFlags);
  void Terminate();
  bool IsInitialized() const { return initialized; }

  // False (and nothing changes) for an empty pointer.
  bool SetFileSystem(const VTL::smart_ptr<Utility::CFileSystemManager>& fileSystem);
  // The mounted file systems first, then a plain file; empty when neither opens.
  VTL::smart_ptr<Common::IByteStream> OpenByName(const std::string& name);

  // A new buffer (one reference, the caller's) with the device's buffer flags
  // added; null on failure.
  IDirectSoundBuffer8* CreateSoundBuffer(const WAVEFORMATEX* format, uint32_t bytes, uint32_t flags);
  static bool CopySoundBufferFromMemory(IDirectSoundBuffer8* buffer, const void* source, uint32_t bytes);
  static bool CopySoundBufferFromFile(IDirectSoundBuffer8* buffer, Common::IByteStream* stream, uint32_t bytes);

  // 0 none, 1 the primary buffer loops, 2 the silent buffer loops.
  bool SetIdlePlayback(uint32_t mode);

  // Registers a started thread under its id; false for an empty holder or an
  // id already registered.
  bool AddThread(const VTL::synchronized_ptr<Thread::CThread>& thread);
  // Raises CNullPointerException ("null") for an id never registered.
  Thread::CThread* GetThread(uint32_t threadId);
  uint32_t GetThreadTerminateTimeout() const { return threadTerminateTimeout; }

  // Always a sound: a CStaticSound8 when the data is below staticLimit and
  // there is no intro part, a CStreamSound8 otherwise, a CNullSound8 for
  // whatever cannot be loaded. Never raises.
  VTL::synchronized_ptr<CSound8> LoadSound(const std::string& name, bool intro, uint32_t staticLimit);
  // The same into a holder.
  void LoadSound(VTL::synchronized_ptr<CSound8>& out, const std::string& name, bool intro, uint32_t staticLimit);

  // Read-only views for diagnostics and tests.
  const WAVEFORMATEX& GetOutputFormat() const { return outputFormat; }
  uint32_t GetIdlePlayback() const { return idlePlayback; }
  bool HasPrimaryBuffer() const { return static_cast<bool>(primaryBuffer); }
  IDirectSoundBuffer8* GetSilentBuffer() const { return silentBuffer.get(); }
  uint32_t GetBufferFlags() const { return bufferFlags; }

  CDSound8(const CDSound8&) = delete;
  CDSound8& operator=(const CDSound8&) = delete;

 private:
  CDSound8();
  ~CDSound8();
  bool CreatePrimaryBuffer();

  VTL::smart_ptr<IDirectSound8> device;
  VTL::smart_ptr<IDirectSoundBuffer> primaryBuffer;
  VTL::smart_ptr<IDirectSoundBuffer8> silentBuffer;
  uint32_t idlePlayback = 0;
  uint32_t bufferFlags = 0;
  bool initialized = false;
  // The format is packed; aligned here, its fields can be read by reference
  // (GetOutputFormat) instead of sitting at odd addresses after the flag.
  alignas(4) WAVEFORMATEX outputFormat;
  VTL::smart_ptr<Utility::CFileSystemManager> fileSystem;
  uint32_t threadTerminateTimeout = 10000;
  std::map<uint32_t, VTL::synchronized_ptr<Thread::CThread>> threads;
};

// The device's start step: initialize calls CDSound8::Initialize(window,
// bufferFlags), terminate CDSound8::Terminate, check CDSound8::IsInitialized.
VTL::smart_ptr<Common::CInitializeStep> MakeDSound8InitializeStep(HWND window, uint32_t bufferFlags);

}  // namespace vornSDK::Sound
