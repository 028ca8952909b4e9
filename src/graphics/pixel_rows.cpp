// The blend kernels. The vector forms compute s + ((d - s) * w >> 8) in 16-bit lanes and keep only the
// low byte of the sum: the product's low 16 bits shifted right by 8 are the exact quotient modulo 256,
// and the true result lies between s and d, so the byte is exact for every input.
#include "graphics/pixel_rows.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// The vector kernels and their run-time choice are compiled only on x86; on other processors every
// entry point below runs the scalar loops.
#define QELI_X86 1
#endif

namespace qeli::graphics {

// Channels are taken at shifts 0, 8 and 16 and `out` starts at 0, so the spare top byte is always
// 0. Alpha 255 gives weight 256 and the channel becomes d; alpha 0 with transparency 0 gives
// weight 1, so s 200 over d 0 yields 200 + floor(-200 / 256) = 199.
void blendAlphaRowScalar(uint32_t* dst, const uint32_t* src, const uint32_t* alpha, int32_t count,
                         uint32_t transparency) {
    for (int32_t i = 0; i < count; ++i) {
        uint32_t s = src[i], d = dst[i], a = alpha[i], out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            // The + 1 moves the mask weight from 0..255 to the 1..256 range blendChannel takes.
            int32_t w = int32_t(maskWeight((a >> shift) & 0xFF, transparency)) + 1;
            out |= blendChannel((s >> shift) & 0xFF, (d >> shift) & 0xFF, w) << shift;
        }
        dst[i] = out;
    }
}

namespace {

// One weight for every channel of every pixel; each pixel is read before it is written, so `out`
// may be the same array as `to` or `src`.
void mixUniformRowScalar(uint32_t* out, const uint32_t* src, const uint32_t* to, int32_t count, uint32_t weight) {
    for (int32_t i = 0; i < count; ++i) {
        uint32_t s = src[i], d = to[i], mixed = 0;
        for (int shift = 0; shift < 24; shift += 8)
            mixed |= blendChannel((s >> shift) & 0xFF, (d >> shift) & 0xFF, int32_t(weight)) << shift;
        out[i] = mixed;
    }
}

}  // namespace

void mixWeightedRowScalar(uint32_t* out, const uint32_t* src, const uint32_t* to, const uint16_t* weights,
                          int32_t count) {
    // Each pixel goes through the uniform loop alone, with a count of 1 and its own weight.
    for (int32_t i = 0; i < count; ++i) mixUniformRowScalar(out + i, src + i, to + i, 1, weights[i]);
}

void blendUniformRowScalar(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t weight) {
    mixUniformRowScalar(dst, src, dst, count, weight);
}

void blendUniformRow(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t weight) {
    // Same as the scalar form with `to` equal to `dst`; the vector loops load a block of both
    // inputs before storing it, so the aliasing holds there too.
    mixUniformRow(dst, src, dst, count, weight);
}

#ifdef QELI_X86

namespace {

// ---- SSE2: four pixels at a time ----

inline __m128i alphaHalfSse2(__m128i s16, __m128i d16, __m128i a16, __m128i g, bool withTransparency) {
    // The vector form of maskWeight; for g up to 256 the sum stays at or below 255, so it matches
    // maskWeight without its clamp.
    if (withTransparency)
        a16 = _mm_add_epi16(a16, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), a16), g), 8));
    __m128i w = _mm_add_epi16(a16, _mm_set1_epi16(1));
    // For s 200, d 0, w 1: d - s is 0xFF38 in 16 bits, the logical shift gives 0xFF, and the byte
    // add 200 + 255 wraps to 199, the scalar result. Each lane ends in 0..255, so the pack never
    // saturates.
    return _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(d16, s16), w), 8);
}

