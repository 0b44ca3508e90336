// The list of map files to load: count 8-bit paths, each in a buffer of kNameBytes (259
// characters and the terminator). Byte form: the count as 4 bytes, then each name as a text
// field.
#pragma once

#include <cstdint>
#include <memory>

#include "cvnSerialObject.h"

class cvnFileList_t : public cvnSerialObject {
public:
    static constexpr uint32_t kNameBytes = 260;

    cvnFileList_t() = default;
    ~cvnFileList_t() override = default;
    // Copies go through Copy, which can fail.
    cvnFileList_t(const cvnFileList_t&) = delete;
    cvnFileList_t& operator=(const cvnFileList_t&) = delete;

    // Frees all names and makes count empty ones. 0; -1 (the list is empty) when memory runs
    // out.
    int Resize(uint32_t count);
    // Resizes to the other's count and copies each name. 0 or -1 (the list is empty).
    int Copy(const cvnFileList_t& other);

    uint32_t GetCount() const { return m_count; }
    // The name's buffer of kNameBytes; null for an index out of range.
    char* GetName(uint32_t index) { return index < m_count ? m_names[index] : nullptr; }
    const char* GetName(uint32_t index) const { return index < m_count ? m_names[index] : nullptr; }
    // Copies the text into the name: 0; -1 (the name unchanged) for an index out of range, a
    // null text or one longer than kNameBytes - 1.
    int SetName(uint32_t index, const char* text);
    // The GetCount names in order; null when empty.
    const char* const* GetNames() const { return m_names.get(); }

    int Serialize(cvnCSerialBuffer& buffer) const override;
    // Reads the count, resizes, then reads each name. -1 (the list is empty) when the bytes
    // end early, a name is too long, or the count is more than the bytes can hold.
    int DeSerialize(cvnCSerialBuffer& buffer) override;

private:
    uint32_t m_count = 0;
    std::unique_ptr<char[]> m_storage;
    std::unique_ptr<char*[]> m_names;
};
