#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rr {

// A clip's samples as 16-bit integers, each block of kBlock samples with a scale of its own:
// half the memory of floats, and every block keeps 96 dB of range under its own peak however
// quiet it is, so a fade or a soft intro loses nothing. Samples come out as floats in [-1, 1]
// a stretch at a time (Read), so nobody needs the whole clip as floats at once. They are
// kept in pages of kPage, so a song being made grows a page at a time instead of taking its
// whole size at once, and no page is ever copied. Pages are mapped from the system on their
// own, not from the heap of whichever thread made them: a song let go gives its memory back
// at once, for the next one to take, whichever thread makes that.
class ClipPcm {
public:
    static constexpr size_t kBlock = 1024;
    static constexpr size_t kPage = 64 * kBlock;

    ClipPcm() = default;
    // Floats quantised as they are; values beyond [-1, 1] come out clamped.
    explicit ClipPcm(const std::vector<float>& samples);

    // Appends `count` samples (a whole number of blocks, except for the clip's last ones).
    void Append(const float* samples, size_t count);
    // Multiplies every sample by `factor` (the scales only: no sample loses precision).
    void Scale(float factor);
    void Reserve(size_t count);

    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    float At(size_t i) const;
    // Samples [from, from + count) into `out`, clamped to [-1, 1]; `from + count` <= Size().
    void Read(size_t from, size_t count, float* out) const;
    std::vector<float> Floats() const;
    // The largest magnitude of any sample as kept (Read and At clamp it to 1).
    float Peak() const;
    size_t Bytes() const;

    bool operator==(const ClipPcm& other) const = default;

    // Memory straight from the system (mmap), page by page.
    template <class T>
    struct PageAllocator {
        using value_type = T;
        PageAllocator() = default;
        template <class U>
        PageAllocator(const PageAllocator<U>&) {}
        T* allocate(size_t n) { return static_cast<T*>(Map(n * sizeof(T))); }
        void deallocate(T* p, size_t n) { Unmap(p, n * sizeof(T)); }
        template <class U>
        bool operator==(const PageAllocator<U>&) const { return true; }
    };

private:
    static void* Map(size_t bytes);
    static void Unmap(void* p, size_t bytes);
    std::int16_t Value(size_t i) const { return pages_[i / kPage][i % kPage]; }

    std::vector<std::vector<std::int16_t, PageAllocator<std::int16_t>>> pages_;
    std::vector<float> scales_;  // per block: a value of 32767 means this
    size_t size_ = 0;
    size_t expected_ = 0;  // from Reserve: a last page is made no bigger than needed
};

}  // namespace rr
