#include "CRecordPayloadWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace cvnMapTesting {

namespace {

uint32_t Diff(int32_t a, int32_t b)
{
    return static_cast<uint32_t>(a) - static_cast<uint32_t>(b);
}

bool Fits8(int64_t v)
{
    return v >= -128 && v <= 127;
}

bool Fits16(int64_t v)
{
    return v >= -32768 && v <= 32767;
}

}  // namespace

void CRecordPayloadWriter::PutU8(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
}

void CRecordPayloadWriter::PutU16(std::string& out, uint32_t v)
{
    PutU8(out, v);
    PutU8(out, v >> 8);
}

void CRecordPayloadWriter::PutU32(std::string& out, uint32_t v)
{
    PutU16(out, v);
    PutU16(out, v >> 16);
}

std::string CRecordPayloadWriter::Frame(const RecordBox& box, const std::string& payload, MapPoint origin)
{
    std::string r;
    PutU16(r, static_cast<uint32_t>(20 + payload.size()));
    PutU16(r, 0);
    PutU32(r, Diff(box[0], origin.x));
    PutU32(r, Diff(box[1], origin.y));
    PutU32(r, Diff(box[2], origin.x));
    PutU32(r, Diff(box[3], origin.y));
    return r + payload;
}

RecordBox CRecordPayloadWriter::BoundingBox(const std::vector<MapPoint>& points)
{
    RecordBox b{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    for (const MapPoint& p : points) {
        b[0] = std::min(b[0], p.x);
        b[1] = std::min(b[1], p.y);
        b[2] = std::max(b[2], p.x);
        b[3] = std::max(b[3], p.y);
    }
    return b;
}

std::string CRecordPayloadWriter::FirstPoint(int mode, MapPoint p, const RecordBox& box)
{
    std::string out;
    switch (mode & 3) {
    case 0:
        PutU32(out, static_cast<uint32_t>(p.x));
        PutU32(out, static_cast<uint32_t>(p.y));
        break;
    case 1:
        PutU16(out, Diff(p.x, box[0]));
        PutU16(out, Diff(p.y, box[1]));
        break;
    case 2:
        PutU8(out, Diff(p.x, box[0]));
        PutU8(out, Diff(p.y, box[1]));
        break;
    default:
        break;
    }
    return out;
}

std::string CRecordPayloadWriter::DeltaRun(const std::vector<MapPoint>& points, DeltaForm form, bool escapes)
{
    std::string out;
    if (points.size() < 2) {
        return out;
    }
    if (form == DeltaForm::Shortest) {
        bool bytes = true;
        bool words = true;
        for (size_t i = 1; i < points.size(); ++i) {
            const int64_t dx = int64_t(points[i].x) - points[i - 1].x;
            const int64_t dy = int64_t(points[i].y) - points[i - 1].y;
            bytes = bytes && Fits8(dx) && Fits8(dy);
            words = words && Fits16(dx) && Fits16(dy);
        }
        const bool zeroFirst = points[1].x == points[0].x && points[1].y == points[0].y;
        if (bytes && !(escapes && zeroFirst)) {
            form = DeltaForm::Byte;
        } else if (words) {
            form = DeltaForm::Word;
        } else {
            form = DeltaForm::Absolute;
        }
    }
    if (form == DeltaForm::Word) {
        PutU16(out, 0);
    } else if (form == DeltaForm::Absolute) {
        PutU16(out, 0);
        PutU32(out, 0);
    }
    for (size_t i = 1; i < points.size(); ++i) {
        const uint32_t dx = Diff(points[i].x, points[i - 1].x);
        const uint32_t dy = Diff(points[i].y, points[i - 1].y);
        switch (form) {
        case DeltaForm::Byte:
            PutU8(out, dx);
            PutU8(out, dy);
            break;
        case DeltaForm::Word:
            PutU16(out, dx);
            PutU16(out, dy);
            break;
        default:
            PutU32(out, static_cast<uint32_t>(points[i].x));
            PutU32(out, static_cast<uint32_t>(points[i].y));
            break;
        }
    }
    return out;
}

std::string CRecordPayloadWriter::PlainCode(uint32_t value, int bytes)
{
    std::string out;
    if (bytes >= 2) {
        PutU16(out, value);
    }
    if (bytes >= 4) {
        PutU16(out, value >> 16 & 0xFF);
    }
    return out;
}

std::string CRecordPayloadWriter::LinePayload(const Line& line, const RecordBox& box)
{
    std::string out;
    PutU8(out, line.marker);
    PutU8(out, line.classByte);
    const auto n = static_cast<uint32_t>(line.points.size());
    PutU16(out, (n & 0x1FFF) | static_cast<uint32_t>(line.mode & 3) << 13 | (line.fixedEnds ? 0x8000u : 0u));
    if (line.fixedEnds) {
        // The run covers the inner points only, starting from the first corner.
        std::vector<MapPoint> inner(line.points.begin(), line.points.end() - (n >= 1 ? 1 : 0));
        out += DeltaRun(inner, line.form, line.escapes);
    } else {
        if (n >= 1) {
            out += FirstPoint(line.mode, line.points[0], box);
        }
        out += DeltaRun(line.points, line.form, line.escapes);
    }
    return out + line.code;
}

std::string CRecordPayloadWriter::AreaPayload(const Area& area, const RecordBox& box)
{
    std::string out;
    PutU8(out, area.marker);
    PutU8(out, area.classByte);
    uint32_t total = 0;
    for (const Ring& ring : area.rings) {
        total += static_cast<uint32_t>(ring.points.size());
    }
    PutU16(out, total);
    const auto r = static_cast<uint32_t>(area.rings.size());
    PutU16(out, (r & 0x3FFF) | static_cast<uint32_t>(r != 0 ? area.rings[0].mode & 3 : 0) << 14);
    uint32_t start = 0;
    for (uint32_t i = 0; i + 1 < r; ++i) {
        start += static_cast<uint32_t>(area.rings[i].points.size()) + 1;
        PutU16(out, (start & 0x3FFF) | static_cast<uint32_t>(area.rings[i + 1].mode & 3) << 14);
    }
    for (const Ring& ring : area.rings) {
        if (!ring.points.empty()) {
            out += FirstPoint(ring.mode, ring.points[0], box);
        }
        out += DeltaRun(ring.points, area.form, area.escapes);
    }
    PutU8(out, area.edgeFlagByte);
    if (area.edgeFlagByte == 0) {
        for (const Ring& ring : area.rings) {
            for (size_t i = 0; i < ring.points.size(); ++i) {
                PutU8(out, i < ring.flags.size() ? ring.flags[i] : 0);
            }
        }
    }
    // The payload starts at byte 20, so its parity is the record's.
    if (out.size() % 2 != 0) {
        PutU8(out, 0);
    }
    return out + area.code;
}

std::vector<MapPoint> CRecordPayloadWriter::StoredOutline(const Area& area)
{
    std::vector<MapPoint> out;
    for (const Ring& ring : area.rings) {
        out.insert(out.end(), ring.points.begin(), ring.points.end());
        if (!ring.points.empty()) {
            out.push_back(ring.points[0]);
        }
    }
    for (size_t k = area.rings.size() >= 3 ? area.rings.size() - 2 : 0; k >= 1; --k) {
        out.push_back(area.rings[k].points[0]);
    }
    if (area.rings.size() == 1) {
        out.pop_back();   // a single ring's closing point lies past the stored count
    }
    return out;
}

}  // namespace cvnMapTesting

