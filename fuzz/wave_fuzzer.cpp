// SPDX-License-Identifier: MIT
// The WAV reader on one package entry: LoadSound through a package that holds the input as its
// only entry, on a headless wave device, then the clip played as an effect for a moment. The
// format comes from bytes 20..35 of the entry (0 where it is shorter), and no clip is larger
// than the entry.
#include "audio/audio_out.h"
#include "audio/sound.h"
#include "fuzz_support.h"
#include "package/package.h"
#include "platform/virtual_time/virtual_wave_out.h"
#include "platform/virtual_time/virtual_clock.h"

namespace {

void IgnoreMessageBox(const std::string&, const std::string&) {}

void CheckFormat(const platform::WaveFormat& f, const uint8_t* data, size_t size) {
  FUZZ_CHECK(f.formatTag == fuzz::U16At(data, size, 20));
  FUZZ_CHECK(f.channels == fuzz::U16At(data, size, 22));
  FUZZ_CHECK(f.samplesPerSec == fuzz::U32At(data, size, 24));
  FUZZ_CHECK(f.avgBytesPerSec == fuzz::U32At(data, size, 28));
  FUZZ_CHECK(f.blockAlign == fuzz::U16At(data, size, 32));
  FUZZ_CHECK(f.bitsPerSample == fuzz::U16At(data, size, 34));
  const uint32_t formatSize = fuzz::U32At(data, size, 16);
  FUZZ_CHECK(f.cbSize == (formatSize > 16 ? fuzz::U16At(data, size, 36) : 0u));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  audio::audioOut = audio::AudioOut{};
  audio::messageBox = &IgnoreMessageBox;
  platform::virtual_time::VirtualClock clock;
  platform::virtual_time::VirtualWaveOut device(clock);
  platform::SetWaveOut(&device);

  Package package;
  OpenPackageAt(&package, fuzz::WriteOneEntryPackage("Probe.wav", data, size));
  FUZZ_CHECK(package.entryCount == 1);
  {
    audio::Sound sound;
    const uint32_t result = audio::LoadSound(&sound, &package, "PROBE.WAV", 1);
    CheckFormat(sound.source.waveFormat, data, size);
    FUZZ_CHECK(sound.source.entry == 1);
    FUZZ_CHECK((result == 0) == (sound.loaded == 1));
    if (result == 0) {
      FUZZ_CHECK(sound.clipBytes == sound.source.dataSize);
      FUZZ_CHECK(sound.clipBytes <= size);
      static_cast<void>(audio::PlaySample(&sound, 0, nullptr));  // any answer: the service copes
      for (int tick = 0; tick < 4; ++tick) {
        clock.Advance(45);
        audio::ServiceAudio();
      }
    }
  }
  FUZZ_CHECK(audio::audioOut.soundList == nullptr);
  FUZZ_CHECK(audio::audioOut.referenceSound == nullptr);
  ClosePackage(&package);
  platform::SetWaveOut(nullptr);
  return 0;
}
