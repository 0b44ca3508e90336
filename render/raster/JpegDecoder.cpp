#include "JpegDecoder.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <jpeglib.h>
#include <jerror.h>

namespace {

// Fills after the block ran out that libjpeg may ask for before the decode is abandoned; each
// one hands it an end-of-image marker, so a sound decoder stops at the first.
constexpr int kMaxFillsPastEnd = 16;
// Red, green, blue and a filler byte, as libjpeg writes JCS_EXT_RGBX.
constexpr int kOutputBytesPerPixel = 4;
// Rows asked for in one read: fewer calls into the decoder per tile.
constexpr JDIMENSION kRowsPerRead = 4;

// One row of RGBX pixels to RGB565, eight at a time in vector registers where the processor
// has them (as PackRgb565 does each, green held at 251), the rest one by one.
void PackRow(const JSAMPLE* rgbx, uint32_t width, uint16_t* out)
{
    uint32_t x = 0;
#if defined(__SSE2__)
    constexpr uint32_t kBatch = 8;
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i redBits = _mm_set1_epi16(0xF8);
    const __m128i greenMost = _mm_set1_epi16(251);
    // The bytes at a shift of each word, as eight 16-bit lanes (each below 256, so the signed
    // packing keeps them).
    const auto lanes = [byte](__m128i low, __m128i high, int shift) {
        const __m128i shiftBy = _mm_cvtsi32_si128(shift);
        return _mm_packs_epi32(_mm_and_si128(_mm_srl_epi32(low, shiftBy), byte),
                               _mm_and_si128(_mm_srl_epi32(high, shiftBy), byte));
    };
    for (; x + kBatch <= width; x += kBatch) {
        const JSAMPLE* p = rgbx + size_t{x} * kOutputBytesPerPixel;
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i red = _mm_slli_epi16(_mm_and_si128(lanes(low, high, 0), redBits), 8);
        const __m128i green = _mm_slli_epi16(_mm_srli_epi16(_mm_min_epi16(lanes(low, high, 8), greenMost), 2), 5);
        const __m128i blue = _mm_srli_epi16(lanes(low, high, 16), 3);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_or_si128(red, green), blue));
    }
#endif
    for (; x < width; ++x) {
        const JSAMPLE* p = rgbx + size_t{x} * kOutputBytesPerPixel;
        out[x] = PackRgb565(p[0], p[1], p[2]);
    }
}

struct JpegErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    int warnings = 0;
};

// The block's start and length live in the source of each decode, not in static words, so two
// decodes never share them.
struct JpegBlockSource {
    jpeg_source_mgr manager;
    const uint8_t* start = nullptr;
    size_t length = 0;
    int fillsPastEnd = 0;
};

struct JpegDecode {
    jpeg_decompress_struct info;
    JpegErrorJump error;
    JpegBlockSource source;
    bool created = false;
};

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegErrorJump*>(info->err);
    std::longjmp(error->jump, 1);
}

void EmitMessage(j_common_ptr info, int level)
{
    // Level -1 is a warning about the data (premature end, corrupt entropy data): the tile is
    // damaged even though libjpeg could go on.
    if (level < 0) {
        auto* error = reinterpret_cast<JpegErrorJump*>(info->err);
        ++error->warnings;
    }
}

void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegBlockSource*>(info->src);
    source->manager.next_input_byte = source->start;
    source->manager.bytes_in_buffer = source->length;
}

boolean FillInput(j_decompress_ptr info)
{
    // The whole block was handed over at init: running out means a truncated block. Returning
    // false would suspend libjpeg and the scanline loop would spin for ever; an end-of-image
    // marker ends the image instead, and the fill count makes it a failure.
    static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
    auto* source = reinterpret_cast<JpegBlockSource*>(info->src);
    if (++source->fillsPastEnd > kMaxFillsPastEnd)
        ERREXIT(info, JERR_INPUT_EOF);
    source->manager.next_input_byte = kEndOfImage;
    source->manager.bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    auto& manager = info->src;
    if (count > 0 && static_cast<unsigned long>(count) < manager->bytes_in_buffer) {
        manager->next_input_byte += count;
        manager->bytes_in_buffer -= static_cast<size_t>(count);
    }
}

void TermSource(j_decompress_ptr) {}

bool BlockUsable(const uint8_t* block, int32_t length)
{
    return block != nullptr && length > 0 && length <= kJpegMaxBlockBytes;
}

