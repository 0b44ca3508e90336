#include "CExtValueView.h"

#include "CFeatureCursor.h"
#include "CFeatureRecords.h"
#include "CScale.h"
#include "ILayerStateSources.h"
#include "CTextRecord.h"

#include <cstring>
#include <new>

namespace {

char* CopyText(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy != nullptr) {
        std::memcpy(copy, text, length + 1);
    }
    return copy;
}

// The record's text for a value, when it has one that is not empty.
char* ValueText(const ExtValueInput& in)
{
    return in.hasText && in.text != nullptr && in.text[0] != '\0' ? CopyText(in.text) : nullptr;
}

int32_t BigEndian32(const uint8_t* b)
{
    const uint32_t u = (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
                       (static_cast<uint32_t>(b[2]) << 8) | b[3];
    return static_cast<int32_t>(u);
}

bool Fits(const ExtValueInput& in, uint32_t kind, uint16_t count)
{
    return in.kind == kind && in.count == count && in.bytes != nullptr;
}

}  // namespace

ExtValueInput ExtValueInput::Of(const CFeatureExtRecord& record)
{
    ExtValueInput in;
    in.kind = record.GetMarineType();
    in.bytes = record.RawBytes();
    in.count = record.RawCount();
    in.first = record.FirstByte();
    in.second = record.SecondByte();
    in.hasText = (record.Flags() & CFeatureExtRecord::kMarineTextFound) != 0;
    in.text = record.MarineText();
    return in;
}

int CViewZoomLevels::CurrentZoomLevel(uint16_t mapIndex) const
{
    if (m_view == nullptr) {
        return -1;
    }
    // The zoom tables are the maps' own, by map index.
    const uint8_t level = ScaleTableLevelOfScale(m_view->CurrentScale(), mapIndex);
    return level == 255 ? -1 : level;
}

namespace ExtValueDecode {

int ScaledValue(const ExtValueInput& in, ExtValueText* out)
{
    if (out == nullptr || !Fits(in, kScaledKind, 2)) {
        return 0;
    }
    static constexpr double kDivisors[4] = {10.0, 1.0, 0.1, 0.01};
    const uint16_t word = static_cast<uint16_t>((in.bytes[0] << 8) | in.bytes[1]);
    // The low 14 bits are a signed number.
    int32_t m = word & 0x3FFF;
    if ((m & 0x2000) != 0) {
        m -= 0x4000;
    }
    out->value = m / kDivisors[word >> 14];
    out->text = ValueText(in);
    return 1;
}

int TenthsValue(const ExtValueInput& in, uint32_t kind, ExtValueText* out)
{
    if (out == nullptr || (kind != kTenthsKind && kind != kTenthsKind5) || !Fits(in, kind, 4)) {
        return 0;
    }
    out->value = BigEndian32(in.bytes) * 0.1;
    out->text = ValueText(in);
    return 1;
}

int TenthsPair(const ExtValueInput& in, ExtValuePair* out)
{
    if (out == nullptr || !Fits(in, kTenthsPairKind, 8)) {
        return 0;
    }
    out->first = BigEndian32(in.bytes) * 0.1;
    out->second = BigEndian32(in.bytes + 4) * 0.1;
    out->text = ValueText(in);
    return 1;
}

int HundredthsPair(const ExtValueInput& in, ExtHundredthsPair* out)
{
    if (out == nullptr || !Fits(in, kHundredthsKind, 5)) {
        return 0;
    }
    out->flags = in.bytes[0];
    out->first = static_cast<uint16_t>(((in.bytes[1] << 8) | in.bytes[2]) / 100);
    out->second = static_cast<uint16_t>(((in.bytes[3] << 8) | in.bytes[4]) / 100);
    return 1;
}

int LevelEntry(const ExtValueInput& in, int zoomLevel, const char* fullName, ExtLevelEntry* out)
{
    if (out == nullptr || in.kind != kLevelKind || in.bytes == nullptr || fullName == nullptr ||
        fullName[0] == '\0') {
        return 0;
    }
    const int first = in.first;
    const int second = in.second;
    const int count = second - first;
    if (count >= static_cast<int>(kMaxLevelSpan)) {
        return 0;
    }
    // The entries run from the highest level down; the one wanted is the zoom level's.
    int n = 0;
    while (first + n <= second && !(zoomLevel >= first && zoomLevel <= first + n)) {
        ++n;
    }
    if (first + n > second) {
        return 0;
    }
    const int wanted = count - n;
    int step = 0;
    uint32_t at = 0;
    while (at < in.count) {
        if (in.bytes[at] == kLevelGap) {
            if (at == 0 || step == wanted) {
                return 0;
            }
            ++step;
            ++at;
            continue;
        }
        if (at + 5 > in.count) {
            return 0;
        }
        if (step == wanted) {
            const uint8_t* e = in.bytes + at;
            char* text = CopyText(fullName);
            if (text == nullptr) {
                return 0;
            }
            out->visible = (e[0] & 0x80) != 0;
            out->mode = (e[0] >> 5) & 0x03;
            out->flagB = (e[0] & 0x08) != 0;
            out->size = e[0] & 0x07;
            const int32_t w = (e[1] << 8) | e[2];
            out->angle = w & 0x1FF;
            out->high = w & 0x200;
            out->dx = static_cast<int8_t>(e[3]);
            out->dy = static_cast<int8_t>(e[4]);
            out->text = text;
            return 1;
        }
        ++step;
        at += 5;
    }
    return 0;
}

}  // namespace ExtValueDecode

