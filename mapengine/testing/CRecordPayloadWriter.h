// Builds the packed records of layer cells for tests: the record frame (size word, box relative
// to the cell origin) and the payloads of the record kinds from their layouts: coordinate
// streams (first point by mode, delta runs in 8-bit, 16-bit or absolute form), feature codes
// behind their marker byte, line and area geometry. Every field can be given by hand so that a
// record can disagree with itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct MapPoint {
    int32_t x = 0;
    int32_t y = 0;
};

using RecordBox = std::array<int32_t, 4>;   // minimum x, minimum y, maximum x, maximum y

enum class DeltaForm { Shortest, Byte, Word, Absolute };

class CRecordPayloadWriter {
public:
    static void PutU8(std::string& out, uint32_t v);
    static void PutU16(std::string& out, uint32_t v);
    static void PutU32(std::string& out, uint32_t v);

    // Size word, a zero word, the box less the cell origin, then the payload at byte 20.
    static std::string Frame(const RecordBox& box, const std::string& payload, MapPoint origin = {});
    // The smallest box around the points.
    static RecordBox BoundingBox(const std::vector<MapPoint>& points);

    // The first point by its mode: 0 absolute, 1 and 2 16-bit and 8-bit offsets from the box
    // minimum, 3 nothing (the point is the box minimum).
    static std::string FirstPoint(int mode, MapPoint p, const RecordBox& box);
    // The steps from points[0] to each later point. Shortest picks 8-bit deltas where they fit
    // (not when escapes are on and the first step is (0, 0)), else 16-bit, else absolute;
    // the two wider forms carry their escape bytes.
    static std::string DeltaRun(const std::vector<MapPoint>& points, DeltaForm form, bool escapes);
    // A plain feature code behind a marker (0-248, 255): 0, 2 or 4 bytes.
    static std::string PlainCode(uint32_t value, int bytes);

    struct Line {
        uint8_t marker = 1;
        uint8_t classByte = 0;
        std::vector<MapPoint> points;
        int mode = 0;              // first-point mode, or the corner code with fixed ends
        bool fixedEnds = false;    // the first and last point are box corners, not stored
        DeltaForm form = DeltaForm::Shortest;
        bool escapes = false;      // the layer allows escapes and the box is not a point
        std::string code;          // written after the geometry
    };
    static std::string LinePayload(const Line& line, const RecordBox& box);

    struct Ring {
        std::vector<MapPoint> points;   // without the closing point
        int mode = 0;
        std::vector<uint8_t> flags;     // one per point when the area's edge-flag byte is 0
    };
    struct Area {
        uint8_t marker = 1;
        uint8_t classByte = 0;
        std::vector<Ring> rings;
        uint8_t edgeFlagByte = 1;
        DeltaForm form = DeltaForm::Shortest;
        bool escapes = false;
        std::string code;
    };
    static std::string AreaPayload(const Area& area, const RecordBox& box);
    // The stored outline a decoder builds: rings closed, then the return points.
    static std::vector<MapPoint> StoredOutline(const Area& area);
};

}  // namespace cvnMapTesting
