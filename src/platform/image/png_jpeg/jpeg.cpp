// SPDX-License-Identifier: MIT
// JPEG through libjpeg-turbo, fed by a source manager of our own that pulls the bytes through
// the caller's read callback. Errors come back here by longjmp, so nothing that needs a
// destructor may live in the frames between the setjmp and libjpeg.
#include <cstdio>  // jpeglib.h needs FILE

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "platform/image/formats.h"
#include "platform/image/resample.h"

namespace platform {
namespace {

struct JpegDecode {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_source_mgr sourceManager{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump{};
  ByteSource* source = nullptr;
  std::unique_ptr<Bitmap> bitmap;
  Resampler resampler;
  std::vector<uint8_t> row;  // one decoded row as libjpeg gives it
  std::vector<uint8_t> bgr;  // the same row as blue-green-red, for CMYK pictures

  // Safe also when creating failed half-way: it frees only what was made.
  ~JpegDecode() { jpeg_destroy_decompress(&info); }
};

JpegDecode* Owner(j_common_ptr info) { return static_cast<JpegDecode*>(info->client_data); }

[[noreturn]] void ErrorExit(j_common_ptr info) { std::longjmp(Owner(info)->jump, 1); }

// Warnings that say the data is damaged refuse the picture; the rest are only told.
void EmitMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
      ErrorExit(info);
    default:
      return;
  }
}

void OutputMessage(j_common_ptr) {}

// Each scan of a progressive picture goes over all its pixels again: their count times the
// scans is the work the picture costs, refused beyond its bounds as the next scan begins.
// No string may be alive when the error exit jumps, so the verdict is had in a frame of its own.
bool ScansRefused(j_decompress_ptr decompress) {
  std::string problem =
      ScansProblem(Owner(reinterpret_cast<j_common_ptr>(decompress))->source->Bounds(),
                   uint64_t(decompress->input_scan_number), decompress->image_width,
                   decompress->image_height);
  if (problem.empty()) return false;
  SetDecodeRefusal(std::move(problem));
  return true;
}

void Progress(j_common_ptr info) {
  if (ScansRefused(reinterpret_cast<j_decompress_ptr>(info))) ErrorExit(info);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// The end of the data before the end of the picture is an error: a truncated file gives no
// picture rather than one finished in grey.
boolean FillInputBuffer(j_decompress_ptr info) {
  ByteSource& source = *Owner(reinterpret_cast<j_common_ptr>(info))->source;
  const ByteSource::Span span = source.Available();
  if (span.size == 0) ERREXIT(info, JERR_INPUT_EOF);
  source.Consume(span.size);
  info->src->next_input_byte = span.data;
  info->src->bytes_in_buffer = span.size;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* manager = info->src;
  auto left = static_cast<size_t>(count);
  while (left > manager->bytes_in_buffer) {
    left -= manager->bytes_in_buffer;
    manager->bytes_in_buffer = 0;
    FillInputBuffer(info);
  }
  manager->next_input_byte += left;
  manager->bytes_in_buffer -= left;
}

// The smallest libjpeg scale (M/8) that still gives at least the wanted size, so that a big
// picture is shrunk mostly by the decoder and only the last step is averaged here.
int ScaleEighths(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t width, uint32_t height) {
  for (int m = 1; m < 8; ++m) {
    const uint64_t w = (uint64_t{sourceWidth} * m + 7) / 8;
    const uint64_t h = (uint64_t{sourceHeight} * m + 7) / 8;
    if (w >= width && h >= height) return m;
  }
  return 8;
}

void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, uint32_t width, bool inverted) {
  for (uint32_t x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    // Adobe's files store the inks inverted; either way a channel is its ink's and black's
    // absence multiplied.
    const uint32_t k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const uint32_t ink = inverted ? cmyk[c] : 255u - cmyk[c];
      bgr[2 - c] = static_cast<uint8_t>((ink * k + 127) / 255);
    }
  }
}

bool Decode(JpegDecode* d, uint32_t width, uint32_t height) {
  if (setjmp(d->jump)) return false;

  jpeg_create_decompress(&d->info);
  d->info.mem->max_memory_to_use = kJpegMemoryLimit;
  d->progress.progress_monitor = Progress;
  d->info.progress = &d->progress;

  d->sourceManager.init_source = InitSource;
  d->sourceManager.fill_input_buffer = FillInputBuffer;
  d->sourceManager.skip_input_data = SkipInputData;
  d->sourceManager.resync_to_restart = jpeg_resync_to_restart;
  d->sourceManager.term_source = TermSource;
  d->info.src = &d->sourceManager;

  jpeg_read_header(&d->info, TRUE);
  if (std::string problem =
          PixelsProblem(d->source->Bounds(), d->info.image_width, d->info.image_height);
      !problem.empty()) {
    SetDecodeRefusal(std::move(problem));
    return false;
  }
  const bool cmyk = d->info.jpeg_color_space == JCS_CMYK || d->info.jpeg_color_space == JCS_YCCK;
  d->info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  d->info.scale_num =
      ScaleEighths(d->info.image_width, d->info.image_height, width, height);
  d->info.scale_denom = 8;
  jpeg_start_decompress(&d->info);

  const uint32_t inWidth = d->info.output_width;
  const uint32_t inHeight = d->info.output_height;
  d->row.resize(size_t{inWidth} * d->info.output_components);
  if (cmyk) d->bgr.resize(size_t{inWidth} * 3);
  if (!d->resampler.Start(inWidth, inHeight, d->bitmap.get())) return false;

  JSAMPROW rows[1] = {d->row.data()};
  while (d->info.output_scanline < inHeight) {
    if (jpeg_read_scanlines(&d->info, rows, 1) != 1) return false;
    if (cmyk) {
      CmykToBgr(d->row.data(), d->bgr.data(), inWidth, d->info.saw_Adobe_marker != 0);
      d->resampler.AddRow(d->bgr.data());
    } else {
      d->resampler.AddRow(d->row.data());
    }
  }
  jpeg_finish_decompress(&d->info);
  return d->resampler.Done();
}

}  // namespace

bool LooksLikeJpeg(ByteSource::Span signature) {
  return signature.size >= 3 && signature.data[0] == 0xFF && signature.data[1] == 0xD8 &&
         signature.data[2] == 0xFF;
}

std::unique_ptr<Bitmap> DecodeJpeg(ByteSource& source, uint32_t width, uint32_t height) {
  auto d = std::make_unique<JpegDecode>();
  d->source = &source;
  d->bitmap = MakeBitmap(width, height);
  if (d->bitmap == nullptr) return nullptr;
  d->info.client_data = d.get();  // kept by jpeg_create_decompress, read by the error exit
  d->info.err = jpeg_std_error(&d->errors);
  d->errors.error_exit = ErrorExit;
  d->errors.emit_message = EmitMessage;
  d->errors.output_message = OutputMessage;
  if (!Decode(d.get(), width, height)) return nullptr;
  return std::move(d->bitmap);
}

}  // namespace platform