// Sets up the object for block; the caller destroys it.
void Create(JpegDecode& d, const uint8_t* block, int32_t length)
{
    d.info.err = jpeg_std_error(&d.error.manager);
    d.error.manager.error_exit = ErrorExit;
    d.error.manager.emit_message = EmitMessage;
    d.error.manager.output_message = OutputMessage;
    jpeg_create_decompress(&d.info);
    d.created = true;
    d.source.start = block;
    d.source.length = static_cast<size_t>(length);
    d.source.manager.init_source = InitSource;
    d.source.manager.fill_input_buffer = FillInput;
    d.source.manager.skip_input_data = SkipInput;
    d.source.manager.resync_to_restart = jpeg_resync_to_restart;
    d.source.manager.term_source = TermSource;
    d.info.src = &d.source.manager;
}

// Header and output size. Runs under the caller's setjmp.
bool ReadHeader(JpegDecode& d)
{
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK)
        return false;
    // Four bytes a pixel: libjpeg-turbo's vector colour conversion writes this form, and a
    // pixel is then one aligned word to pack.
    d.info.out_color_space = JCS_EXT_RGBX;
    d.info.dct_method = JDCT_IFAST;
    jpeg_calc_output_dimensions(&d.info);
    const uint64_t pixels = uint64_t{d.info.output_width} * d.info.output_height;
    return d.info.output_width > 0 && d.info.output_width <= 0xFFFF && d.info.output_height > 0 &&
           d.info.output_height <= 0xFFFF && pixels <= kJpegMaxPixels &&
           d.info.output_components == kOutputBytesPerPixel;
}

// No locals live across the setjmp: everything the error path needs is in d and image.
bool Decode(JpegDecode& d, const uint8_t* block, int32_t length, MapImage& image,
            size_t capacityPixels, uint16_t*& allocated)
{
    if (setjmp(d.error.jump) != 0)
        return false;
    Create(d, block, length);
    if (!ReadHeader(d))
        return false;
    const uint32_t width = d.info.output_width;
    const uint32_t height = d.info.output_height;
    const size_t count = size_t{width} * height;
    if (image.pixels == nullptr) {
        allocated = new (std::nothrow) uint16_t[count];
        if (allocated == nullptr)
            return false;
        image.pixels = allocated;
    } else if (count > capacityPixels) {
        return false;
    }
    image.bitsPerPixel = 16;
    image.width = static_cast<uint16_t>(width);
    image.height = static_cast<uint16_t>(height);

    jpeg_start_decompress(&d.info);
    // The row buffer belongs to the decode object's image pool, so an error exit frees it too.
    JSAMPARRAY rows = (*d.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.info), JPOOL_IMAGE,
                                                  width * kOutputBytesPerPixel, kRowsPerRead);
    uint16_t* out = image.pixels;
    while (d.info.output_scanline < height) {
        const JDIMENSION read = jpeg_read_scanlines(&d.info, rows, kRowsPerRead);
        if (read == 0)
            return false;
        for (JDIMENSION r = 0; r < read; ++r, out += width)
            PackRow(rows[r], width, out);
    }
    jpeg_finish_decompress(&d.info);
    return d.source.fillsPastEnd == 0 && d.error.warnings == 0;
}

bool Header(JpegDecode& d, const uint8_t* block, int32_t length)
{
    if (setjmp(d.error.jump) != 0)
        return false;
    Create(d, block, length);
    return ReadHeader(d);
}

}  // namespace

bool ReadJpegImageSize(const uint8_t* block, int32_t length, uint16_t& width, uint16_t& height)
{
    if (!BlockUsable(block, length))
        return false;
    JpegDecode d{};
    const bool ok = Header(d, block, length);
    if (ok) {
        width = static_cast<uint16_t>(d.info.output_width);
        height = static_cast<uint16_t>(d.info.output_height);
    }
    if (d.created)
        jpeg_destroy_decompress(&d.info);
    return ok;
}

bool DecodeJpegImage(const uint8_t* block, int32_t length, MapImage& image, size_t capacityPixels)
{
    if (!BlockUsable(block, length))
        return false;
    JpegDecode d{};
    uint16_t* allocated = nullptr;
    const bool ok = Decode(d, block, length, image, capacityPixels, allocated);
    if (d.created)
        jpeg_destroy_decompress(&d.info);
    if (!ok && allocated != nullptr) {
        delete[] allocated;
        image.pixels = nullptr;
    }
    return ok;
}