CFeatureExtRecord* CExtValueView::Record() const
{
    return m_cursor != nullptr ? m_cursor->GetExtRecord() : nullptr;
}

uint32_t CExtValueView::GetValueKind() const
{
    const CFeatureExtRecord* record = Record();
    return record != nullptr ? record->GetMarineType() : kNoRecordKind;
}

int CExtValueView::GetScaledValue(ExtValueText* out) const
{
    const CFeatureExtRecord* record = Record();
    return record != nullptr ? ExtValueDecode::ScaledValue(ExtValueInput::Of(*record), out) : 0;
}

int CExtValueView::GetTenthsValue(ExtValueText* out) const
{
    const CFeatureExtRecord* record = Record();
    return record != nullptr
               ? ExtValueDecode::TenthsValue(ExtValueInput::Of(*record), ExtValueDecode::kTenthsKind, out)
               : 0;
}

int CExtValueView::GetTenthsValueKind5(ExtValueText* out) const
{
    const CFeatureExtRecord* record = Record();
    return record != nullptr
               ? ExtValueDecode::TenthsValue(ExtValueInput::Of(*record), ExtValueDecode::kTenthsKind5, out)
               : 0;
}

int CExtValueView::GetTenthsPair(ExtValuePair* out) const
{
    const CFeatureExtRecord* record = Record();
    return record != nullptr ? ExtValueDecode::TenthsPair(ExtValueInput::Of(*record), out) : 0;
}

int CExtValueView::GetHundredthsPair(ExtHundredthsPair* out) const
{
    const CFeatureExtRecord* record = Record();
    return record != nullptr ? ExtValueDecode::HundredthsPair(ExtValueInput::Of(*record), out) : 0;
}

int CExtValueView::GetLevelEntry(ExtLevelEntry* out) const
{
    const CFeatureExtRecord* record = Record();
    const IExtValueZoom* zoom = m_cursor != nullptr ? m_cursor->Zoom() : nullptr;
    if (record == nullptr || zoom == nullptr) {
        return 0;
    }
    CTextRecord* text = m_cursor->GetTextRecord();
    const CFeatureAttrRecord* attr = m_cursor->GetAttributeRecord();
    if (text == nullptr || attr == nullptr) {
        return 0;
    }
    const char* name = text->GetFullName();
    const int level = zoom->CurrentZoomLevel(attr->Position().mapIndex);
    return ExtValueDecode::LevelEntry(ExtValueInput::Of(*record), level, name, out);
}

bool CExtValueView::HasText() const
{
    const CFeatureExtRecord* record = Record();
    return record != nullptr && (record->Flags() & CFeatureExtRecord::kMarineTextFound) != 0;
}

const char* CExtValueView::GetText() const
{
    const CFeatureExtRecord* record = Record();
    return record != nullptr ? record->MarineText() : nullptr;
}

int ComparePairKey(const KeyValuePair& a, const KeyValuePair& b)
{
    return a.key == b.key ? static_cast<int>(a.value) - static_cast<int>(b.value)
                          : static_cast<int>(a.key) - static_cast<int>(b.key);
}

void FreePairArrays(PairArrays* record)
{
    if (record == nullptr) {
        return;
    }
    delete[] record->keys;
    delete[] record->values;
    record->keys = nullptr;
    record->values = nullptr;
    record->count = 0;
}
