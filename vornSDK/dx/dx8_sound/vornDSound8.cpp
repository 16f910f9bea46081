/*
 * Owns the process's DirectSound device and turns file names into playable sounds. Initialize sets
 * up the device, the primary buffer and the silent buffer, and until it has run CreateSoundBuffer
 * answers null. LoadSound probes a name through CSoundDescriptor8, which comes back here for
 * OpenByName, and then picks a static, streamed or null sound. The output format is shared state:
 * CreatePrimaryBuffer settles it and the silent buffer is sized from it. Terminate drops threads,
 * buffers and device but keeps the file system manager.
 */
#include "dx/dx8_sound/vornDSound8.h"

#include <cstring>

#include "Common/vornBasicFile.h"
#include "Common/vornException.h"
#include "Common/vornInitializeStep.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Thread/vornThread.h"
#include "Utility/vornFileSystemManager.h"
#include "VTL/function_callback.h"
#include "dx/dx8_sound/vornDSoundSupport8.h"
#include "dx/dx8_sound/vornStaticSound8.h"
#include "dx/dx8_sound/vornStreamSound8.h"

namespace vornSDK::Sound {

using Common::CException;
using VTL::smart_ptr;

namespace {

// The format the device starts with and falls back to.
WAVEFORMATEX DefaultOutputFormat() { return MakeWaveFormat(2, 22050, 8); }

}  // namespace

CDSound8& CDSound8::GetInstance() {
  static CDSound8 instance;
  return instance;
}

// A file system manager exists from the start and SetFileSystem refuses an empty one, so
// OpenByName can use the holder without checking it.
CDSound8::CDSound8() : outputFormat(DefaultOutputFormat()), fileSystem(new Utility::CFileSystemManager) {}

CDSound8::~CDSound8() = default;

bool CDSound8::Initialize(HWND window, uint32_t flags) {
  bufferFlags = flags;
  IDirectSound8* created = nullptr;
  if (SUCCEEDED(DirectSoundCreate8(nullptr, &created, nullptr))) device = VTL::make_released_ptr(created);
  if (!device) throw CException("DirectSoundの初期化に失敗しました。", __FILE__, 87);

  // Setting the primary buffer's format needs the priority level. If that level is refused, or no
  // primary buffer comes of it, the normal level is tried, and only its failure raises.
  if (SUCCEEDED(device->SetCooperativeLevel(window, DSSCL_PRIORITY))) {
    if (!CreatePrimaryBuffer() && FAILED(device->SetCooperativeLevel(window, DSSCL_NORMAL))) {
      throw CException("協調レベル設定に失敗しました。", __FILE__, 98);
    }
  } else if (FAILED(device->SetCooperativeLevel(window, DSSCL_NORMAL))) {
    throw CException("協調レベル設定に失敗しました。", __FILE__, 102);
  }

  // One second of silence at the output format, for idle playback.
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  // SetVolume below needs the volume control flag; global focus keeps the buffer playing when the
  // game window loses focus.
  desc.dwFlags = bufferFlags | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
  // One second is the byte rate: the default stereo 22050 Hz 8-bit format gives 2 * 22050 = 44100
  // bytes.
  desc.dwBufferBytes = outputFormat.nAvgBytesPerSec;
  WAVEFORMATEX format = outputFormat;
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* plain = nullptr;
  silentBuffer.reset();
  if (SUCCEEDED(device->CreateSoundBuffer(&desc, &plain, nullptr))) {
    IDirectSoundBuffer8* silent = nullptr;
    if (SUCCEEDED(plain->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&silent)))) {
      silentBuffer = VTL::make_released_ptr(silent);
    }
    plain->Release();
  }
  if (silentBuffer) {
    void* region = nullptr;
    DWORD bytes = 0;
    if (SUCCEEDED(silentBuffer->Lock(0, desc.dwBufferBytes, &region, &bytes, nullptr, nullptr, 0))) {
      // 8-bit PCM is unsigned with its midpoint at 0x80, while 16-bit PCM is signed and rests at
      // 0.
      std::memset(region, outputFormat.wBitsPerSample == 8 ? 0x80 : 0x00, bytes);
      silentBuffer->Unlock(region, bytes, nullptr, 0);
    }
    silentBuffer->SetVolume(DSBVOLUME_MIN);
  }
  initialized = true;
  return true;
}

