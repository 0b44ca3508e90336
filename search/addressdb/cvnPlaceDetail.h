// Details of a point of interest (a value and a name; the media kind adds a typed data buffer),
// held by the sections of its place through counted references. A detail lives as long as a
// reference to it: its count is the number of references, and the last release deletes it.
//
// Sharing: a shareable detail is referenced as it is, so copies of a place share it. Referencing
// one that is not shareable references a new copy of its cvnPlaceDetail part instead (value,
// name, flag; the copy starts uncounted), and the original stays its creator's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class cvnPlaceDetail {
public:
    static constexpr size_t kNameBytes = 48;

    explicit cvnPlaceDetail(int32_t value);
    virtual ~cvnPlaceDetail() = default;
    cvnPlaceDetail(const cvnPlaceDetail&) = delete;
    cvnPlaceDetail& operator=(const cvnPlaceDetail&) = delete;

    // Value 0, name cleared.
    virtual void Reset();
    // The value is not 0.
    virtual bool IsSet() const { return m_value != 0; }

    int32_t GetValue() const { return m_value; }
    // 8-bit text, at most 47 characters kept.
    void SetName(const char* name);
    const char* GetName() const { return m_name; }

    bool IsShareable() const { return m_shareable != 0; }
    void SetShareable(bool shareable) { m_shareable = shareable ? 1 : 0; }
    int32_t GetRefCount() const { return m_refCount; }
    void AddRef() { ++m_refCount; }
    // Drops one reference and deletes the detail when it was the last. A detail nobody
    // references is left alone.
    void ReleasePlaceDetail();

    // A new uncounted detail with this one's base part; null when memory runs out.
    cvnPlaceDetail* CopyBasePart() const;

private:
    int32_t m_value;
    char m_name[kNameBytes] = {};
    int32_t m_refCount = 0;
    int32_t m_shareable = 1;
};

// A picture or a text of a point of interest ("JPG", "TXT").
class cvnPlaceMediaDetail : public cvnPlaceDetail {
public:
    static constexpr int32_t kValue = 1;
    static constexpr size_t kTypeBytes = 12;

    cvnPlaceMediaDetail();
    ~cvnPlaceMediaDetail() override;

    // Frees the buffer and clears the two values and the type.
    void Reset() override;
    // While a buffer is held.
    bool IsSet() const override { return m_buffer != nullptr; }

    void SetValues(int32_t first, int32_t second)
    {
        m_first = first;
        m_second = second;
    }
    int32_t GetFirstValue() const { return m_first; }
    int32_t GetSecondValue() const { return m_second; }
    // At most 11 characters kept.
    void SetType(const char* type);
    const char* GetType() const { return m_type; }

    // A zeroed buffer of length bytes, kept until a different length is asked for; null for
    // a length of 0 or when memory runs out.
    uint8_t* GetBuffer(uint32_t length);
    const uint8_t* GetData() const { return m_buffer; }
    uint32_t GetLength() const { return m_length; }

private:
    void FreeBuffer();

    int32_t m_first = 0;
    int32_t m_second = 0;
    char m_type[kTypeBytes] = {};
    uint8_t* m_buffer = nullptr;
    uint32_t m_length = 0;
};

// The references of one section. Each entry holds one reference, released when the entry goes.
class cvnPlaceDetailRefList {
public:
    cvnPlaceDetailRefList() = default;
    ~cvnPlaceDetailRefList() { ReleaseAll(); }
    cvnPlaceDetailRefList(const cvnPlaceDetailRefList&) = delete;
    cvnPlaceDetailRefList& operator=(const cvnPlaceDetailRefList&) = delete;

    // References the detail by the sharing rule; false (nothing referenced) for null or when
    // memory runs out.
    bool Add(cvnPlaceDetail* detail);
    void ReleaseAll();

    int GetCount() const { return static_cast<int>(m_details.size()); }
    // Null when the index is out of range.
    cvnPlaceDetail* GetAt(int index) const;

private:
    std::vector<cvnPlaceDetail*> m_details;
};
