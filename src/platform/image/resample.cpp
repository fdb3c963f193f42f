// SPDX-License-Identifier: MIT
#include "platform/image/resample.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace platform {

void Resampler::PlanAxis(uint32_t source, uint32_t target, std::vector<Taps>* taps,
                         std::vector<float>* weights) {
  taps->resize(target);
  weights->clear();
  for (uint32_t i = 0; i < target; ++i) {
    Taps& tap = (*taps)[i];
    tap.weightIndex = static_cast<uint32_t>(weights->size());
    if (source == target) {
      tap.first = i;
      tap.count = 1;
      weights->push_back(1.0f);
    } else if (target < source) {
      // Measured in units of 1/target source pixels, target pixel i spans
      // [i * source, (i + 1) * source) and source pixel s spans [s * target, (s + 1) * target).
      const uint64_t begin = uint64_t{i} * source;
      const uint64_t end = begin + source;
      tap.first = static_cast<uint32_t>(begin / target);
      const uint32_t last = static_cast<uint32_t>((end - 1) / target);
      tap.count = last - tap.first + 1;
      for (uint32_t s = tap.first; s <= last; ++s) {
        const uint64_t lo = std::max<uint64_t>(begin, uint64_t{s} * target);
        const uint64_t hi = std::min<uint64_t>(end, uint64_t{s + 1} * target);
        weights->push_back(static_cast<float>(static_cast<double>(hi - lo) / source));
      }
    } else {
      // Pixel centres line up: target centre i lies at source position (i + 0.5) * s / t - 0.5.
      double at = (i + 0.5) * source / target - 0.5;
      at = std::clamp(at, 0.0, static_cast<double>(source - 1));
      tap.first = static_cast<uint32_t>(at);
      const double t = at - tap.first;
      if (tap.first + 1 < source && t > 0.0) {
        tap.count = 2;
        weights->push_back(static_cast<float>(1.0 - t));
        weights->push_back(static_cast<float>(t));
      } else {
        tap.count = 1;
        weights->push_back(1.0f);
      }
    }
  }
}

bool Resampler::Start(uint32_t sourceWidth, uint32_t sourceHeight, Bitmap* target) {
  if (sourceWidth == 0 || sourceHeight == 0 || target == nullptr || target->width <= 0 ||
      target->height <= 0) {
    return false;
  }
  target_ = target;
  inWidth_ = sourceWidth;
  inHeight_ = sourceHeight;
  outWidth_ = static_cast<uint32_t>(target->width);
  outHeight_ = static_cast<uint32_t>(target->height);
  nextIn_ = 0;
  nextOut_ = 0;
  if (inWidth_ == outWidth_ && inHeight_ == outHeight_) return true;  // rows are copied
  try {
    PlanAxis(inWidth_, outWidth_, &columns_, &columnWeights_);
    PlanAxis(inHeight_, outHeight_, &rows_, &rowWeights_);
    // The most target rows that can be open at once: those whose taps reach past one source
    // row and started at or before it.
    uint32_t most = 1;
    for (uint32_t y = 0, open = 0; y < outHeight_; ++y) {
      while (open < y && rows_[open].first + rows_[open].count <= rows_[y].first) ++open;
      most = std::max(most, y - open + 1);
    }
    ringSize_ = most;
    // Where the width grows and the height shrinks, every source row resampled across first
    // would cost a whole target row: a picture 9 pixels wide and 40000 tall asked at 480 x 2
    // took 20 million sums a row's worth. Summing the source rows down first, at their own
    // width, bounds the work by the source's pixels plus the target's.
    downFirst_ = outWidth_ > inWidth_ && outHeight_ < inHeight_;
    pendingWidth_ = downFirst_ ? inWidth_ : outWidth_;
    across_.assign(size_t{outWidth_} * 3, 0.0f);
    pending_.assign(size_t{ringSize_} * pendingWidth_ * 3, 0.0f);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void Resampler::AddRow(const uint8_t* bgr) {
  if (nextIn_ >= inHeight_) return;
  const uint32_t y = nextIn_++;
  // A picture of the asked size comes out as it went in (a weight of 1 on each byte, rounded,
  // is the byte), so its rows are copied without the sums.
  if (inWidth_ == outWidth_ && inHeight_ == outHeight_) {
    std::copy_n(bgr, size_t{outWidth_} * 3, target_->PictureRow(y));
    nextOut_ = y + 1;
    return;
  }
  const float* across = across_.data();
  if (downFirst_) {
    across = nullptr;  // the source row itself is summed
  } else {
    Across(bgr, across_.data());
  }
  const size_t width = size_t{pendingWidth_} * 3;
  // Every open target row that takes this source row gets its share; a row whose last tap
  // this was is finished.
  for (uint32_t out = nextOut_; out < outHeight_ && rows_[out].first <= y; ++out) {
    const Taps& tap = rows_[out];
    if (y >= tap.first + tap.count) continue;
    const float weight = rowWeights_[tap.weightIndex + (y - tap.first)];
    float* sum = pending_.data() + size_t{out % ringSize_} * width;
    if (across != nullptr) {
      for (size_t i = 0; i < width; ++i) sum[i] += weight * across[i];
    } else {
      for (size_t i = 0; i < width; ++i) sum[i] += weight * bgr[i];
    }
  }
  while (nextOut_ < outHeight_ && rows_[nextOut_].first + rows_[nextOut_].count <= y + 1) {
    float* sum = pending_.data() + size_t{nextOut_ % ringSize_} * width;
    if (downFirst_) {
      Across(sum, across_.data());
      Emit(nextOut_, across_.data());
    } else {
      Emit(nextOut_, sum);
    }
    std::fill(sum, sum + width, 0.0f);
    ++nextOut_;
  }
}

template <typename Sample>
void Resampler::Across(const Sample* bgr, float* across) const {
  for (uint32_t x = 0; x < outWidth_; ++x) {
    const Taps& tap = columns_[x];
    float sum[3] = {0.0f, 0.0f, 0.0f};
    const Sample* in = bgr + size_t{tap.first} * 3;
    const float* weight = columnWeights_.data() + tap.weightIndex;
    for (uint32_t k = 0; k < tap.count; ++k, in += 3) {
      sum[0] += weight[k] * in[0];
      sum[1] += weight[k] * in[1];
      sum[2] += weight[k] * in[2];
    }
    std::copy(sum, sum + 3, across + size_t{x} * 3);
  }
}

void Resampler::Emit(uint32_t y, const float* row) {
  uint8_t* out = target_->PictureRow(y);
  for (size_t i = 0; i < size_t{outWidth_} * 3; ++i) {
    out[i] = static_cast<uint8_t>(std::clamp(std::floor(row[i] + 0.5f), 0.0f, 255.0f));
  }
}

}  // namespace platform
