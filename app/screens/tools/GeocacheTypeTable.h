// The 13 geocache types as the awards count them: type bit, the key of the type's line in the
// awards file (also its display name) and the icon of its award image.
#pragma once

#include <QByteArray>
#include <QString>

struct GeocacheTypeInfo {
    int typeBit;
    const char* key;
    QString displayName;
    const char* iconFile;
};

constexpr int kGeocacheTypeCount = 13;
// The type bit of APE caches, counted apart from the others.
constexpr int kApeCacheTypeBit = 0x10;

// In type-bit order; row n has the bit 1 << n.
const GeocacheTypeInfo* GeocacheTypeTable();
