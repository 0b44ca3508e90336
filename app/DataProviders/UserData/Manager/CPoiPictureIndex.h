// The custom point-of-interest pictures: PNG files in the custom POI folders, each with a stable
// id from 60001 to 62000 kept in a small map file across restarts, and their decoding into the
// device's 16-bit bitmaps. The user-data manager builds the index at start-up; the import style
// registry uses its decoders.
#pragma once

#include "IPictureProvider.h"

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace UserDataObjects {

// RGB565: (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3.
constexpr uint16_t Rgb565(unsigned red, unsigned green, unsigned blue)
{
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

// A picture in the device's form. 16 bits per pixel: one RGB565 word a pixel; 32 bits: the
// RGB565 word and then the alpha word (alpha >> 2) << 10. Rows from the top, no padding.
struct DeviceBitmap {
    static constexpr uint8_t kAlphaFlag = 0x80;
    static constexpr uint8_t kColourKeyFlag = 0x10;

    uint8_t flags = 0;
    uint8_t bitsPerPixel = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t colourKey = 0;
    std::unique_ptr<uint16_t[]> pixels;

    size_t WordCount() const { return size_t{width} * height * (bitsPerPixel / 16); }
};

// The renderer's bitmap reference element: the values 2, 1, 1 and the bitmap it draws, which it
// owns here (the index's cache is its only holder).
struct BitmapElement {
    int32_t type = 2;
    int32_t count = 1;
    int32_t layer = 1;
    std::unique_ptr<DeviceBitmap> bitmap;

    QSize Size() const { return bitmap ? QSize(bitmap->width, bitmap->height) : QSize(); }
};

class CPoiPictureIndex : public IPictureProvider {
public:
    static constexpr int32_t kFirstId = 60001;
    static constexpr int32_t kLastId = 62000;
    // A map file line holds at most 511 UTF-16 units with its carriage return and line feed.
    static constexpr int kMaxLineUnits = 511;
    static constexpr int kMaxPathUnits = kMaxLineUnits - 2;
    // Larger pictures are refused before they are decoded (the screen is 240 x 320).
    static constexpr int kMaxPictureSide = 4096;
    static constexpr qint64 kMaxPngBytes = 16 * 1024 * 1024;
    static constexpr int32_t kNoColourKey = 0x03000000;

    CPoiPictureIndex() = default;
    ~CPoiPictureIndex() override;
    CPoiPictureIndex(const CPoiPictureIndex&) = delete;
    CPoiPictureIndex& operator=(const CPoiPictureIndex&) = delete;

    // Loads the map file (a null path keeps the one given before), scans the folders in order;
    // the number of pictures in the index.
    int Build(const QStringList& folders, const QString& mapPath);
    // Writes the index to the path, or to the map file of Build for a null path.
    bool Save(const QString& path = QString()) const;
    // The id of a path in the index, compared without case; 0 when none.
    int32_t Find(const QString& path) const;
    // The id of the path: its id when indexed, else the proposed one (ids below 60000, and
    // above 62000, take the next free id). 0 when no id from 60001 to 62000 is left: a picture
    // past 62000 is refused rather than taking another's id.
    int32_t Add(const QString& path, int32_t proposedId);
    // The PNG files of a folder (its path ends with a backslash) and its sub-folders that were
    // not yet indexed; the number added.
    int Scan(const QString& folder);

    const ElementArray* GetImageNode(int id) override;
    std::unique_ptr<DeviceBitmap> LoadPicture(const QString& path) override;
    std::unique_ptr<DeviceBitmap> LoadPictureFromMemory(const char* bytes, size_t length) override;
    void ClearCache() override;

    // Source pixels of bytesPerPixel 3 (blue, green, red) or 4 (blue, green, red, alpha), row
    // by row bytesPerLine apart, into the bitmap whose width and height are set. Supported: alpha
    // mode 0 (the pixels decide), colour-key mode with top byte 3 (no key), no dithering, byte
    // order 1. The pixels' byte size; -1 when the buffer cannot be had or a parameter is not
    // supported.
    static int ConvertToDeviceBitmap(const uint8_t* source, qsizetype bytesPerLine, DeviceBitmap& bitmap,
                                     int alphaMode, int32_t colourKeyMode, bool dither, int bytesPerPixel,
                                     int byteOrder);

    // The index as the point-of-interest details screen reads it.
    const std::map<int32_t, QString>& Pictures() const { return m_pictures; }
    int NewPictures() const { return m_newPictures; }
    const QString& MapFilePath() const { return m_mapFilePath; }

    // The debug log of the scans and loads.
    static QString LogPath();

private:
    struct CacheEntry {
        int32_t id = 0;
        ElementArray elements;
    };

    int ScanFolder(const QString& folder, int depth);
    void Put(int32_t id, const QString& path);
    void LoadMapFile();
    std::unique_ptr<DeviceBitmap> Decode(const QByteArray& png) const;

    int32_t m_alphaMode = 0;
    bool m_dither = false;
    QString m_mapFilePath;
    int m_newPictures = 0;
    int32_t m_colourKeyMode = kNoColourKey;
    std::map<int32_t, QString> m_pictures;
    // The ids of each path compared without case, so that a scan of many files stays linear.
    QMultiHash<QString, int32_t> m_idsByFoldedPath;
    int32_t m_lastId = kFirstId - 1;
    std::vector<CacheEntry> m_cache;
};

}  // namespace UserDataObjects
