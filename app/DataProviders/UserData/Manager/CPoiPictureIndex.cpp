#include "CPoiPictureIndex.h"

#include "cvnHost.h"
#include "cvnHostFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <new>
#include <optional>

namespace UserDataObjects {

namespace {

// Far more than the 2000 records of at most 511 units the index can hold.
constexpr qint64 kMaxMapFileBytes = 8 * 1024 * 1024;
// Sub-folders below a picture folder; deeper ones are not scanned (a folder loop ends here).
constexpr int kMaxFolderDepth = 16;
// Alpha below this (top five bits not all set) gives the bitmap an alpha channel.
constexpr unsigned kOpaqueAlpha = 0xF8;

std::u16string Units(const QString& text) { return text.toStdU16String(); }

// The file's bytes, at most limit of them; nullopt when it does not open or is larger.
std::optional<QByteArray> ReadWholeFile(const QString& path, qint64 limit, bool readWrite, bool cutAtLimit)
{
    if (path.isEmpty())
        return std::nullopt;
    const unsigned access = readWrite ? (cvnHost::kAccessRead | cvnHost::kAccessWrite) : cvnHost::kAccessRead;
    cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(Units(path), access, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file)
        return std::nullopt;
    const std::optional<cvnHost::FileStat> stat = file->Stat();
    if (!stat || stat->directory)
        return std::nullopt;
    if (stat->size > static_cast<uint64_t>(limit) && !cutAtLimit)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(std::min<uint64_t>(stat->size, static_cast<uint64_t>(limit))), '\0');
    qsizetype done = 0;
    while (done < bytes.size()) {
        const std::optional<uint32_t> read =
            file->Read(bytes.data() + done, static_cast<uint32_t>(std::min<qsizetype>(bytes.size() - done, 1 << 20)));
        if (!read || *read == 0)
            break;
        done += *read;
    }
    bytes.truncate(done);
    return bytes;
}

void Log(const QByteArray& text)
{
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(Units(CPoiPictureIndex::LogPath()), cvnHost::kAccessAppend,
                                                         cvnHost::Disposition::OpenAlways, cvnHost::Sharing::ReadWrite);
    if (!file)
        return;
    const QByteArray line = QByteArray::number(cvnHost::TickCount()) + text + '\n';
    file->Write(line.constData(), static_cast<uint32_t>(line.size()));
}

void PutWord(QByteArray& out, uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    out.append(bytes, 4);
}

void PutUnit(QByteArray& out, char16_t unit)
{
    out.append(static_cast<char>(unit & 0xFF));
    out.append(static_cast<char>(unit >> 8));
}

// The PNG decoded as 32-bit pixels (blue, green, red, alpha in memory), whatever its own
// format: palette and grey images too. Null when it does not decode or is too large.
QImage DecodePng(const QByteArray& png)
{
    if (png.isEmpty() || png.size() > CPoiPictureIndex::kMaxPngBytes)
        return {};
    QBuffer buffer;
    buffer.setData(png);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, "PNG");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > CPoiPictureIndex::kMaxPictureSide ||
        size.height() > CPoiPictureIndex::kMaxPictureSide)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

std::unique_ptr<DeviceBitmap> ToDeviceBitmap(const QImage& argb, int32_t alphaMode, int32_t colourKeyMode, bool dither)
{
    auto bitmap = std::make_unique<DeviceBitmap>();
    bitmap->width = static_cast<uint16_t>(argb.width());
    bitmap->height = static_cast<uint16_t>(argb.height());
    if (CPoiPictureIndex::ConvertToDeviceBitmap(argb.constBits(), argb.bytesPerLine(), *bitmap, alphaMode,
                                                colourKeyMode, dither, 4, 1) < 0)
        return nullptr;
    return bitmap;
}

}  // namespace

CPoiPictureIndex::~CPoiPictureIndex()
{
    ClearCache();
    m_pictures.clear();
    m_idsByFoldedPath.clear();
}

QString CPoiPictureIndex::LogPath() { return QStringLiteral("\\HDD\\Picts.txt"); }

int CPoiPictureIndex::Build(const QStringList& folders, const QString& mapPath)
{
    if (!mapPath.isNull())
        m_mapFilePath = mapPath;
    m_newPictures = 0;
    LoadMapFile();
    for (const QString& folder : folders)
        Scan(folder);
    m_newPictures = static_cast<int>(m_pictures.size()) - m_newPictures;
    return static_cast<int>(m_pictures.size());
}