bool CDSound8::CreatePrimaryBuffer() {
  if (!primaryBuffer) {
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME;
    IDirectSoundBuffer* primary = nullptr;
    if (SUCCEEDED(device->CreateSoundBuffer(&desc, &primary, nullptr))) {
      primaryBuffer = VTL::make_released_ptr(primary);
    }
  }
  if (primaryBuffer) {
    WAVEFORMATEX wanted = outputFormat;
    WAVEFORMATEX reported{};
    if (SUCCEEDED(primaryBuffer->SetFormat(&wanted)) &&
        SUCCEEDED(primaryBuffer->GetFormat(&reported, sizeof(reported), nullptr))) {
      // The device may settle on another format than the one asked for, so the reported one is
      // kept and the silent buffer follows it.
      outputFormat = reported;
      return true;
    }
  }
  outputFormat = DefaultOutputFormat();
  primaryBuffer.reset();
  return false;
}

// Idle playback is stopped while the buffers are still held, since SetIdlePlayback skips the Stop
// on an empty holder. The device goes last, after the buffers made from it.
void CDSound8::Terminate() {
  threads.clear();
  initialized = false;
  SetIdlePlayback(0);
  silentBuffer.reset();
  primaryBuffer.reset();
  device.reset();
}

bool CDSound8::SetFileSystem(const smart_ptr<Utility::CFileSystemManager>& manager) {
  if (!manager) return false;
  fileSystem = manager;
  return true;
}

smart_ptr<Common::IByteStream> CDSound8::OpenByName(const std::string& name) {
  smart_ptr<Common::IByteStream> stream = fileSystem->OpenByName(name);
  if (stream) return stream;
  auto* file = new Common::CBasicFile(name);
  smart_ptr<Common::IByteStream> plain(file);
  if (!file->Open(true, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE)) plain.reset();
  return plain;
}

IDirectSoundBuffer8* CDSound8::CreateSoundBuffer(const WAVEFORMATEX* format, uint32_t bytes, uint32_t flags) {
  if (!device) return nullptr;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof(desc);
  desc.dwFlags = bufferFlags | flags;
  desc.dwBufferBytes = bytes;
  WAVEFORMATEX copy{};
  if (format) copy = *format;
  desc.lpwfxFormat = format ? &copy : nullptr;
  IDirectSoundBuffer* plain = nullptr;
  if (FAILED(device->CreateSoundBuffer(&desc, &plain, nullptr))) return nullptr;
  IDirectSoundBuffer8* result = nullptr;
  if (FAILED(plain->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&result)))) result = nullptr;
  plain->Release();
  return result;
}

bool CDSound8::CopySoundBufferFromMemory(IDirectSoundBuffer8* buffer, const void* source, uint32_t bytes) {
  if (!buffer || !source || bytes == 0) return false;
  void* region = nullptr;
  DWORD regionBytes = 0;
  // No second region is asked for, so the whole request has to come back as one block.
  if (FAILED(buffer->Lock(0, bytes, &region, &regionBytes, nullptr, nullptr, 0)) || !region ||
      regionBytes != bytes) {
    return false;
  }
  std::memcpy(region, source, bytes);
  if (FAILED(buffer->Unlock(region, regionBytes, nullptr, 0))) return false;
  buffer->SetCurrentPosition(0);
  return true;
}

// Reads from wherever the stream stands, so the caller has to seek to the samples first.
bool CDSound8::CopySoundBufferFromFile(IDirectSoundBuffer8* buffer, Common::IByteStream* stream, uint32_t bytes) {
  if (!buffer || bytes == 0) return false;
  void* region = nullptr;
  DWORD regionBytes = 0;
  if (FAILED(buffer->Lock(0, bytes, &region, &regionBytes, nullptr, nullptr, 0)) || !region ||
      regionBytes != bytes) {
    return false;
  }
  const bool read = stream->Read(region, bytes);
  // Unlock runs before the read result is looked at, so a failed read does not leave the buffer
  // locked.
  if (FAILED(buffer->Unlock(region, regionBytes, nullptr, 0)) || !read) return false;
  buffer->SetCurrentPosition(0);
  return true;
}

bool CDSound8::SetIdlePlayback(uint32_t mode) {
  if (mode == idlePlayback) return true;
  // Checked before anything stops, so a refused switch leaves the present loop alone: going from 1
  // to 2 without a silent buffer returns false with mode 1 still in force.
  if ((mode == 1 && !primaryBuffer) || (mode == 2 && !silentBuffer)) return false;
  if (idlePlayback == 1 && primaryBuffer) primaryBuffer->Stop();
  if (idlePlayback == 2 && silentBuffer) silentBuffer->Stop();
  if (mode == 1) primaryBuffer->Play(0, 0, DSBPLAY_LOOPING);
  if (mode == 2) silentBuffer->Play(0, 0, DSBPLAY_LOOPING);
  idlePlayback = mode;
  return true;
}

