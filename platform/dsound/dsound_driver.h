// Drivers that pull mixed frames out of a mixer: SDL2 audio output, or the
// manual clock of the test controls.
#pragma once

#include <platform/dsound_testing.h>

#include "dsound_mixer.h"

#include <memory>

namespace platform::dsound {

class Driver {
 public:
  virtual ~Driver() = default;
  // Called once the mixer exists; starts pulling frames.
  virtual void Start(const std::shared_ptr<Mixer>& mixer) = 0;
};

// The output rate the driver was opened with, and the driver. An SDL driver
// without a sound output that opens plays to SDL's silent dummy output (said
// once as a notice); null (the reason on stderr) when not even that opens.
struct OpenedDriver {
  std::unique_ptr<Driver> driver;
  DWORD rate = 0;
};
OpenedDriver OpenDriver(SoundDriver kind);

// The faults new devices show (a copy).
SoundFaults CurrentSoundFaults();

// The mixer SoundOutputRate reports.
void RegisterNewestMixer(const std::shared_ptr<Mixer>& mixer);

}  // namespace platform::dsound