// The transparency step is chosen at compile time. Returns how many pixels were done, a multiple
// of four, and 0 for fewer than four.
template <bool withTransparency>
int32_t blendAlphaSse2(uint32_t* dst, const uint32_t* src, const uint32_t* alpha, int32_t count, uint32_t g) {
    // Clearing the top byte makes the spare byte 0 as in the scalar loop; the alpha image's top
    // byte is blended along but discarded here.
    const __m128i zero = _mm_setzero_si128(), colourBits = _mm_set1_epi32(0x00FFFFFF);
    const __m128i gv = _mm_set1_epi16(int16_t(g));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + i));
        // Zero-extending keeps each channel in the same lane for all three inputs, so blue is
        // weighted by the alpha's blue; low half is pixels 0 and 1, high half 2 and 3.
        __m128i lo = alphaHalfSse2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero),
                                   _mm_unpacklo_epi8(a, zero), gv, withTransparency);
        __m128i hi = alphaHalfSse2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero),
                                   _mm_unpackhi_epi8(a, zero), gv, withTransparency);
        // The byte add wraps modulo 256, which is what keeps only the low byte of s plus the
        // quotient.
        __m128i out = _mm_and_si128(_mm_add_epi8(s, _mm_packus_epi16(lo, hi)), colourBits);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    return i;
}

// ---- AVX2: eight pixels at a time (unpack and pack work within each 128-bit lane, so the order holds) ----

__attribute__((target("avx2"))) inline __m256i alphaHalfAvx2(__m256i s16, __m256i d16, __m256i a16, __m256i g,
                                                             bool withTransparency) {
    if (withTransparency)
        a16 = _mm256_add_epi16(
            a16, _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), a16), g), 8));
    __m256i w = _mm256_add_epi16(a16, _mm256_set1_epi16(1));
    return _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(d16, s16), w), 8);
}

// Compiled for AVX2 through the target attribute alone; reached only when useAvx2 reports the
// instruction set.
template <bool withTransparency>
__attribute__((target("avx2"))) int32_t blendAlphaAvx2(uint32_t* dst, const uint32_t* src, const uint32_t* alpha,
                                                       int32_t count, uint32_t g) {
    const __m256i zero = _mm256_setzero_si256(), colourBits = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i gv = _mm256_set1_epi16(int16_t(g));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(alpha + i));
        // In each 128-bit lane the low unpack takes that lane's first two pixels (0, 1 and 4, 5)
        // and the pack returns them to the same lane, so the stored order matches the loaded one.
        __m256i lo = alphaHalfAvx2(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero),
                                   _mm256_unpacklo_epi8(a, zero), gv, withTransparency);
        __m256i hi = alphaHalfAvx2(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero),
                                   _mm256_unpackhi_epi8(a, zero), gv, withTransparency);
        __m256i out = _mm256_and_si256(_mm256_add_epi8(s, _mm256_packus_epi16(lo, hi)), colourBits);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    return i;
}

// Four pixels s moved towards d: the first two by the weights of wLo, the last two by those of wHi
// (one 16-bit weight per channel).
inline __m128i mixFourSse2(__m128i s, __m128i d, __m128i wLo, __m128i wHi) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero)), wLo), 8);
    __m128i hi = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_sub_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero)), wHi), 8);
    return _mm_and_si128(_mm_add_epi8(s, _mm_packus_epi16(lo, hi)), _mm_set1_epi32(0x00FFFFFF));
}

int32_t mixUniformSse2(uint32_t* out, const uint32_t* src, const uint32_t* to, int32_t count, uint32_t weight) {
    const __m128i w = _mm_set1_epi16(int16_t(weight));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), mixFourSse2(s, d, w, w));
    }
    return i;
}

// Four pixels with four weights: each weight spread over its pixel's channels.
int32_t mixWeightedSse2(uint32_t* out, const uint32_t* src, const uint32_t* to, const uint16_t* weights, int32_t count) {
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        // Reads exactly four weights, eight bytes, so the weights array is never read past the
        // block.
        __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + i));
        // The lanes now hold w0 w0 w1 w1 w2 w2 w3 w3; the 32-bit unpacks widen that to four copies
        // per pixel, w0 and w1 for the low half, w2 and w3 for the high.
        w = _mm_unpacklo_epi16(w, w);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         mixFourSse2(s, d, _mm_unpacklo_epi32(w, w), _mm_unpackhi_epi32(w, w)));
    }
    return i;
}

