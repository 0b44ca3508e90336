// Builds the packed records of layer cells for tests: the record frame (size word, box relative
// to the cell origin) and the payloads of the record kinds from their layouts: coordinate
// streams (first point by mode, delta runs in 8-bit, 16-bit or absolute form), feature codes
// behind their marker byte, line and area geometry. Every field can be given by hand so that a
// record can disagree with itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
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

    // Box feature: type byte, 16-bit id word, 16-bit value, then (words >= 3) the id's low
    // word and (words >= 4) the level.
    struct BoxFeature {
        uint8_t type = 0;
        uint32_t id = 0;
        uint16_t value = 0;
        int16_t level = 0;
        int words = 4;
    };
    static std::string BoxPayload(const BoxFeature& box);

    // The link word: id in bits 0-29, corner code in bits 30-31.
    static std::string LinkWord(uint32_t linkId, int corner);
    struct LinkHeader {
        uint16_t firstNode = 0;
        uint16_t secondNode = 0;
        uint8_t linkValue = 0;
        uint8_t classCode = 0;
        bool bit31 = false;    // extra byte present, or the long tail in the extended form
        uint32_t longValue = 0;
        uint16_t shortValue = 0;
    };
    static std::string LinkHeaderBytes(const LinkHeader& header);
    struct DetailHalf {
        uint16_t word = 0;
        uint32_t value = 0;        // 30 bits
        bool ownCell = false;      // bit 30: the record's own cell, no id follows
        uint32_t otherCell = 0;
    };
    // One half: word, value with bit 31 (first) and bit 30, the cell id unless own.
    static std::string DetailOneHalf(const DetailHalf& half, bool first);
    // Both halves: first as one half (bit 31 from firstBit31), then the second's value, cell
    // and word.
    static std::string DetailBothHalves(const DetailHalf& first, const DetailHalf& second, bool firstBit31);
    struct Tail {
        int32_t values[4] = {};
        uint8_t classCode = 0;
        uint8_t low = 0;
        uint8_t high = 0;
    };
    static std::string ShortTail(const Tail& tail);
    static std::string LongTail(const Tail& tail, bool classWordFirst);
    struct SubRecord {
        uint32_t value = 0;
        uint16_t words[4] = {};
    };
    // The sub-records, then the inner points (one fewer).
    static std::string SubRecords(const std::vector<SubRecord>& records, const std::vector<MapPoint>& inner);

    // Directed values, long form (18 bytes).
    static std::string DirectedLong(float a, float b, uint32_t id, uint16_t word, uint16_t first, bool flag,
                                    uint8_t firstClass, uint16_t second, uint8_t secondClass);
    // Compact form: flags byte, then the values, 4 bytes each where wide.
    static std::string DirectedCompact(uint8_t flags, const std::vector<std::pair<uint32_t, bool>>& values);

    // Entry tables: 29-byte entries, 2-byte flag entries (a second count when any, or when
    // forced), 28-byte entries.
    static std::string EntryTable(const std::vector<std::string>& wide, const std::vector<std::string>& flags,
                                  const std::vector<std::string>& split, bool secondCount = false);
    static std::string WordList(const std::vector<uint16_t>& words);

    // Text panel: items (fixed: 2 bytes each; variable: sizes then data), a 4-bit list when
    // given, the patterns each NUL-terminated.
    struct Panel {
        std::vector<std::string> items;
        bool variable = false;
        bool hasNibbles = false;
        std::vector<uint8_t> nibbles;
        std::vector<std::string> patterns;
    };
    static std::string PanelPayload(const Panel& panel);

    struct GroupEntry {
        uint8_t bytes[2] = {};
        uint8_t high = 0;
        uint8_t low = 0;
    };
    struct Group {
        uint8_t header[2] = {};    // not written for group 0
        std::vector<GroupEntry> entries;
    };
    struct NibbleList {
        uint8_t byte = 0;
        uint16_t value = 0;
        std::vector<uint8_t> nibbles;   // an even count, high nibble first
    };
    // groups[0] is group 0.
    static std::string GroupPayload(const std::vector<Group>& groups, const std::vector<NibbleList>& lists);

    struct NamedValue {
        std::string text;
        uint32_t value = 0;
        uint8_t byte = 0;
        uint16_t word = 0;
    };
    static std::string NamedValues(const std::vector<NamedValue>& values);

    // A place record (kind 16): category and subcategory as its two type bytes, the identifier,
    // the name and its texts as tab-separated parts, the group in the name-index word (stored
    // rotated, as the decoder turns it back) and the unique number as the trailing value.
    struct Place {
        uint8_t category = 255;
        uint8_t subcategory = 255;
        uint32_t id = 0;
        std::string name;
        std::vector<std::string> texts;
        uint16_t group = 0;
        uint32_t uniqueNumber = 0;
    };
    static std::string PlacePayload(const Place& place);
};

}  // namespace cvnMapTesting
