/*
 * Streams interleaved float samples to disk behind a WAV header and reads such files back into
 * memory. The length is unknown while writing, so opening puts down a header with zero sizes, each
 * write adds to the frame count, and closing goes back to the start to write the header again with
 * the real size. Write failures are reported only at the close. Reading is separate and shares no
 * state with a writer: it loads the whole file and walks its chunks.
 */
#include "platform/sound/WavWriter.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace rr {
namespace {

void Put32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(bytes, 4);
}

void Put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(bytes, 2);
}

// The top byte is widened before its shift: as a plain int, a value of 128 or more shifted by 24
// would reach the sign bit.
std::uint32_t Get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t Get16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kFloatFormat = 3;

}  // namespace

// A failure here has nowhere to go; call Close first to learn of it.
WavWriter::~WavWriter() {
    std::string ignored;
    Close(ignored);
}

bool WavWriter::Open(const std::string& path, int rate, int channels, std::string& error) {
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        error = "cannot write the sound file " + path;
        return false;
    }
    path_ = path;
    rate_ = rate;
    channels_ = channels;
    frames_ = 0;
    // Holds the header's 44 bytes so that samples start after them.
    Header(0);
    return true;
}

void WavWriter::Header(std::uint64_t dataBytes) {
    // A WAV's sizes are 32 bits: a longer render keeps its samples but says the largest size.
    const std::uint32_t data = std::uint32_t(std::min<std::uint64_t>(dataBytes, std::numeric_limits<std::uint32_t>::max() - 64));
    file_.write("RIFF", 4);
    // Counts everything after this field: 800 bytes of samples give 836. The cap on data leaves
    // room for the 36, so the sum cannot wrap.
    Put32(file_, 36 + data);
    file_.write("WAVEfmt ", 8);
    Put32(file_, 16);
    Put16(file_, kFloatFormat);
    Put16(file_, std::uint16_t(channels_));
    Put32(file_, std::uint32_t(rate_));
    Put32(file_, std::uint32_t(rate_ * channels_ * 4));
    Put16(file_, std::uint16_t(channels_ * 4));
    Put16(file_, 32);
    file_.write("data", 4);
    Put32(file_, data);
}

void WavWriter::Write(const float* frames, size_t count) {
    if (!file_.is_open()) return;
    // WAV is little-endian, as is every machine the game builds for.
    file_.write(reinterpret_cast<const char*>(frames), std::streamsize(count * size_t(channels_) * sizeof(float)));
    frames_ += count;
}

bool WavWriter::Close(std::string& error) {
    if (!file_.is_open()) return true;
    // The second header is as long as the first, so it replaces it without touching the samples.
    file_.seekp(0);
    Header(frames_ * std::uint64_t(channels_) * 4);
    file_.close();
    // The stream's fail state lasts, so a write that failed earlier shows up here too.
    if (file_.fail()) {
        error = "could not finish writing the sound file " + path_;
        return false;
    }
    return true;
}

bool WavWriter::Read(const std::string& path, int& rate, int& channels, std::vector<float>& samples,
                     std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) {
        error = path + ": not a WAV file";
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Get32(&bytes[at + 4]);
        const size_t body = at + 8;
        // A chunk that claims more than the file holds is cut at the file's end, so a shortened
        // recording still gives the samples it has.
        const size_t end = std::min(bytes.size(), body + size_t(size));
        if (!std::memcmp(&bytes[at], "fmt ", 4) && size >= 16) {
            if (Get16(&bytes[body]) != kFloatFormat || Get16(&bytes[body + 14]) != 32) {
                error = path + ": not 32-bit float samples";
                return false;
            }
            channels = Get16(&bytes[body + 2]);
            rate = int(Get32(&bytes[body + 4]));
            haveFormat = true;
        } else if (!std::memcmp(&bytes[at], "data", 4) && haveFormat) {
            samples.resize((end - body) / 4);
            std::memcpy(samples.data(), &bytes[body], samples.size() * 4);
            return true;
        }
        // Chunks start on even offsets: one of 5 bytes is followed by a padding byte, so the next
        // begins 6 after the body.
        at = body + size_t(size) + (size & 1);
    }
    error = path + ": no samples";
    return false;
}

}  // namespace rr
