/*
 * Packs float samples into 16-bit values and unpacks them again on demand. Append gives each block
 * its own scale, taken from the block's peak, and stores the values in pages that come from mmap
 * through Map and Unmap. Reading multiplies a value by its block's scale, so sample i must stay in
 * block i / kBlock for the two to match.
 */
#include "platform/sound/ClipPcm.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>
#include <sys/mman.h>

namespace rr {
namespace {

constexpr float kFull = 32767.0f;

}  // namespace

void* ClipPcm::Map(size_t bytes) {
    // mmap refuses a length of 0, hence at least one byte; Unmap applies the same minimum so both
    // calls agree on the size.
    void* p = mmap(nullptr, std::max<size_t>(bytes, 1), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

void ClipPcm::Unmap(void* p, size_t bytes) { munmap(p, std::max<size_t>(bytes, 1)); }

ClipPcm::ClipPcm(const std::vector<float>& samples) {
    Reserve(samples.size());
    Append(samples.data(), samples.size());
}

void ClipPcm::Reserve(size_t count) {
    // Only the two outer lists get room here; the expected count lets Append size each page when
    // it starts it.
    expected_ = count;
    pages_.reserve((count + kPage - 1) / kPage);
    scales_.reserve((count + kBlock - 1) / kBlock);
}

size_t ClipPcm::Bytes() const {
    size_t bytes = scales_.capacity() * sizeof(float);
    for (const auto& page : pages_) bytes += page.capacity() * sizeof(std::int16_t);
    return bytes;
}

void ClipPcm::Append(const float* samples, size_t count) {
    // After a short block the next one would start off a block boundary and its samples would be
    // read with the wrong scale.
    assert(size_ % kBlock == 0);
    for (size_t start = 0; start < count; start += kBlock) {
        const size_t n = std::min(kBlock, count - start);
        float peak = 0.0f;
        for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(samples[start + i]));
        const float scale = peak / kFull;
        // With a peak of 0.5, a sample of 0.25 is stored as 16384 and read back as about 0.25001.
        // A silent block gets 0 here, which avoids dividing by zero.
        const float inverse = peak > 0.0f ? kFull / peak : 0.0f;
        scales_.push_back(scale);
        if (pages_.empty() || pages_.back().size() == kPage)
            pages_.emplace_back().reserve(expected_ > size_ ? std::min(kPage, expected_ - size_) : kBlock);
        auto& page = pages_.back();
        for (size_t i = 0; i < n; ++i)
            page.push_back(std::int16_t(std::lround(std::clamp(samples[start + i] * inverse, -kFull, kFull))));
        size_ += n;
    }
}

void ClipPcm::Scale(float factor) {
    for (float& s : scales_) s *= factor;
}

float ClipPcm::At(size_t i) const { return std::clamp(float(Value(i)) * scales_[i / kBlock], -1.0f, 1.0f); }

void ClipPcm::Read(size_t from, size_t count, float* out) const {
    for (size_t i = 0; i < count;) {
        const size_t at = from + i;
        const float scale = scales_[at / kBlock];
        // Goes up to the end of the current block, where the scale changes: 100 samples from 1000
        // are read as 24, then 76.
        const size_t n = std::min(count - i, kBlock - at % kBlock);
        const std::int16_t* values = &pages_[at / kPage][at % kPage];  // a block never crosses a page
        for (size_t k = 0; k < n; ++k) out[i + k] = std::clamp(float(values[k]) * scale, -1.0f, 1.0f);
        i += n;
    }
}

std::vector<float> ClipPcm::Floats() const {
    std::vector<float> out(size_);
    Read(0, out.size(), out.data());
    return out;
}

float ClipPcm::Peak() const {
    float peak = 0.0f;
    for (size_t b = 0; b < scales_.size(); ++b) {
        const size_t end = std::min(size_, (b + 1) * kBlock);
        int top = 0;
        // Compared as integers within a block, since its samples share one scale; the result may
        // exceed 1 after Scale.
        for (size_t i = b * kBlock; i < end; ++i) top = std::max(top, std::abs(int(Value(i))));
        peak = std::max(peak, float(top) * scales_[b]);
    }
    return peak;
}

}  // namespace rr
