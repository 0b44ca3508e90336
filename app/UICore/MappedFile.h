// A read-only view of part of a file. Only the 64 KiB granules that cover the requested range
// are mapped, so a large map file is read through a small window; Move within the window
// makes no system call.
#pragma once

#include <QString>

#include <cstdint>

class MappedFile {
public:
    // Where views start: the device's allocation granularity, in bytes.
    static uint32_t Granularity();

    MappedFile() = default;
    // Opens at once (see Open); Data tells whether that worked.
    MappedFile(const QString& path, uint64_t offset, uint32_t length);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the granules covering length bytes from offset (length 0: the rest of the file)
    // and returns the address of offset inside the view. Null, with nothing mapped, when the
    // file cannot be mapped or the offset lies at or past its end; a range that runs past the
    // end is cut at the end (Length tells what is there).
    const uint8_t* Open(const QString& path, uint64_t offset, uint32_t length);
    // The same file at another range; maps again only when the range needs other granules.
    const uint8_t* Move(uint64_t offset, uint32_t length);
    void Close();

    // The address of the requested offset; null when nothing is mapped.
    const uint8_t* Data() const;
    // Bytes available from Data.
    uint32_t Length() const { return m_length; }
    uint64_t ViewOffset() const { return m_viewOffset; }
    uint32_t ViewSize() const { return m_viewSize; }
    uint64_t FileSize() const { return m_fileSize; }
    const QString& Path() const { return m_path; }

private:
    struct Window {
        uint64_t viewOffset = 0;
        uint32_t viewSize = 0;
        uint32_t delta = 0;
        uint32_t length = 0;
    };
    // The view for a range of a file of fileSize bytes; false when the offset is at or past
    // the end or the view would not fit in 32 bits.
    static bool Plan(uint64_t fileSize, uint64_t offset, uint32_t length, Window& window);

    QString m_path;
    const uint8_t* m_view = nullptr;
    uint64_t m_viewOffset = 0;
    uint32_t m_delta = 0;
    uint64_t m_fileSize = 0;
    uint32_t m_viewSize = 0;
    uint32_t m_length = 0;
};
