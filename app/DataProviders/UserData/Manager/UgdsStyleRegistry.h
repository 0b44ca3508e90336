// The drawing styles of KML and KMZ imports: while the store reads such a file it asks the
// user-data manager (UgdsManager::LookUpStyle) for a style number of the user-data skin UGDS.msd
// for each style text it meets. These are the pieces of that registry that stand on their own.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace UserDataObjects {

struct DeviceBitmap;

// What the registry builds for a style number. Appending it to UGDS.msd stores nothing in this
// system (the skin is mapped read-only); the manager's services may watch what would be added.
struct ImportStyleElement {
    static constexpr int kLineSection = 1;
    static constexpr int kAreaSection = 2;
    static constexpr int kPointSection = 3;

    int section = 0;  // the skin's root child
    uint16_t number = 0;
    // The style's values in order: a line (0, colour, 1, 5, 0, width); an area with fill (1, 0, 0,
    // 8, then 1, fill colour, 1, 5, then 6, then 1, outline colour, 1, 2, width), without fill
    // the last five alone; a point (2, 1, 1).
    std::vector<int32_t> values;
    // Points: the bitmap node and its position in the section's element list.
    QByteArray bitmapNode;
    int32_t imageIndex = -1;
};

// KML aabbggrr to the style colour: transparency (255 - aa) in the top byte, RGB565 below.
uint32_t KmlColorToStyleColor(uint32_t kml);

// The bitmap node of a skin's element list: 24 bytes (length, 0 children, colour key, 0, width,
// height, flags, bits per pixel, two zero bytes) and the pixels, zero-padded to 4 bytes.
QByteArray BuildBitmapNode(const DeviceBitmap& bitmap);

// A KMZ entry is read whole only up to this size: larger ones, by their claim or by what they
// inflate to, are skipped.
constexpr qint64 kMaxKmzEntryBytes = 4 * 1024 * 1024;

struct KmzPictureCounts {
    int pngEntries = 0;
    int taken = 0;
    int skipped = 0;
    // The most bytes inflated for one entry.
    qint64 largestRead = 0;
};

// The PNG entries of a KMZ archive (a device path), each read whole in pieces of at most
// maxEntryBytes and handed to take with its name (from UTF-8). Entries that are larger, do not
// read completely or fail their checksum are skipped.
KmzPictureCounts ReadKmzPictures(const QString& devicePath, qint64 maxEntryBytes,
                                 const std::function<void(const QString& name, const QByteArray& bytes)>& take);

}  // namespace UserDataObjects
