// The guidance side's configuration: the language and world-region codes the interface's
// locale gives, the parameter record of the guidance component with its explication-text
// callback, and the texts that callback supplies.
#pragma once

#include <QLocale>

#include <cstddef>
#include <cstdint>

#include "cvnOptionalPartsRecord.h"
#include "cvnSerialObject.h"

// Language code of the guidance voice and texts: 0 English (not UK), 1 UK English and the
// eastern European languages, 2 French ... 12 Japanese; 0 for any other language.
int GuidanceLanguageOf(const QLocale& locale);
// 2 for the European countries the guidance data covers, 0 elsewhere.
int WorldRegionOf(const QLocale& locale);

// The translation (context "EXPLICATIONS") of the maneuver text of kind, cut to capacity - 1
// wide characters and terminated. An unknown kind gives the empty text. 0; -1 for a null
// buffer or no room for the terminator.
int ExplicationText(int kind, char16_t* buffer, size_t capacity);
// The untranslated text of kind; null for an unknown kind.
const char* ExplicationSource(int kind);

using ExplicationCallback = int (*)(int kind, char16_t* buffer, size_t capacity);

// Item 0x05000020: up to four parameter groups, each present when its pointer in the record
// is set. The application fills only the first.
struct GuidanceParameters {
    ExplicationCallback explication = nullptr;
    int32_t first = 3;
    int32_t second = 2000;
    int32_t worldRegion = 0;
    int16_t third = 300;
    int16_t fourth = 1000;
    int16_t fifth = 50;
    int16_t sixth = 1000;
};

class cvnGuidanceConfig_t : public cvnSerialObject {
public:
    // The callback is an address in this process: only the numbers have a byte form.
    int Serialize(cvnCSerialBuffer& buffer) const override;
    int DeSerialize(cvnCSerialBuffer& buffer) override;

    // Makes the first group the only one present.
    void SetFirstGroup(const GuidanceParameters& group);
    // The first group; false while it is absent.
    bool FirstGroup(GuidanceParameters* group) const;

    cvnOptionalPartsRecord_t parts;
};
