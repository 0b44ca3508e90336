// The maneuver generator's records as the location data processing keeps them in item
// 0x0200000C: one maneuver ahead (cvnManeuver) and the description of the road under the
// vehicle (cvnManeuverList). Texts are zero-terminated UTF-16 in owned buffers of a fixed
// capacity (terminator included) and are always cut to capacity - 1 characters.
// Byte form: a maneuver writes nothing; a list writes its five texts, each as a 32-bit
// length in characters followed by that many UTF-16 units (no terminator).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "CRoadSegment.h"
#include "cvnCSerialBuffer.h"
#include "cvnSerialObject.h"

namespace cvnManeuverText {

inline size_t Length(const char16_t* text)
{
    size_t n = 0;
    while (text != nullptr && text[n] != u'\0')
        ++n;
    return n;
}
// Copies as much of source as fits into capacity - 1 characters and terminates.
inline void Copy(char16_t* target, size_t capacity, const char16_t* source)
{
    if (target == nullptr || capacity == 0)
        return;
    const size_t n = std::min(Length(source), capacity - 1);
    std::copy(source, source + n, target);
    target[n] = u'\0';
}
// Appends as much of source as fits; the text stays terminated.
inline void Append(char16_t* target, size_t capacity, const char16_t* source)
{
    if (target == nullptr || capacity == 0)
        return;
    const size_t used = std::min(Length(target), capacity - 1);
    Copy(target + used, capacity - used, source);
}
// A buffer of capacity characters (at least one) holding the empty text.
inline std::unique_ptr<char16_t[]> NewBuffer(size_t capacity)
{
    std::unique_ptr<char16_t[]> b(new (std::nothrow) char16_t[std::max<size_t>(capacity, 1)]);
    if (b)
        b[0] = u'\0';
    return b;
}

}  // namespace cvnManeuverText

class cvnManeuver : public cvnSerialObject {
public:
    static constexpr int32_t kNotComputed = 9;
    static constexpr int32_t kOrdinary = 0;
    static constexpr int32_t kRoundabout = 6;
    static constexpr int32_t kLoopBack = 8;
    static constexpr uint32_t kNoDistance = 0xFFFFFFFFu;

    explicit cvnManeuver(uint16_t textCapacity = 80)
        : capacity(std::max<uint16_t>(textCapacity, 1)), m_text(cvnManeuverText::NewBuffer(capacity))
    {
    }
    cvnManeuver(const cvnManeuver& other) : cvnManeuver(other.capacity) { Assign(other); }
    cvnManeuver& operator=(const cvnManeuver& other)
    {
        Assign(other);
        return *this;
    }

    // Copies every field; the text buffer grows to the other's capacity when that is larger.
    void Assign(const cvnManeuver& other)
    {
        if (&other == this)
            return;
        kind = other.kind;
        found = other.found;
        mapPoint[0] = other.mapPoint[0];
        mapPoint[1] = other.mapPoint[1];
        segment = other.segment;
        distance = other.distance;
        positionX = other.positionX;
        positionY = other.positionY;
        if (other.capacity > capacity) {
            auto grown = cvnManeuverText::NewBuffer(other.capacity);
            if (grown) {
                m_text = std::move(grown);
                capacity = other.capacity;
            }
        }
        cvnManeuverText::Copy(m_text.get(), capacity, other.Text());
    }

    // A maneuver travels with its list's item but adds no bytes (and succeeds, as every
    // record's byte form answers 0).
    int Serialize(cvnCSerialBuffer&) const override { return 0; }
    int DeSerialize(cvnCSerialBuffer&) override { return 0; }

    const char16_t* Text() const { return m_text ? m_text.get() : u""; }
    char16_t* MutableText() { return m_text.get(); }
    uint16_t Capacity() const { return capacity; }
    void SetText(const char16_t* text) { cvnManeuverText::Copy(m_text.get(), capacity, text); }
    void AppendText(const char16_t* text) { cvnManeuverText::Append(m_text.get(), capacity, text); }
    void ClearText() { SetText(u""); }

