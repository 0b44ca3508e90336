// The GPS receiver's navigation settings and firmware versions: published by the receiver's side
// under 0x1F000008 and sent back under 0x1F001001 to apply them. Byte form (160 bytes,
// little-endian): the nine settings words, the three version words, the 80-byte 8-bit version
// text, the 32-byte 16-bit version text.
#pragma once

#include <cstdint>
#include <cstring>

#include "cvnCDataItem.h"
#include "cvnCSerialBuffer.h"
#include "cvnSerialObject.h"

class cvnSirfVersionData_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 12 + 80 + 32;

    // A read that runs out leaves the remaining fields as they were; both give 0.
    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        if (buffer.Write(&m_word1, 4) != 0 || buffer.Write(&m_word2, 4) != 0 || buffer.Write(&m_word3, 4) != 0 ||
            buffer.Write(m_version, sizeof m_version) != 0 || buffer.Write(m_versionW, sizeof m_versionW) != 0) {
            return -1;
        }
        return 0;
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        if (buffer.Read(&m_word1, 4) == 0 && buffer.Read(&m_word2, 4) == 0 && buffer.Read(&m_word3, 4) == 0 &&
            buffer.Read(m_version, sizeof m_version) == 0) {
            buffer.Read(m_versionW, sizeof m_versionW);
        }
        // The texts come from the receiver: never trust their terminators.
        m_version[sizeof m_version - 1] = 0;
        m_versionW[kWideChars - 1] = 0;
        return 0;
    }

    static constexpr int kWideChars = 16;

    int32_t m_word1 = 0;
    int32_t m_word2 = 0;
    int32_t m_word3 = 1;
    char m_version[80] = {};
    char16_t m_versionW[kWideChars] = {};
};

class cvnSirfSettingsData_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 9 * 4 + cvnSirfVersionData_t::kByteFormSize;

    // Every field 0, as the screen's copy starts before the first record arrives.
    static cvnSirfSettingsData_t Zeroed()
    {
        cvnSirfSettingsData_t record;
        record.m_elevationMask = record.m_snrMask = record.m_trackSmoothing = 0;
        record.m_param6 = record.m_sbas = 0;
        record.m_versions.m_word3 = 0;
        return record;
    }

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        for (const int32_t* word : Words()) {
            if (buffer.Write(word, 4) != 0)
                return -1;
        }
        return m_versions.Serialize(buffer);
    }
    // A read that runs out leaves the remaining fields as they were; 0 either way.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        for (int32_t* word : Words()) {
            if (buffer.Read(word, 4) != 0)
                return 0;
        }
        return m_versions.DeSerialize(buffer);
    }

    int32_t m_elevationMask = 8;
    int32_t m_snrMask = 23;
    int32_t m_trackSmoothing = 1;
    int32_t m_staticNav = 0;
    int32_t m_dopMask = 0;
    int32_t m_param6 = 300;
    int32_t m_param7 = 0;
    int32_t m_sbas = 1;
    int32_t m_status = 0;
    cvnSirfVersionData_t m_versions;

private:
    struct WordList {
        int32_t* words[9];
        int32_t* const* begin() const { return words; }
        int32_t* const* end() const { return words + 9; }
    };
    WordList Words() const
    {
        auto* self = const_cast<cvnSirfSettingsData_t*>(this);
        return {{&self->m_elevationMask, &self->m_snrMask, &self->m_trackSmoothing, &self->m_staticNav,
                 &self->m_dopMask, &self->m_param6, &self->m_param7, &self->m_sbas, &self->m_status}};
    }
};

class cvnCSirfSettingsData : public cvnCDataItem<cvnSirfSettingsData_t> {
public:
    static constexpr int32_t kDeclaredSize = 208;
    static constexpr int32_t kFormatTag = 1;

    cvnCSirfSettingsData(uint32_t dataId, bool useLock)
        : cvnCDataItem<cvnSirfSettingsData_t>(dataId, kDeclaredSize, useLock, kFormatTag)
    {
    }

    // Reads the caller's bytes into the held record in place: fields past the end of short
    // bytes keep their values.
    int SetFromBytes(uint32_t dataId, const uint8_t* bytes, uint32_t length, uint16_t tag) override
    {
        if (dataId != GetDataID())
            return -1;
        const int locked = Lock();
        if (locked != 0)
            return locked;
        cvnCSerialBuffer buffer;
        buffer.Attach(bytes, length, tag);
        Record().DeSerialize(buffer);
        return Unlock();
    }
};
