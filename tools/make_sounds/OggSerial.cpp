/*
 * Loads a whole Ogg file into memory, walks it page by page, patches the serial and checksum of
 * each page in place, then writes the buffer back over the same file. The walk ends before the
 * file is opened for writing, so a malformed page returns false with the file on disk unchanged.
 */
#include "tools/make_sounds/OggSerial.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr size_t kHeaderBytes = 27;
constexpr size_t kSerialAt = 14;
constexpr size_t kChecksumAt = 22;
constexpr size_t kSegmentCountAt = 26;

// The CRC-32 of Ogg pages: polynomial 0x04c11db7, no reflection, starting at 0.
uint32_t PageChecksum(const uint8_t* bytes, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            entries[i] = r;
        }
        return entries;
    }();
    uint32_t crc = 0;
    // The top byte of crc and the next input byte pick an entry that stands for eight single-bit
    // steps.
    for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xff];
    return crc;
}

void PutLittleEndian(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

bool FixOggSerial(const std::filesystem::path& file, uint32_t serial) {
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t page = 0;
    while (page < bytes.size()) {
        if (bytes.size() - page < kHeaderBytes || std::memcmp(&bytes[page], "OggS", 4) != 0) return false;
        const size_t segments = bytes[page + kSegmentCountAt];
        if (bytes.size() - page < kHeaderBytes + segments) return false;
        size_t size = kHeaderBytes + segments;
        // The table's bytes add up to the body length: two segments of 255 and 10 give a page of
        // 27 + 2 + 265 = 294 bytes.
        for (size_t s = 0; s < segments; ++s) size += bytes[page + kHeaderBytes + s];
        if (bytes.size() - page < size) return false;
        PutLittleEndian(&bytes[page + kSerialAt], serial);
        // The checksum is defined with its own field as zero, so clear it before summing, and only
        // after the serial is in.
        PutLittleEndian(&bytes[page + kChecksumAt], 0);
        PutLittleEndian(&bytes[page + kChecksumAt], PageChecksum(&bytes[page], size));
        page += size;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
