// SPDX-License-Identifier: MIT
// The RIFF/WAVE reader. Every read is bounded by the entry or the resource: bytes past the end
// count as 0, and a chunk that claims to run past the end ends the walk.
#include <algorithm>
#include <cstring>

#include "audio/sound.h"
#include "platform/program.h"

namespace audio {
namespace {

// Opens a clip from a package entry or, when the name is null, from the embedded resource, and
// hands out its sample bytes. Both openers read the format fields at fixed offsets, walk the
// chunks until a data chunk with a size turns up, and leave the position at its first byte.
// ReadWaveData continues from there, so OpenWave has to succeed first. A non-zero wave->entry
// steers the later calls to the package, zero to the resource.
constexpr uint32_t kHeaderBytes = 36;  // RIFF header, "fmt " chunk header, six format fields
constexpr uint32_t kFormatFields = 16;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The high half is widened to uint32_t before the shift, since as a promoted int a value of 0x8000
// or more would reach the sign bit. Bytes 16, 0, 1, 0 give 65552.
uint32_t U32(const uint8_t* p) { return U16(p) | (static_cast<uint32_t>(U16(p + 2)) << 16); }

// The six format fields from bytes 20..35 of the image.
void ReadFormatFields(const uint8_t* header, platform::WaveFormat* format) {
  const uint8_t* f = header + 20;
  format->formatTag = U16(f);
  format->channels = U16(f + 2);
  format->samplesPerSec = U32(f + 4);
  format->avgBytesPerSec = U32(f + 8);
  format->blockAlign = U16(f + 12);
  format->bitsPerSample = U16(f + 14);
}

bool IsDataId(const uint8_t* id) { return std::memcmp(id, "data", 4) == 0; }

uint32_t Remaining(const Package* package, uint32_t entry) {
  const uint32_t length = package->entryLength[entry];
  const uint32_t position = package->entryPosition[entry];
  return position < length ? length - position : 0;
}

uint32_t OpenPackageWave(WaveFile* wave, Package* package, const char* name) {
  const uint32_t entry = FindEntry(package, name);
  if (entry == 0) return 0;
  wave->package = package;
  wave->entry = entry;
  // A seek that fails shows in the reads after it, which then come up short.
  static_cast<void>(SeekEntry(package, entry, 0, 0));
  uint8_t header[kHeaderBytes] = {};
  ReadEntry(package, header, 1, kHeaderBytes, entry);
  const uint32_t formatSize = U32(header + 16);
  ReadFormatFields(header, &wave->waveFormat);
  wave->waveFormat.cbSize = 0;
  if (formatSize > kFormatFields) {
    uint8_t cbSize[2] = {};
    ReadEntry(package, cbSize, 1, 2, entry);
    wave->waveFormat.cbSize = U16(cbSize);
    static_cast<void>(SeekEntry(package, entry, static_cast<int32_t>(formatSize - 18), 1));
  }
  wave->dataSize = 0;
  for (;;) {
    uint8_t chunk[8] = {};
    if (ReadEntry(package, chunk, 1, 8, entry) < 8) break;
    const uint32_t size = U32(chunk + 4);
    if (IsDataId(chunk)) {
      wave->dataSize = size;
      if (size != 0) break;
      continue;
    }
    // A size past the end (or one that would wrap the seek backwards) ends the walk.
    if (size >= Remaining(package, entry)) break;
    static_cast<void>(SeekEntry(package, entry, static_cast<int32_t>(size), 1));
    if (EntryAtEnd(package, entry)) break;
  }
  return 1;
}

uint32_t OpenResourceWave(WaveFile* wave) {
  const platform::Resource resource = platform::FindWaveResource(kEmbeddedClipId);
  if (resource.bytes == nullptr || resource.size == 0) return 0;
  wave->module = resource.bytes;
  wave->resourceEnd = resource.bytes + resource.size;
  const size_t size = resource.size;
  uint8_t header[kHeaderBytes + 2] = {};
  std::memcpy(header, resource.bytes, std::min<size_t>(size, sizeof header));
  const uint32_t formatSize = U32(header + 16);
  ReadFormatFields(header, &wave->waveFormat);
  size_t cursor = kHeaderBytes;
  wave->waveFormat.cbSize = 0;
  if (formatSize > kFormatFields) {
    wave->waveFormat.cbSize = U16(header + kHeaderBytes);
    cursor = 20 + static_cast<size_t>(formatSize);
  }
  wave->dataSize = 0;
  while (cursor < size) {
    uint8_t chunk[8] = {};
    std::memcpy(chunk, resource.bytes + cursor, std::min<size_t>(size - cursor, 8));
    const uint32_t chunkSize = U32(chunk + 4);
    cursor += 8;
    if (IsDataId(chunk)) {
      wave->dataSize = chunkSize;
      if (chunkSize != 0) break;
      continue;
    }
    cursor += chunkSize;
  }
  // The steps over headers and chunk sizes can carry cursor past the end; clamping it keeps
  // resourceEnd - wave->cursor from going negative in ReadWaveData and WaveDataAvailable.
  wave->cursor = resource.bytes + std::min(cursor, size);
  return 1;
}

}  // namespace

uint32_t OpenWave(WaveFile* wave, Package* package, const char* name) {
  if (name == nullptr) return OpenResourceWave(wave);
  if (package == nullptr) return 0;
  return OpenPackageWave(wave, package, name);
}

uint32_t ReadWaveData(WaveFile* wave, uint8_t* destination, uint32_t count) {
  if (wave->entry != 0) {
    if (wave->package == nullptr) return 0;
    return ReadEntry(wave->package, destination, 1, count, wave->entry);
  }
  if (destination == nullptr || wave->cursor == nullptr) return 0;
  const size_t left = static_cast<size_t>(wave->resourceEnd - wave->cursor);
  // A data chunk may claim more than the resource holds: with count and dataSize 1000 and 600
  // bytes left, 600 are copied.
  const uint32_t n = static_cast<uint32_t>(std::min<size_t>({count, wave->dataSize, left}));
  std::memcpy(destination, wave->cursor, n);
  return n;
}

// The bytes a clip can still supply: what LoadSound may allocate for it at most.
uint32_t WaveDataAvailable(const WaveFile* wave) {
  if (wave->entry != 0) return wave->package ? Remaining(wave->package, wave->entry) : 0;
  if (wave->cursor == nullptr) return 0;
  return static_cast<uint32_t>(wave->resourceEnd - wave->cursor);
}

}  // namespace audio