void CPoiPictureIndex::LoadMapFile()
{
    // Opened for reading and writing: a read-only map file counts as absent, as it could not be
    // written anew.
    const std::optional<QByteArray> bytes = ReadWholeFile(m_mapFilePath, kMaxMapFileBytes, true, true);
    if (!bytes || bytes->size() < 4)
        return;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->constData());
    const qsizetype size = bytes->size();
    const auto word = [data](qsizetype at) {
        return uint32_t{data[at]} | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 |
               uint32_t{data[at + 3]} << 24;
    };
    const uint32_t count = word(0);
    qsizetype at = 4;
    for (uint32_t record = 0; record < count; ++record) {
        if (size - at < 4)
            break;
        const auto id = static_cast<int32_t>(word(at));
        at += 4;
        // One line up to and including its line feed; a line that does not end in carriage
        // return and line feed within its units is no record, and ends the loading.
        QString line;
        bool ended = false;
        while (line.size() < kMaxLineUnits && size - at >= 2) {
            const auto unit = static_cast<char16_t>(data[at] | data[at + 1] << 8);
            at += 2;
            line.append(QChar(unit));
            if (unit == u'\n') {
                ended = true;
                break;
            }
        }
        if (!ended || !line.endsWith(QLatin1String("\r\n")))
            break;
        line.chop(2);
        Add(line, id);
    }
    m_newPictures = static_cast<int>(m_pictures.size());
}

bool CPoiPictureIndex::Save(const QString& path) const
{
    const QString target = path.isNull() ? m_mapFilePath : path;
    if (target.isEmpty())
        return false;
    QByteArray bytes;
    PutWord(bytes, static_cast<uint32_t>(m_pictures.size()));
    for (const auto& [id, picture] : m_pictures) {
        PutWord(bytes, static_cast<uint32_t>(id));
        for (const QChar c : picture)
            PutUnit(bytes, c.unicode());
        PutUnit(bytes, u'\r');
        PutUnit(bytes, u'\n');
    }
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(Units(target), cvnHost::kAccessWrite,
                                                         cvnHost::Disposition::CreateAlways,
                                                         cvnHost::Sharing::ReadWrite);
    if (!file)
        return false;
    const std::optional<uint32_t> written = file->Write(bytes.constData(), static_cast<uint32_t>(bytes.size()));
    return written && *written == static_cast<uint32_t>(bytes.size());
}

int32_t CPoiPictureIndex::Find(const QString& path) const
{
    // The lowest id of the path: the first in ascending id order.
    int32_t found = 0;
    const QString folded = path.toCaseFolded();
    for (auto it = m_idsByFoldedPath.constFind(folded); it != m_idsByFoldedPath.cend() && it.key() == folded; ++it) {
        if (found == 0 || it.value() < found)
            found = it.value();
    }
    return found;
}

void CPoiPictureIndex::Put(int32_t id, const QString& path)
{
    const auto old = m_pictures.find(id);
    if (old != m_pictures.end())
        m_idsByFoldedPath.remove(old->second.toCaseFolded(), id);
    m_pictures[id] = path;
    m_idsByFoldedPath.insert(path.toCaseFolded(), id);
}

int32_t CPoiPictureIndex::Add(const QString& path, int32_t proposedId)
{
    if (const int32_t known = Find(path); known != 0)
        return known;
    // A longer path could not be read back from the map file.
    if (path.size() > kMaxPathUnits)
        return 0;
    int32_t id = proposedId;
    if (id < kFirstId - 1 || id > kLastId) {
        if (m_lastId >= kLastId)
            return 0;
        id = m_lastId + 1;
    }
    Put(id, path);
    m_lastId = std::max(m_lastId, id);
    return id;
}

int CPoiPictureIndex::Scan(const QString& folder) { return ScanFolder(folder, 0); }

int CPoiPictureIndex::ScanFolder(const QString& folder, int depth)
{
    Log(folder.toUtf8());
    cvnHost::FindEntry entry;
    cvnHost::Ref<cvnHost::Search> search = cvnHost::FindFirst(Units(folder + QStringLiteral("*.*")), entry);
    if (!search)
        return 0;
    int count = 0;
    do {
        const QString name = QString::fromStdU16String(entry.name);
        if (name.isEmpty() || name.endsWith(QLatin1Char('.')))
            continue;
        const QString full = folder + name;
        if (entry.stat.directory) {
            if (!entry.link && depth < kMaxFolderDepth)
                count += ScanFolder(full + QLatin1Char('\\'), depth + 1);
            continue;
        }
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0 || name.mid(dot + 1).compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
            continue;
        if (Find(full) == 0 && Add(full, -1) != 0)
            ++count;
    } while (search->Next(entry));
    return count;
}

