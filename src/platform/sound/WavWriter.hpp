#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace rr {

// Writes interleaved float frames as a WAV file of 32-bit floats, a piece at a time; the
// header's sizes are filled in when it closes.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // False, with `error` naming the file and why, when it cannot be made.
    bool Open(const std::string& path, int rate, int channels, std::string& error);
    void Write(const float* frames, size_t count);
    // Finishes the file; false (with `error`) when it could not all be written.
    bool Close(std::string& error);
    bool IsOpen() const { return file_.is_open(); }
    std::uint64_t Frames() const { return frames_; }

    // Reads a file this writer made (or any 32-bit float WAV): the samples, interleaved.
    static bool Read(const std::string& path, int& rate, int& channels, std::vector<float>& samples,
                     std::string& error);

private:
    void Header(std::uint64_t dataBytes);

    std::ofstream file_;
    std::string path_;
    int rate_ = 0;
    int channels_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace rr
