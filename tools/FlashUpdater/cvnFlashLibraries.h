// The flashing libraries the firmware updater hands the images to: the GPS receiver's
// firmware library and the NAND flash library. No such hardware is attached here, so the
// program's backend records each call (and prints it, "... (recorded)") instead of flashing.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class cvnIFlashLibraries {
public:
    virtual ~cvnIFlashLibraries() = default;
    // Paths of the NAND flash library: ANSI text in a zero-filled 256-byte buffer.
    // Non-zero when the image's checksum is good.
    virtual int FileChecksum(const char* path) = 0;
    // Low byte non-zero when the receiver accepted the firmware.
    virtual uint32_t UpdateGPSFw(const char16_t* path) = 0;
    virtual int WriteEboot(const char* path) = 0;
    virtual int WriteNboot(const char* path) = 0;
    virtual int WriteNK(const char* path) = 0;
};

// The recording backend. An image's checksum is good when its last four bytes hold the
// little-endian 32-bit sum of the bytes before them; the receiver accepts any firmware file it
// can read, unless a test sets its answer.
class cvnRecordingFlashLibraries final : public cvnIFlashLibraries {
public:
    struct Call {
        std::string function;
        std::string path;  // as handed over, UTF-8 for the wide one
        bool operator==(const Call&) const = default;
    };

    int FileChecksum(const char* path) override;
    uint32_t UpdateGPSFw(const char16_t* path) override;
    int WriteEboot(const char* path) override;
    int WriteNboot(const char* path) override;
    int WriteNK(const char* path) override;

    std::vector<Call> Calls() const;
    void SetGpsAnswer(std::optional<uint32_t> answer);

private:
    void Record(const char* function, std::string path);

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::optional<uint32_t> gpsAnswer_;
};

// The checksum trailer of the recording backend, for whoever builds an image.
uint32_t cvnFlashImageSum(const std::string& bytesBeforeTrailer);
