// Decoding speed of 2048 x 2048 pictures through Image::Load against a plain
// decode of the same bytes with libpng and libjpeg in the same run: the
// engine's decoders should cost no more than the library plus a few percent.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "assets/Image.h"

namespace {

// One decoded picture is 2048 * 2048 * 3 = 12,582,912 bytes. Both encoders, the width check and
// the byte counts rely on this side length.
constexpr unsigned kSide = 2048;

// Smooth gradients with a little noise from a fixed generator, so both
// formats compress to realistic sizes and every run sees the same bytes.
const std::vector<unsigned char>& PatternPixels() {
    // Built on the first call and shared afterwards, so the PNG and the JPEG are encoded from
    // identical pixels.
    static const std::vector<unsigned char> pixels = [] {
        std::vector<unsigned char> rgb(std::size_t(kSide) * kSide * 3);
        unsigned state = 2024;
        for (unsigned y = 0; y < kSide; ++y) {
            for (unsigned x = 0; x < kSide; ++x) {
                // Unsigned arithmetic wraps by definition, so the sequence repeats exactly. The
                // noise comes from the high bits, which vary better than the low ones in such a
                // generator, and lies between 0 and 15.
                state = state * 1664525u + 1013904223u;
                unsigned noise = (state >> 24) & 15;
                unsigned char* pixel = &rgb[(std::size_t(y) * kSide + x) * 3];
                // The mask wraps bright values: at x = 2047 with noise 15, 255 + 15 = 270 becomes
                // 14.
                pixel[0] = (unsigned char)((x / 8 + noise) & 0xFF);
                pixel[1] = (unsigned char)((y / 8 + noise) & 0xFF);
                pixel[2] = (unsigned char)(((x ^ y) / 16) & 0xFF);
            }
        }
        return rgb;
    }();
    return pixels;
}

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// With a null flush callback libpng would fall back on its stdio flush, which takes the io pointer
// for a FILE, while here it is a string.
void NoFlush(png_structp) {}

const std::string& PatternPng() {
    static const std::string bytes = [] {
        std::string out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports a fatal error by jumping back here, so a failed encode ends the run
        // instead of yielding a truncated picture.
        if (setjmp(png_jmpbuf(png))) std::abort();
        png_set_write_fn(png, &out, &AppendToString, &NoFlush);
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        const std::vector<unsigned char>& pixels = PatternPixels();
        for (unsigned y = 0; y < kSide; ++y)
            png_write_row(png, const_cast<png_bytep>(&pixels[std::size_t(y) * kSide * 3]));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return out;
    }();
    return bytes;
}

const std::string& PatternJpeg() {
    static const std::string bytes = [] {
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        // The error manager must be in place before jpeg_create_compress, which can already report
        // errors. The standard one exits the process on a fatal error, hence no checks below.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        // Starting from a null buffer, libjpeg allocates and grows the memory itself. Pointer and
        // size are final after jpeg_finish_compress, and the caller releases the buffer with free.
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = kSide;
        info.image_height = kSide;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space, so it is set first; they also reset the quality,
        // so that is set afterwards.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        const std::vector<unsigned char>& pixels = PatternPixels();
        // jpeg_write_scanlines advances next_scanline, which therefore both ends the loop and
        // selects the source row.
        while (info.next_scanline < kSide) {
            JSAMPROW row =
                const_cast<JSAMPROW>(&pixels[std::size_t(info.next_scanline) * kSide * 3]);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::string out(reinterpret_cast<char*>(buffer), size);
        std::free(buffer);
        return out;
    }();
    return bytes;
}

void DecodeThroughImage(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        // A new image each iteration keeps its construction and destruction in the timing, as the
        // baselines time their own new and delete.
        Qx::Image image;
        if (!image.Load(bytes.data(), Qx::uint(bytes.size())) || image.GetWidth() != kSide)
            state.SkipWithError("image did not decode");
        benchmark::DoNotOptimize(image.GetPixels()[0]);
    }
    // Counts decoded bytes, not file bytes, so the rates of both formats compare. The 64-bit cast
    // comes first because a 32-bit product would overflow from 342 iterations on.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 3);
}

void ImageLoadPng(benchmark::State& state) {
    // The argument is evaluated before the timed loop starts, so encoding the picture is not
    // measured.
    DecodeThroughImage(state, PatternPng());
}
void ImageLoadJpeg(benchmark::State& state) {
    DecodeThroughImage(state, PatternJpeg());
}

struct PngCursor {
    const std::string* bytes;
    std::size_t position;
};

void ReadFromCursor(png_structp png, png_bytep out, png_size_t length) {
    PngCursor& cursor = *static_cast<PngCursor*>(png_get_io_ptr(png));
    // Since position stays within the size, the subtraction cannot wrap. With 100 bytes, position
    // 96 and length 8, 4 < 8 raises the error, and png_error does not return, so the copy is
    // skipped.
    if (cursor.bytes->size() - cursor.position < length) png_error(png, "short read");
    std::memcpy(out, cursor.bytes->data() + cursor.position, length);
    cursor.position += length;
}

// Baseline: libpng alone, into a fresh buffer of rows, as any reader must.
void LibpngDirect(benchmark::State& state) {
    const std::string& bytes = PatternPng();
    for (auto _ : state) {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) std::abort();
        // The cursor restarts at 0 for each decode and must outlive the reads, as libpng keeps a
        // pointer to it.
        PngCursor cursor{&bytes, 0};
        png_set_read_fn(png, &cursor, &ReadFromCursor);
        png_read_info(png, info);
        // Settles the output row layout before its size is asked for: 2048 * 3 = 6144 bytes here.
        png_read_update_info(png, info);
        std::size_t stride = png_get_rowbytes(png, info);
        unsigned char* pixels = new unsigned char[stride * kSide];
        std::vector<png_bytep> rows(kSide);
        for (unsigned y = 0; y < kSide; ++y) rows[y] = pixels + stride * y;
        png_read_image(png, rows.data());
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels[0]);
        delete[] pixels;
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 3);
}

// Baseline: libjpeg alone with its own memory source.
void LibjpegDirect(benchmark::State& state) {
    const std::string& bytes = PatternJpeg();
    for (auto _ : state) {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        // libjpeg reads straight from these bytes without copying; the static string outlives the
        // loop.
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        // The output dimensions are valid once jpeg_start_decompress has run, so the buffer is
        // sized after it.
        std::size_t stride = std::size_t(info.output_width) * info.output_components;
        unsigned char* pixels = new unsigned char[stride * info.output_height];
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        // Requires that all rows have been read, which the loop above ensures.
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels[0]);
        delete[] pixels;
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 3);
}

// Each library baseline runs right after the engine's benchmark for the same format.
BENCHMARK(ImageLoadPng)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LibpngDirect)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ImageLoadJpeg)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LibjpegDirect)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