const IPictureProvider::ElementArray* CPoiPictureIndex::GetImageNode(int id)
{
    for (const CacheEntry& entry : m_cache) {
        if (entry.id == id)
            return &entry.elements;
    }
    // The details screen's way: an id not in the index gets an empty path entry.
    if (m_pictures.find(id) == m_pictures.end())
        Put(id, QString());
    std::unique_ptr<DeviceBitmap> bitmap = LoadPicture(m_pictures[id]);
    if (!bitmap)
        return nullptr;
    auto element = std::make_unique<BitmapElement>();
    element->bitmap = std::move(bitmap);
    CacheEntry entry;
    entry.id = id;
    entry.elements.push_back(std::move(element));
    m_cache.push_back(std::move(entry));
    return &m_cache.back().elements;
}

std::unique_ptr<DeviceBitmap> CPoiPictureIndex::LoadPicture(const QString& path)
{
    Log(path.toUtf8());
    const std::optional<QByteArray> png = ReadWholeFile(path, kMaxPngBytes, false, false);
    const QImage image = png ? DecodePng(*png) : QImage();
    if (image.isNull())
        return nullptr;
    Log(QByteArrayLiteral(" OK!"));
    std::unique_ptr<DeviceBitmap> bitmap = ToDeviceBitmap(image, m_alphaMode, m_colourKeyMode, m_dither);
    Log(QByteArrayLiteral(" OK!!"));
    return bitmap;
}

std::unique_ptr<DeviceBitmap> CPoiPictureIndex::LoadPictureFromMemory(const char* bytes, size_t length)
{
    if (bytes == nullptr || length == 0 || length > static_cast<size_t>(kMaxPngBytes))
        return nullptr;
    const QImage image = DecodePng(QByteArray::fromRawData(bytes, static_cast<qsizetype>(length)));
    if (image.isNull())
        return nullptr;
    return ToDeviceBitmap(image, m_alphaMode, m_colourKeyMode, m_dither);
}

void CPoiPictureIndex::ClearCache() { m_cache.clear(); }

int CPoiPictureIndex::ConvertToDeviceBitmap(const uint8_t* source, qsizetype bytesPerLine, DeviceBitmap& bitmap,
                                            int alphaMode, int32_t colourKeyMode, bool dither, int bytesPerPixel,
                                            int byteOrder)
{
    const int width = bitmap.width;
    const int height = bitmap.height;
    if (alphaMode != 0 || (static_cast<uint32_t>(colourKeyMode) >> 24) != 3 || dither || byteOrder != 1 ||
        (bytesPerPixel != 3 && bytesPerPixel != 4) || (source == nullptr && width * height != 0) ||
        bytesPerLine < qsizetype{width} * bytesPerPixel)
        return -1;

    bool alpha = false;
    if (bytesPerPixel == 4) {
        for (int y = 0; y < height && !alpha; ++y) {
            const uint8_t* row = source + y * bytesPerLine;
            for (int x = 0; x < width; ++x) {
                if (row[4 * x + 3] < kOpaqueAlpha) {
                    alpha = true;
                    break;
                }
            }
        }
    }
    bitmap.flags = static_cast<uint8_t>(alpha ? (bitmap.flags | DeviceBitmap::kAlphaFlag)
                                              : (bitmap.flags & ~DeviceBitmap::kAlphaFlag));
    bitmap.bitsPerPixel = alpha ? 32 : 16;
    const size_t words = bitmap.WordCount();
    bitmap.pixels.reset(new (std::nothrow) uint16_t[std::max<size_t>(words, 1)]);
    if (!bitmap.pixels)
        return -1;
    // No colour key: a pixel of the comparison value 1 becomes 0.
    bitmap.flags = static_cast<uint8_t>(bitmap.flags & ~DeviceBitmap::kColourKeyFlag);
    bitmap.colourKey = 0;
    constexpr uint16_t kComparison = 1;

    uint16_t* out = bitmap.pixels.get();
    for (int y = 0; y < height; ++y) {
        const uint8_t* pixel = source + y * bytesPerLine;
        for (int x = 0; x < width; ++x, pixel += bytesPerPixel) {
            uint16_t c = Rgb565(pixel[2], pixel[1], pixel[0]);
            if (!alpha) {
                if (c == kComparison)
                    c ^= 1;
                *out++ = c;
                continue;
            }
            const unsigned a = pixel[3];
            if (a < 4) {
                *out++ = 0;
                *out++ = 0;
            } else {
                *out++ = c;
                *out++ = static_cast<uint16_t>((a >> 2) << 10);
            }
        }
    }
    return static_cast<int>(words * 2);
}

}  // namespace UserDataObjects
