// The legend part of a map record: legend colours and classes of one map. The operations
// answer neutrally unless an implementation overrides them.
#pragma once

#include <cstddef>
#include <cstdint>

class CIniFile;
class ILegendFeatureTypes;

class ILegendPart {
public:
    static constexpr uint16_t kNoValue = 0xFFFF;

    virtual ~ILegendPart() = default;

    // The style of a feature code of a record kind. With translate set the code goes through
    // the kind's style table first (def when it has no entry; the colour outputs, either of
    // which may be null, are filled from the entry); clamp folds the result into the range
    // the renderer draws.
    virtual uint16_t MapCode(uint16_t /*code*/, int /*kind*/, uint16_t /*def*/, uint32_t* /*colour*/,
                             uint16_t* /*colour4*/, int /*translate*/, int /*clamp*/)
    {
        return kNoValue;
    }
    // The codes of a record kind whose style is style, in code order, at most max of them;
    // their number.
    virtual int FindCodes(uint16_t /*style*/, int /*kind*/, uint16_t* /*codes*/, int /*max*/) { return 0; }
    // Reads the part's style tables from the map's configuration (section: where its
    // attribute-to-icon keys stand) for map number map; a part without tables reads nothing.
    virtual void Load(CIniFile& /*ini*/, const char* /*section*/, const ILegendFeatureTypes* /*types*/,
                      uint16_t /*map*/)
    {
    }
    // Prepares the map's entries of the layer table: entry i's field lies at
    // fields + i * stride, for i below tableCount. 1 when done.
    virtual int PrepareLayers(uint8_t* /*fields*/, size_t /*stride*/, uint32_t /*tableCount*/) { return 0; }
};