// The SSE2 form on eight pixels at a time; unpacking and packing stay within each 128-bit half.
__attribute__((target("avx2"))) int32_t mixUniformAvx2(uint32_t* out, const uint32_t* src, const uint32_t* to,
                                                       int32_t count, uint32_t weight) {
    const __m256i zero = _mm256_setzero_si256(), colourBits = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i w = _mm256_set1_epi16(int16_t(weight));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
        __m256i lo = _mm256_srli_epi16(
            _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero)), w), 8);
        __m256i hi = _mm256_srli_epi16(
            _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero)), w), 8);
        __m256i mixed = _mm256_and_si256(_mm256_add_epi8(s, _mm256_packus_epi16(lo, hi)), colourBits);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), mixed);
    }
    return i;
}

std::atomic<bool> g_limitToSse2{false};

bool useAvx2() {
    // Asked of the processor once, on the first call; the limit flag is still read every time.
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return hasAvx2 && !g_limitToSse2.load(std::memory_order_relaxed);
}

}  // namespace

// A transparency of 0 takes the instantiation without the mask-weight step, which gives the same
// bytes since maskWeight(m, 0) is m.
void blendAlphaRow(uint32_t* dst, const uint32_t* src, const uint32_t* alpha, int32_t count, uint32_t transparency) {
    int32_t done;
    if (useAvx2())
        done = transparency ? blendAlphaAvx2<true>(dst, src, alpha, count, transparency)
                            : blendAlphaAvx2<false>(dst, src, alpha, count, 0);
    else
        done = transparency ? blendAlphaSse2<true>(dst, src, alpha, count, transparency)
                            : blendAlphaSse2<false>(dst, src, alpha, count, 0);
    // The last count modulo 4 or 8 pixels go through the scalar loop; because both forms give the
    // same bytes, where the split falls does not change the row.
    blendAlphaRowScalar(dst + done, src + done, alpha + done, count - done, transparency);
}

void mixUniformRow(uint32_t* out, const uint32_t* src, const uint32_t* to, int32_t count, uint32_t weight) {
    int32_t done = useAvx2() ? mixUniformAvx2(out, src, to, count, weight) : mixUniformSse2(out, src, to, count, weight);
    mixUniformRowScalar(out + done, src + done, to + done, count - done, weight);
}

void mixWeightedRow(uint32_t* out, const uint32_t* src, const uint32_t* to, const uint16_t* weights, int32_t count) {
    // Per-pixel weights use SSE2 even where AVX2 is available; the remainder of fewer than four
    // pixels is finished by the scalar loop.
    int32_t done = mixWeightedSse2(out, src, to, weights, count);
    mixWeightedRowScalar(out + done, src + done, to + done, weights + done, count - done);
}

const char* alphaBlendPath() { return useAvx2() ? "avx2" : "sse2"; }

void limitAlphaBlendToSse2(bool limit) { g_limitToSse2.store(limit, std::memory_order_relaxed); }

#else

void blendAlphaRow(uint32_t* dst, const uint32_t* src, const uint32_t* alpha, int32_t count, uint32_t transparency) {
    blendAlphaRowScalar(dst, src, alpha, count, transparency);
}

void mixUniformRow(uint32_t* out, const uint32_t* src, const uint32_t* to, int32_t count, uint32_t weight) {
    mixUniformRowScalar(out, src, to, count, weight);
}

void mixWeightedRow(uint32_t* out, const uint32_t* src, const uint32_t* to, const uint16_t* weights, int32_t count) {
    mixWeightedRowScalar(out, src, to, weights, count);
}

const char* alphaBlendPath() { return "scalar"; }

void limitAlphaBlendToSse2(bool) {}

#endif

}  // namespace qeli::graphics