bool CDSound8::AddThread(const VTL::synchronized_ptr<Thread::CThread>& thread) {
  smart_ptr<Thread::CThread> shared = thread.get_smart_ptr();
  if (!shared) return false;
  const uint32_t id = shared->GetThreadId();
  if (threads.count(id)) return false;
  // The registry shares ownership, so the thread object lives at least until Terminate clears the
  // map.
  threads[id] = shared;
  return true;
}

Thread::CThread* CDSound8::GetThread(uint32_t threadId) {
  VTL::synchronized_ptr<Thread::CThread> entry;
  // An index lookup would insert an empty entry for an unknown id, and AddThread would then refuse
  // that id. With find, an unknown id only leaves the local holder empty, and its arrow operator
  // raises.
  auto it = threads.find(threadId);
  if (it != threads.end()) entry = it->second;
  return entry.operator->();
}

VTL::synchronized_ptr<CSound8> CDSound8::LoadSound(const std::string& name, bool wantIntro, uint32_t staticLimit) {
  smart_ptr<CSound8> sound;
  try {
    CSoundDescriptor8 descriptor(name, wantIntro);
    switch (descriptor.kind) {
      case DSFMT_UNKNOWN:
        sound.reset(new CNullSound8(Common::MakeString("CDSound8::LoadSound DSFMT_UNKNOWN:%s", name.c_str())));
        break;
      case DSFMT_WAVE:
      case DSFMT_OGG: {
        bool loaded;
        // The limit is exclusive: with a staticLimit of 65536, 65535 bytes make a static sound and
        // 65536 a streamed one. An intro forces streaming whatever the size.
        if (!descriptor.intro && descriptor.dataSize < staticLimit) {
          auto* made = new CStaticSound8(descriptor);
          sound.reset(made);
          loaded = made->HasBuffer();
        } else {
          auto* made = new CStreamSound8(descriptor);
          sound.reset(made);
          loaded = made->HasBuffer();
        }
        // A file that passed the probe can still fail to load (samples that
        // do not decode, no buffer): the caller is promised a sound it can play.
        if (!loaded) {
          sound.reset(new CNullSound8(Common::MakeString("CDSound8::LoadSound LoadFailed:%s", name.c_str())));
        }
        break;
      }
      default:
        sound.reset(new CNullSound8(Common::MakeString("CDSound8::LoadSound DSFMT_INVALIDFILE:%s", name.c_str())));
        break;
    }
  } catch (...) {
    Common::ReportCurrentException(Common::WriteLogLine, __FILE__, 393);
    // Building or writing the message can itself raise, so it has its own try; the last resort is
    // a null sound with no message.
    try {
      const std::string line = Common::MakeString("CDSound8::LoadSound FileName:%s LoadFailed", name.c_str());
      Common::WriteLogLine(line);
      sound.reset(new CNullSound8(line));
    } catch (...) {
      Common::ReportCurrentException(Common::WriteLogLine, __FILE__, 399);
      sound.reset(new CNullSound8());
    }
  }
  return VTL::synchronized_ptr<CSound8>(sound);
}

void CDSound8::LoadSound(VTL::synchronized_ptr<CSound8>& out, const std::string& name, bool wantIntro,
                         uint32_t staticLimit) {
  out = LoadSound(name, wantIntro, staticLimit).get_smart_ptr();
}

smart_ptr<Common::CInitializeStep> MakeDSound8InitializeStep(HWND window, uint32_t flags) {
  // Nothing is started here: window and flags are bound into the callback, and the device is
  // initialized when the step runs it.
  CDSound8& device = CDSound8::GetInstance();
  auto initialize = VTL::make_member_result_callback(&device, &CDSound8::Initialize, window, flags);
  auto terminate = VTL::make_member_callback(&device, &CDSound8::Terminate);
  auto check = VTL::make_member_result_callback(&device, &CDSound8::IsInitialized);
  return smart_ptr<Common::CInitializeStep>(new Common::CInitializeStep(
      false, Common::StepCallback(initialize), Common::StepTerminateCallback(terminate), Common::StepCallback(check)));
}

}  // namespace vornSDK::Sound
