#include "assets/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "assets/Image.h"

namespace Qx::Codec {
namespace {

struct JpegErrors {
    jpeg_error_mgr mManager;
    std::jmp_buf mAbandon;
    // The compressed data ended in a marker. The library then goes on making
    // rows out of nothing, so a few hundred forged bytes would have it decode
    // a whole picture of the largest size: reading stops there instead.
    bool mDataEnded = false;
};

void AbandonDecode(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->mAbandon, 1);
}

void IgnoreMessage(j_common_ptr) {}

// Warnings are not logged; the one that says the data ended is kept.
void NoteWarning(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level < 0 && errors->mManager.msg_code == JWRN_HIT_MARKER) errors->mDataEnded = true;
}

void DoNothing(j_decompress_ptr) {}

// The whole file is already in the buffer: there is never more to come.
boolean NoMoreInput(j_decompress_ptr) {
    return FALSE;
}

void SkipInput(j_decompress_ptr info, long count) {
    jpeg_source_mgr& source = *info->src;
    if (count <= 0) return;
    size_t skipped =
        size_t(count) < source.bytes_in_buffer ? size_t(count) : source.bytes_in_buffer;
    source.next_input_byte += skipped;
    source.bytes_in_buffer -= skipped;
}

void SetMemorySource(jpeg_decompress_struct& info, jpeg_source_mgr& source, const byte* data,
                     uint size) {
    source.next_input_byte = data;
    source.bytes_in_buffer = size;
    source.init_source = &DoNothing;
    source.fill_input_buffer = &NoMoreInput;
    source.skip_input_data = &SkipInput;
    source.resync_to_restart = &jpeg_resync_to_restart;
    source.term_source = &DoNothing;
    info.src = &source;
}

uint FormatOfComponents(int components) {
    switch (components) {
        case 1: return uint(Image::Format::Alpha);
        case 2: return uint(Image::Format::Luminance);
        case 3: return uint(Image::Format::RGB);
        default: return 0;
    }
}

// Reads the remaining scanlines from the top of the picture into the rows
// from the last upwards. Rows a truncated file never delivers, or that come
// after its data ended in a marker, stay black (the buffer starts zeroed).
void ReadScanlines(jpeg_decompress_struct& info, const JpegErrors& errors, CodecOutput& output,
                   uint stride) {
    byte* pixels = output.mPixels.GetBuffer();
    uint height = output.mHeight;
    while (info.output_scanline < info.output_height && !errors.mDataEnded) {
        JSAMPROW row = pixels + size_t(height - 1 - info.output_scanline) * stride;
        if (jpeg_read_scanlines(&info, &row, 1) == 0) break;
    }
}

// The first row is read into a buffer of its own before the picture's buffer
// is sized: a file that declares a huge picture but delivers no row at all is
// refused without allocating and filling what its header alone asked for.
bool ReadFirstRow(jpeg_decompress_struct& info, Memory& firstRow, uint stride) {
    JSAMPROW row = firstRow.Resize(stride);
    return row && jpeg_read_scanlines(&info, &row, 1) == 1;
}

// The library's own working memory. A progressive picture keeps all its
// coefficients, two bytes a sample, from the start of decompression: without
// a bound a few hundred forged bytes could reserve gigabytes. A picture that
// needs more is refused (the library has no backing store to fall back on);
// 256 MB holds a progressive picture of over 40 million RGB samples.
constexpr long kMaxLibraryMemory = 256l << 20;

// What a file may make the decoder produce, in samples (width x height x
// components): the picture must be paid for by the file's size. Real
// photographs, progressive ones included, take well over a bit per pixel,
// a few samples per byte at most, and even flat pictures stay far below
// kSamplesPerByte. A forged header on a few hundred bytes could otherwise
// declare a picture whose coefficient buffer and pixels (both zeroed in full)
// take seconds and hundreds of megabytes. Any picture up to kFreeSamples
// (1024 x 1024 RGB) decodes whatever the file's size; beyond, a file of
// under a few kilobytes is refused.
constexpr unsigned long long kFreeSamples = 1024ull * 1024 * 3;
constexpr unsigned long long kSamplesPerByte = 512;

bool IsPaidFor(const jpeg_decompress_struct& info, uint fileSize) {
    unsigned long long samples = static_cast<unsigned long long>(info.image_width) * info.image_height *
                                 static_cast<unsigned long long>(info.num_components);
    return samples <= kFreeSamples || samples <= kSamplesPerByte * fileSize;
}

// A library error jumps back here; this frame holds nothing that needs
// destroying, the caller owns everything.
bool ReadImage(jpeg_decompress_struct& info, JpegErrors& errors, jpeg_source_mgr& source,
               const byte* data, uint size, Memory& firstRow, CodecOutput& output) {
    if (setjmp(errors.mAbandon)) return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxLibraryMemory;
    SetMemorySource(info, source, data, size);
    jpeg_read_header(&info, TRUE);
    // The header's size is checked before the library sizes its own buffers.
    if (!CodecOutput::IsWithinBound(info.image_width, info.image_height, info.num_components))
        return false;
    if (!IsPaidFor(info, size)) return false;
    // The whole file is in memory, so a start that waits for more input means
    // the file ended before its first row could be produced.
    if (!jpeg_start_decompress(&info)) return false;
    uint components = uint(info.output_components);
    uint stride = info.output_width * components;
    if (!ReadFirstRow(info, firstRow, stride)) return false;
    uint format = FormatOfComponents(info.output_components);
    if (!output.Allocate(info.output_width, info.output_height, components, format)) return false;
    byte* lastRow = output.mPixels.GetBuffer() + size_t(info.output_height - 1) * stride;
    std::memcpy(lastRow, firstRow.GetBuffer(), stride);
    ReadScanlines(info, errors, output, stride);
    return true;
}

}  // namespace

bool DecodeJpeg(const byte* data, uint size, const String&, CodecOutput& output) {
    static const byte kJfifStart[4] = {0xFF, 0xD8, 0xFF, 0xE0};
    if (size < 4 || std::memcmp(data, kJfifStart, 4) != 0) return false;
    // Zeroed so that destroying is safe however early an error struck.
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.mManager);
    errors.mManager.error_exit = &AbandonDecode;
    errors.mManager.output_message = &IgnoreMessage;
    errors.mManager.emit_message = &NoteWarning;
    jpeg_source_mgr source{};
    Memory firstRow;
    bool decoded = ReadImage(info, errors, source, data, size, firstRow, output);
    jpeg_destroy_decompress(&info);
    if (!decoded) output.Clear();
    return decoded;
}

}  // namespace Qx::Codec
