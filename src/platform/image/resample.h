// SPDX-License-Identifier: MIT
#pragma once
// Brings a decoded picture to the size the caller asked for while its rows stream in: the
// area average of the covered source pixels where it shrinks, bilinear between the nearest
// pixel centres where it enlarges, an exact copy where the sizes agree. It holds only a few
// rows, never the whole source picture.
#include <cstdint>
#include <vector>

#include "platform/image/bitmap.h"

namespace platform {

class Resampler {
 public:
  // False when sizes are 0 or the memory cannot be had. target is already of the wanted size.
  [[nodiscard]] bool Start(uint32_t sourceWidth, uint32_t sourceHeight, Bitmap* target);
  // Source rows, top to bottom, sourceWidth blue-green-red pixels each.
  void AddRow(const uint8_t* bgr);
  // Every target row has been written.
  bool Done() const { return nextOut_ == outHeight_; }

 private:
  // The source pixels one target pixel (or row) is made of: count consecutive ones from first.
  struct Taps {
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t weightIndex = 0;
  };
  static void PlanAxis(uint32_t source, uint32_t target, std::vector<Taps>* taps,
                       std::vector<float>* weights);
  // One row resampled across, from bytes or from sums of rows.
  template <typename Sample>
  void Across(const Sample* bgr, float* across) const;
  void Emit(uint32_t y, const float* row);

  Bitmap* target_ = nullptr;
  uint32_t inWidth_ = 0, inHeight_ = 0, outWidth_ = 0, outHeight_ = 0;
  std::vector<Taps> columns_, rows_;
  std::vector<float> columnWeights_, rowWeights_;
  std::vector<float> across_;   // the latest source row (or finished sum), resampled across
  std::vector<float> pending_;  // target rows being summed, a ring of ringSize_ rows
  uint32_t ringSize_ = 0;
  bool downFirst_ = false;      // rows are summed at the source width, then resampled across
  uint32_t pendingWidth_ = 0;   // the width of a pending row: the source's or the target's
  uint32_t nextIn_ = 0;
  uint32_t nextOut_ = 0;
};

}  // namespace platform
