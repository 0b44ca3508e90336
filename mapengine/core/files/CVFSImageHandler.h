// Reader of one container image: a count, a table of 24-byte file records (16-byte name,
// start, size) and the file contents, with a 16-bit check sum in the last two bytes. The
// image comes from removable storage, so the table is checked against the image before it
// is used: a damaged image cannot be plugged in.
#pragma once

#include "CVFSSubsystem.h"

#include <cstdint>
#include <string>
#include <vector>

class IContainerStream;
class IEngLock;

class CVFSImageHandler final : public CVFSSubsystem {
public:
    static constexpr size_t kNameLength = 16;
    static constexpr uint32_t kRecordSize = 24;
    static constexpr uint32_t kTableOffset = 8;

    // Without a stream the handler reads the file at path and owns that stream.
    CVFSImageHandler(const char* path, IContainerStream* stream, bool ownsStream, bool owned);
    ~CVFSImageHandler() override;

    int FindFile(const char* name) override;
    uint16_t OpenByName(const char* name) override;
    uint16_t OpenByIndex(int fileIndex) override;
    int GetFileCount() override;
    int GetFileName(int fileIndex, char* buffer, size_t size) override;
    int32_t GetFileSize(int fileIndex) override;
    int CloseFile(uint16_t slot) override;
    int32_t Seek(uint16_t slot, int32_t distance, int origin) override;
    int32_t Tell(uint16_t slot) override;
    int32_t GetOpenFileSize(uint16_t slot) override;
    int32_t Read(uint16_t slot, void* buffer, int32_t length) override;
    int IsEof(uint16_t slot) override;
    int MayContain(const char* name) override { return name != nullptr ? 1 : 0; }
    int IsReady() override { return m_loaded ? 1 : 0; }
    // Loads and checks the file table (once); 0 for a missing or damaged image.
    int Open() override;
    void Close() override;
    const char* GetName() override { return m_path.c_str(); }
    void Dump() override;

    uint16_t GetCheckSum() const { return m_checkSum; }

    // Capitals, and a "." after a base name of up to 8 characters when none was read; the
    // extension of the 8 + extension layout is taken from byte 9. NUL-padded in place.
    static void NormaliseName(char name[kNameLength]);

private:
    struct FileRecord {
        char name[kNameLength];
        uint32_t start;
        uint32_t size;
    };
    struct OpenFile {
        int fileIndex;   // -1 while the entry is free
        uint32_t position;
        bool eof;
    };

    OpenFile* SlotEntry(uint16_t slot);
    int FindLocked(const char* name) const;
    uint16_t OpenLocked(int fileIndex);
    int Reject();

    std::string m_path;
    IContainerStream* m_stream;
    bool m_ownsStream;
    std::vector<FileRecord> m_table;
    std::vector<OpenFile> m_open;
    bool m_loaded = false;
    uint16_t m_checkSum = 0;
    IEngLock* m_lock;
};