namespace cvnMapTesting {

std::string CRecordPayloadWriter::BoxPayload(const BoxFeature& box)
{
    std::string out;
    PutU8(out, box.type);
    PutU16(out, box.words >= 3 ? box.id >> 16 : box.id);
    PutU16(out, box.value);
    if (box.words >= 3) {
        PutU16(out, box.id);
    }
    if (box.words >= 4) {
        PutU16(out, static_cast<uint16_t>(box.level));
    }
    return out;
}

std::string CRecordPayloadWriter::LinkWord(uint32_t linkId, int corner)
{
    std::string out;
    PutU32(out, (linkId & 0x3FFFFFFFu) | static_cast<uint32_t>(corner & 3) << 30);
    return out;
}

std::string CRecordPayloadWriter::LinkHeaderBytes(const LinkHeader& h)
{
    std::string out;
    PutU32(out, (h.firstNode & 0x1FFFu) | (h.secondNode & 0x1FFFu) << 13 | (h.linkValue & 3u) << 26 |
                    (h.classCode & 7u) << 28 | (h.bit31 ? 0x80000000u : 0u));
    PutU32(out, h.longValue);
    PutU16(out, h.shortValue);
    return out;
}

namespace {

uint32_t HalfValue(const CRecordPayloadWriter::DetailHalf& half)
{
    return (half.value & 0x3FFFFFFFu) | (half.ownCell ? 0x40000000u : 0u);
}

}  // namespace

std::string CRecordPayloadWriter::DetailOneHalf(const DetailHalf& half, bool first)
{
    std::string out;
    PutU16(out, half.word);
    PutU32(out, HalfValue(half) | (first ? 0x80000000u : 0u));
    if (!half.ownCell) {
        PutU32(out, half.otherCell);
    }
    return out;
}

std::string CRecordPayloadWriter::DetailBothHalves(const DetailHalf& first, const DetailHalf& second, bool firstBit31)
{
    std::string out = DetailOneHalf(first, firstBit31);
    PutU32(out, HalfValue(second));
    if (!second.ownCell) {
        PutU32(out, second.otherCell);
    }
    PutU16(out, second.word);
    return out;
}

std::string CRecordPayloadWriter::ShortTail(const Tail& t)
{
    std::string out;
    for (int32_t v : t.values) {
        PutU8(out, static_cast<uint32_t>(v));
    }
    PutU8(out, (t.classCode & 3u) << 6 | (t.high & 7u) << 3 | (t.low & 7u));
    return out;
}

std::string CRecordPayloadWriter::LongTail(const Tail& t, bool classWordFirst)
{
    std::string values;
    for (int32_t v : t.values) {
        PutU32(values, static_cast<uint32_t>(v));
    }
    std::string word;
    PutU16(word, (t.classCode & 3u) << 10 | (t.high & 0x1Fu) << 5 | (t.low & 0x1Fu));
    return classWordFirst ? word + values : values + word;
}

std::string CRecordPayloadWriter::SubRecords(const std::vector<SubRecord>& records, const std::vector<MapPoint>& inner)
{
    std::string out;
    for (const SubRecord& r : records) {
        PutU32(out, r.value);
        for (uint16_t w : r.words) {
            PutU16(out, w);
        }
    }
    for (const MapPoint& p : inner) {
        PutU32(out, static_cast<uint32_t>(p.x));
        PutU32(out, static_cast<uint32_t>(p.y));
    }
    return out;
}

std::string CRecordPayloadWriter::DirectedLong(float a, float b, uint32_t id, uint16_t word, uint16_t first, bool flag,
                                               uint8_t firstClass, uint16_t second, uint8_t secondClass)
{
    std::string out;
    uint32_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    PutU32(out, bits);
    std::memcpy(&bits, &b, sizeof bits);
    PutU32(out, bits);
    PutU32(out, id);
    PutU16(out, word);
    PutU16(out, (first & 0x1FFFu) | (flag ? 0x2000u : 0u) | (firstClass & 3u) << 14);
    PutU16(out, (second & 0x3FFFu) | (secondClass & 3u) << 14);
    return out;
}

std::string CRecordPayloadWriter::DirectedCompact(uint8_t flags, const std::vector<std::pair<uint32_t, bool>>& values)
{
    std::string out;
    PutU8(out, flags);
    for (const auto& [value, wide] : values) {
        if (wide) {
            PutU32(out, value);
        } else {
            PutU8(out, value);
        }
    }
    return out;
}

std::string CRecordPayloadWriter::EntryTable(const std::vector<std::string>& wide, const std::vector<std::string>& flags,
                                             const std::vector<std::string>& split, bool secondCount)
{
    std::string out;
    const bool second = secondCount || !flags.empty();
    PutU16(out, static_cast<uint32_t>(wide.size()) | (second ? 0x8000u : 0u));
    if (second) {
        PutU16(out, static_cast<uint32_t>(flags.size()));
    }
    for (const std::string& e : wide) {
        out += e;
    }
    for (const std::string& e : flags) {
        out += e;
    }
    for (const std::string& e : split) {
        out += e;
    }
    return out;
}

std::string CRecordPayloadWriter::WordList(const std::vector<uint16_t>& words)
{
    std::string out;
    for (uint16_t w : words) {
        PutU16(out, w);
    }
    return out;
}

std::string CRecordPayloadWriter::PanelPayload(const Panel& panel)
{
    std::string out;
    PutU16(out, (static_cast<uint32_t>(panel.items.size()) & 0x3FFF) | (panel.variable ? 0x4000u : 0u) |
                    (panel.hasNibbles ? 0x8000u : 0u));
    if (panel.variable) {
        for (const std::string& item : panel.items) {
            PutU8(out, static_cast<uint32_t>(item.size()));
        }
    }
    for (const std::string& item : panel.items) {
        out += item;
    }
    if (panel.hasNibbles) {
        PutU8(out, static_cast<uint32_t>(panel.nibbles.size()));
        for (size_t i = 0; i < panel.nibbles.size(); i += 2) {
            const uint32_t low = i + 1 < panel.nibbles.size() ? panel.nibbles[i + 1] : 0;
            PutU8(out, static_cast<uint32_t>(panel.nibbles[i]) << 4 | low);
        }
    }
    for (const std::string& pattern : panel.patterns) {
        out += pattern;
        out.push_back('\0');
    }
    return out;
}

std::string CRecordPayloadWriter::GroupPayload(const std::vector<Group>& groups, const std::vector<NibbleList>& lists)
{
    std::string out;
    PutU8(out, static_cast<uint32_t>(groups.size() - 1));
    PutU8(out, static_cast<uint32_t>(lists.size()));
    PutU8(out, static_cast<uint32_t>(groups[0].entries.size()));
    for (size_t k = 1; k < groups.size(); ++k) {
        PutU8(out, static_cast<uint32_t>(groups[k].entries.size()));
    }
    for (const NibbleList& l : lists) {
        PutU8(out, static_cast<uint32_t>(l.nibbles.size() / 2));
    }
    for (size_t k = 0; k < groups.size(); ++k) {
        if (k != 0) {
            PutU8(out, groups[k].header[0]);
            PutU8(out, groups[k].header[1]);
        }
        for (const GroupEntry& e : groups[k].entries) {
            PutU8(out, e.bytes[0]);
            PutU8(out, e.bytes[1]);
            PutU8(out, static_cast<uint32_t>(e.high & 0x0F) << 4 | (e.low & 0x0F));
        }
    }
    for (const NibbleList& l : lists) {
        PutU8(out, l.byte);
        PutU16(out, l.value);
        for (size_t i = 0; i + 1 < l.nibbles.size(); i += 2) {
            PutU8(out, static_cast<uint32_t>(l.nibbles[i] & 0x0F) << 4 | (l.nibbles[i + 1] & 0x0F));
        }
    }
    return out;
}

std::string CRecordPayloadWriter::NamedValues(const std::vector<NamedValue>& values)
{
    std::string out;
    PutU8(out, static_cast<uint32_t>(values.size()));
    for (const NamedValue& v : values) {
        PutU8(out, static_cast<uint32_t>(v.text.size()));
        out += v.text;
        PutU32(out, v.value);
        PutU8(out, v.byte);
        PutU16(out, v.word);
    }
    return out;
}

std::string CRecordPayloadWriter::PlacePayload(const Place& place)
{
    std::string out;
    PutU8(out, place.category);
    PutU8(out, place.subcategory);
    PutU32(out, place.id);
    out += place.name;
    for (const std::string& text : place.texts) {
        out += '\t';
        out += text;
    }
    PutU8(out, 0);   // name-index mark
    PutU16(out, static_cast<uint16_t>(place.group << 4 | place.group >> 12));
    PutU8(out, 1);   // trailing mark
    PutU32(out, place.uniqueNumber);
    return out;
}

}  // namespace cvnMapTesting
