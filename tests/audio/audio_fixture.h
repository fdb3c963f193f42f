// SPDX-License-Identifier: MIT
#pragma once
// What the audio tests share: WAV images and packages built in the test, and a fixture with a
// headless wave device on a virtual clock and a fresh AudioOut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_out.h"
#include "audio/sound.h"
#include "audio/tune.h"
#include "package/package.h"
#include "platform/installed_roles.h"
#include "platform/virtual_time/virtual_clock.h"
#include "platform/virtual_time/virtual_wave_out.h"
#include "support/bytes.h"
#include "support/temp_folder.h"

namespace audio_test {

using Bytes = std::vector<uint8_t>;

using korvane_test::PutBytes;
using korvane_test::PutId;
using korvane_test::PutU16;
using korvane_test::PutU32;

inline Bytes Chunk(const char* id, const Bytes& body) {
  Bytes out;
  PutId(out, id);
  PutU32(out, static_cast<uint32_t>(body.size()));
  PutBytes(out, body.data(), body.size());
  return out;
}

// A chunk whose size field says declaredSize whatever its body holds.
inline Bytes ChunkClaiming(const char* id, uint32_t declaredSize, const Bytes& body) {
  Bytes out;
  PutId(out, id);
  PutU32(out, declaredSize);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

struct WavShape {
  uint32_t fmtSize = 16;  // 16, 18 or more (cbSize and extra bytes)
  uint16_t cbSize = 0;
  uint32_t samplesPerSec = 11025;
  uint16_t bitsPerSample = 16;
};

// A RIFF/WAVE image: the "fmt " chunk, then the given chunks as they are.
inline Bytes Wav(const std::vector<Bytes>& chunks, WavShape shape = {}) {
  Bytes fmt;
  const uint16_t blockAlign = static_cast<uint16_t>(shape.bitsPerSample / 8);
  PutU16(fmt, 1);
  PutU16(fmt, 1);
  PutU32(fmt, shape.samplesPerSec);
  PutU32(fmt, shape.samplesPerSec * blockAlign);
  PutU16(fmt, blockAlign);
  PutU16(fmt, shape.bitsPerSample);
  if (shape.fmtSize > 16) PutU16(fmt, shape.cbSize);
  fmt.resize(shape.fmtSize, 0);
  Bytes body;
  PutId(body, "WAVE");
  const Bytes fmtChunk = Chunk("fmt ", fmt);
  body.insert(body.end(), fmtChunk.begin(), fmtChunk.end());
  for (const Bytes& chunk : chunks) body.insert(body.end(), chunk.begin(), chunk.end());
  return Chunk("RIFF", body);
}

// Samples of a sine tone, 16-bit little-endian.
inline Bytes Tone(uint32_t samples, double hertz, double amplitude = 8000) {
  Bytes out;
  for (uint32_t i = 0; i < samples; ++i) {
    const double v = amplitude * std::sin(2 * 3.14159265358979 * hertz * i / 11025.0);
    PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
  }
  return out;
}

// A distinct, recognisable pattern of count bytes.
inline Bytes Pattern(uint32_t count, uint8_t seed = 1) {
  Bytes out(count);
  for (uint32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(seed + i * 7);
  return out;
}

inline Bytes ClipWav(const Bytes& samples) { return Wav({Chunk("data", samples)}); }

using Entry = std::pair<std::string, Bytes>;

// The package format: version, header text, a 10-byte field, the directory, then the records
// (short form below 65535 bytes, long form above).
inline Bytes EncodePackage(const std::vector<Entry>& entries) {
  Bytes out;
  PutU32(out, 1);
  const std::string text = "audio test";
  PutU32(out, static_cast<uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), 10, 'x');
  PutU32(out, static_cast<uint32_t>(entries.size()));
  uint32_t directory = static_cast<uint32_t>(out.size());
  for (const auto& [name, bytes] : entries) directory += 4 + static_cast<uint32_t>(name.size()) + 4;
  uint32_t record = directory;
  for (const auto& [name, bytes] : entries) {
    PutU32(out, static_cast<uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    PutU32(out, record);
    record += static_cast<uint32_t>(bytes.size()) + (bytes.size() < 0xFFFF ? 4 : 8);
  }
  for (const auto& [name, bytes] : entries) {
    PutU16(out, EntryRecordTag);
    if (bytes.size() < 0xFFFF) {
      PutU16(out, static_cast<uint32_t>(bytes.size()));
    } else {
      PutU16(out, 0xFFFF);
      PutU32(out, static_cast<uint32_t>(bytes.size()));
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

inline std::string TempPath(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "audio";
  for (char& c : test) {
    if (c == '/') c = '_';
  }
  // A folder of this run's own keeps copies of the suite run side by side (other build
  // folders) apart; it goes when the run ends.
  static const korvane_test::TempFolder run;
  const auto dir = std::filesystem::path(run.Path()) / test;
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

struct MessageBoxCall {
  std::string caption;
  std::string text;
};

inline std::vector<MessageBoxCall> messageBoxCalls;

inline void CaptureMessageBox(const std::string& caption, const std::string& text) {
  messageBoxCalls.push_back({caption, text});
}

// A fresh AudioOut, a headless device on a virtual clock, a package of the test's own clips.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : device(clock), installed(device) {
    audio::audioOut = audio::AudioOut{};
    audio::messageBox = &CaptureMessageBox;
    messageBoxCalls.clear();
  }

  ~AudioTest() override {
    // Sounds and tunes made by the test are gone by now; what remains is what they left.
    audio::audioOut.referenceSound.reset();
    audio::audioOut = audio::AudioOut{};
    if (packageOpen) {
      ClosePackage(&package);
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::path(packagePath).parent_path(), ignored);
    }
    audio::messageBox = &audio::WindowMessageBox;
  }

  void OpenTestPackage(const std::vector<Entry>& entries) {
    const std::string path = TempPath("Data.pkg");
    packagePath = path;
    const Bytes bytes = EncodePackage(entries);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    OpenPackageAt(&package, path);
    packageOpen = true;
    ASSERT_EQ(package.entryCount, static_cast<int32_t>(entries.size()));
  }

  // Runs the clock in frame-timer ticks of 45 ms, servicing the audio on each.
  void Tick(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) {
      clock.Advance(45);
      audio::ServiceAudio();
    }
  }

  platform::virtual_time::VirtualClock clock;
  platform::virtual_time::VirtualWaveOut device;
  platform::InstalledRole<platform::WaveOut> installed;
  Package package{};
  bool packageOpen = false;
  std::string packagePath;
};

// 110 samples of a tone: 220 bytes at 22050 bytes a second, 40 copies to a beat.
inline Bytes ShortClip(uint8_t seed = 1) { return ClipWav(Pattern(220, seed)); }

}  // namespace audio_test