    int32_t kind = kNotComputed;
    uint8_t found = 0;
    int32_t mapPoint[2] = {0, 0};
    uint32_t distance = kNoDistance;
    int32_t positionX = 0;   // micro-degrees of the map point
    int32_t positionY = 0;   // negated latitude
    CRoadSegment segment = CRoadSegment::Empty();

private:
    uint16_t capacity;
    std::unique_ptr<char16_t[]> m_text;
};

class cvnManeuverList : public cvnSerialObject {
public:
    static constexpr int kTexts = 5;
    struct HouseNumbers {
        int32_t low = 0;
        int32_t high = 0;
        int32_t parity = 3;   // 1 both odd, 2 one odd, 0 both even, 3 not read
    };

    explicit cvnManeuverList(uint16_t textCapacity = 80) : capacity(std::max<uint16_t>(textCapacity, 1))
    {
        for (auto& t : m_texts)
            t = cvnManeuverText::NewBuffer(capacity);
    }
    cvnManeuverList(const cvnManeuverList& other) : cvnManeuverList(other.capacity) { Assign(other); }
    cvnManeuverList& operator=(const cvnManeuverList& other)
    {
        Assign(other);
        return *this;
    }

    void Assign(const cvnManeuverList& other)
    {
        if (&other == this)
            return;
        if (other.capacity > capacity) {
            std::unique_ptr<char16_t[]> grown[kTexts];
            bool ok = true;
            for (auto& g : grown)
                ok = (g = cvnManeuverText::NewBuffer(other.capacity)) != nullptr && ok;
            if (ok) {
                for (int i = 0; i < kTexts; ++i)
                    m_texts[i] = std::move(grown[i]);
                capacity = other.capacity;
            }
        }
        matchingState = other.matchingState;
        first = other.first;
        second = other.second;
        for (int i = 0; i < kTexts; ++i)
            cvnManeuverText::Copy(m_texts[i].get(), capacity, other.Text(i));
    }

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        for (int i = 0; i < kTexts; ++i) {
            const uint32_t n = static_cast<uint32_t>(cvnManeuverText::Length(Text(i)));
            if (buffer.Write(&n, sizeof n) != 0 || (n != 0 && buffer.Write(Text(i), n * sizeof(char16_t)) != 0))
                return -1;
        }
        return 0;
    }
    // Each text gets a buffer of at least the record's capacity (a longer text keeps all of
    // its characters), so the capacity stays the smallest buffer and a later Assign fits.
    // A length past the bytes left ends the read: that text and the ones after it are empty
    // and the answer is -1.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        int result = 0;
        for (int i = 0; i < kTexts; ++i) {
            uint32_t n = 0;
            if (result == 0 && (buffer.Read(&n, sizeof n) != 0 || n > buffer.GetRemaining() / sizeof(char16_t)))
                result = -1;
            if (result != 0)
                n = 0;
            const size_t room = std::max<size_t>(size_t{n} + 1, capacity);
            auto text = cvnManeuverText::NewBuffer(room);
            if (!text)
                return -1;
            if (n != 0 && buffer.Read(text.get(), n * sizeof(char16_t)) != 0)
                return -1;
            text[n] = u'\0';
            m_texts[i] = std::move(text);
        }
        return result;
    }

    const char16_t* Text(int i) const { return m_texts[i] ? m_texts[i].get() : u""; }
    char16_t* MutableText(int i) { return m_texts[i].get(); }
    uint16_t Capacity() const { return capacity; }
    void SetText(int i, const char16_t* text) { cvnManeuverText::Copy(m_texts[i].get(), capacity, text); }
    void ClearTexts()
    {
        for (int i = 0; i < kTexts; ++i)
            SetText(i, u"");
    }

    int32_t matchingState = 0;
    HouseNumbers first;
    HouseNumbers second;

private:
    uint16_t capacity;
    std::unique_ptr<char16_t[]> m_texts[kTexts];
};
