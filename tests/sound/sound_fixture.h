// The sound device on the manual clock, a temporary folder as the current
// directory, and fixtures: PCM patterns, WAV and Ogg files.
#pragma once

#include <dsound.h>
#include <gtest/gtest.h>
#include <platform/dsound_testing.h>
#include <windows.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "dx/dx8_sound/vornDSound8.h"
#include "formats/byte_buffer.h"
#include "formats/ogg_vorbis_writer.h"
#include "formats/wav_writer.h"
#include "support/temp_dir.h"

namespace sound_test {

using vornSDK::Sound::CDSound8;
using vornSDK::Sound::CSound8;
using vornSDK::VTL::synchronized_ptr;

// A handle made from a plain number: it is not null, but no window stands behind it, so it may be
// passed on but not used as a window.
inline HWND FakeWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5678)); }

// A sine of `frames` frames at `hz`, amplitude `amplitude` (of 32768).
inline std::vector<int16_t> Sine(int frames, double hz, double rate, double amplitude, int channels = 1) {
  std::vector<int16_t> out;
  for (int i = 0; i < frames; ++i) {
    // The amplitude must stay below 32768, or the peak no longer fits into 16 bits. The first
    // sample is always 0, as the phase starts at zero.
    const auto s = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
    // The same sample goes to each channel, interleaved, so the result holds frames times channels
    // values.
    for (int c = 0; c < channels; ++c) out.push_back(s);
  }
  return out;
}

// Brings the device up for every test and takes it down afterwards. The saved folder, the driver
// and the device are shared by the whole process, so TearDown has to put them back.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // Tests and the loader can then use bare file names such as "song.wav", which resolve inside
    // the temporary folder.
    std::filesystem::current_path(dir_.Path());
    platform::SetSoundFaults({});
    platform::SetSoundDriver(platform::SoundDriver::Manual);
    ASSERT_TRUE(Device().Initialize(FakeWindow(), DSBCAPS_GLOBALFOCUS));
  }
  void TearDown() override {
    Device().Terminate();
    platform::SetSoundDriver(platform::SoundDriver::Sdl);
    // Restored before dir_ is destroyed with the fixture, so the temporary folder is no longer the
    // current directory by then.
    std::filesystem::current_path(previous_);
  }

  static CDSound8& Device() { return CDSound8::GetInstance(); }

  void Write(const std::string& name, const vorn_tools::Bytes& bytes) {
    // Built from a range and not from a C string, so zero bytes in the file are kept.
    dir_.WriteFile(name, std::string(bytes.begin(), bytes.end()));
  }
  void WriteWave(const std::string& name, uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    Write(name, vorn_tools::MakePcmWave(channels, rate, 16, vorn_tools::Pcm16Bytes(samples)));
  }
  // Vorbis is lossy, so the samples read back are only close to those given here.
  void WriteOgg(const std::string& name, uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    Write(name, vorn_tools::EncodeOggVorbis(channels, rate, samples));
  }

  // Left and right channels of mixed output as 16-bit sample values.
  static std::vector<int> Left(const std::vector<float>& out) {
    std::vector<int> v;
    // Takes every second value, so the interleaved frames L0 R0 L1 R1 give L0 L1. Scaling by 32768
    // and rounding turns the floats back into the exact integers a test wrote.
    for (size_t i = 0; i < out.size(); i += 2) v.push_back(static_cast<int>(std::lround(out[i] * 32768.0)));
    return v;
  }

  vorn_test::TempDir dir_;
  std::filesystem::path previous_;
};

}  // namespace sound_test
