#include "CRecordPayloadWriter.h"

#include <algorithm>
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
