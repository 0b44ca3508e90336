// The import style registry: the bracket of a KML or KMZ import, the style texts the store asks
// about, and the style numbers of the user-data skin UGDS.msd they get. The skin is mapped
// read-only, so what a new style would add is built and handed to the append hook only.
#include "UgdsStyleRegistry.h"

#include "CPoiPictureIndex.h"
#include "LanguageSortTable.h"
#include "UgdsManager.h"
#include "cvnHost.h"
#include "cvnSkinNodes.h"

#include <minizip/unzip.h>

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace UserDataObjects {

namespace {

const char16_t* const kStyleSkinPath = u"HDD//USR//UGDS.msd";
constexpr int kBitmapHeadBytes = 24;
// Archive entry names are read into a buffer of this many bytes; longer names are skipped.
constexpr int kMaxEntryNameBytes = 256;
constexpr qint64 kReadPieceBytes = 64 * 1024;
// Style texts are built by the store from a file's styles; a longer one is not looked at.
constexpr qsizetype kMaxStyleTextUnits = 4096;
constexpr int kMaxLineWidth = 5;

bool HasExtension(const QString& name, QLatin1String extension)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && QStringView(name).mid(dot + 1).compare(extension, Qt::CaseInsensitive) == 0;
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The numbers at the front of a text as the runtime's conversions read them: blanks, then
// digits up to the first other character (hexadecimal with an optional 0x); 0 without digits.
// Hexadecimal past 32 bits is the largest 32-bit value.
uint32_t LeadingHex(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0)
        i += 2;
    uint64_t value = 0;
    for (int digit = 0; i < text.size() && (digit = HexDigit(text[i])) >= 0; ++i)
        value = std::min<uint64_t>(value * 16 + static_cast<uint64_t>(digit), std::numeric_limits<uint32_t>::max());
    return static_cast<uint32_t>(value);
}

int64_t LeadingDecimal(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    int64_t value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = std::min<int64_t>(value * 10 + (text[i].unicode() - u'0'), int64_t{1} << 40);
    return negative ? -value : value;
}

int32_t LineWidth(const QString& text)
{
    const int64_t width = LeadingDecimal(text);
    return width >= 0 && width <= kMaxLineWidth ? static_cast<int32_t>(width) : kMaxLineWidth;
}

int32_t StyleColour(const QString& text) { return static_cast<int32_t>(KmlColorToStyleColor(LeadingHex(text))); }

void PutWord(QByteArray& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>(value >> shift));
}

// Reads the current entry whole, in pieces, never past its claim or the cap: the claim is the
// archive's own word, so it is checked against the cap before anything is read. False when the
// entry is larger or short (its checksum is known only when the entry is closed).
bool ReadEntry(unzFile zip, uint64_t claimed, qint64 cap, QByteArray& bytes, qint64& inflated)
{
    inflated = 0;
    if (claimed > static_cast<uint64_t>(cap))
        return false;
    const auto size = static_cast<qint64>(claimed);
    // One byte past the claim is room for seeing an entry that inflates further.
    bytes = QByteArray(static_cast<qsizetype>(size + 1), Qt::Uninitialized);
    for (;;) {
        const qint64 room = size + 1 - inflated;
        const auto piece = static_cast<unsigned>(std::min(room, kReadPieceBytes));
        const int read = unzReadCurrentFile(zip, bytes.data() + inflated, piece);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        inflated += read;
        if (inflated > size)
            return false;
    }
    bytes.truncate(static_cast<qsizetype>(inflated));
    return inflated == size;
}

}  // namespace

uint32_t KmlColorToStyleColor(uint32_t kml)
{
    const uint32_t alpha = kml >> 24;
    const uint32_t blue = (kml >> 16) & 0xFF;
    const uint32_t green = (kml >> 8) & 0xFF;
    const uint32_t red = kml & 0xFF;
    return (255 - alpha) << 24 | Rgb565(red, green, blue);
}

QByteArray BuildBitmapNode(const DeviceBitmap& bitmap)
{
    const size_t dataBytes = bitmap.pixels ? bitmap.WordCount() * 2 : 0;
    const size_t padded = (dataBytes + 3) / 4 * 4;
    QByteArray node;
    node.reserve(static_cast<qsizetype>(kBitmapHeadBytes + padded));
    PutWord(node, static_cast<uint32_t>(kBitmapHeadBytes + padded));
    PutWord(node, 0);
    PutWord(node, static_cast<uint32_t>(bitmap.colourKey));
    PutWord(node, 0);
    PutWord(node, static_cast<uint32_t>(bitmap.width) | static_cast<uint32_t>(bitmap.height) << 16);
    node.append(static_cast<char>(bitmap.flags));
    node.append(static_cast<char>(bitmap.bitsPerPixel));
    node.append(2, '\0');
    for (size_t i = 0; i < dataBytes / 2; ++i) {
        node.append(static_cast<char>(bitmap.pixels[i] & 0xFF));
        node.append(static_cast<char>(bitmap.pixels[i] >> 8));
    }
    node.append(static_cast<qsizetype>(padded - dataBytes), '\0');
    return node;
}

KmzPictureCounts ReadKmzPictures(const QString& devicePath, qint64 maxEntryBytes,
                                 const std::function<void(const QString& name, const QByteArray& bytes)>& take)
{
    KmzPictureCounts counts;
    const std::optional<std::string> host = cvnHost::ResolvePath(devicePath.toStdU16String());
    if (!host)
        return counts;
    unzFile zip = unzOpen64(host->c_str());
    if (zip == nullptr)
        return counts;
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry == 0 || unzGoToFirstFile(zip) != UNZ_OK) {
        unzClose(zip);
        return counts;
    }
    for (uint64_t i = 0; i < global.number_entry; ++i) {
        unz_file_info64 info{};
        // One byte short of the buffer: minizip leaves a name that fills it unterminated.
        char name[kMaxEntryNameBytes + 1] = {};
        if (unzGetCurrentFileInfo64(zip, &info, name, kMaxEntryNameBytes, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        const QString entry = info.size_filename <= kMaxEntryNameBytes
                                  ? QString::fromUtf8(name, static_cast<qsizetype>(info.size_filename))
                                  : QString();
        if (!entry.isEmpty() && HasExtension(entry, QLatin1String("png"))) {
            ++counts.pngEntries;
            if (unzOpenCurrentFile(zip) != UNZ_OK)
                break;
            QByteArray bytes;
            qint64 inflated = 0;
            bool whole = ReadEntry(zip, info.uncompressed_size, maxEntryBytes, bytes, inflated);
            // The checksum is only known once every byte was read.
            whole = unzCloseCurrentFile(zip) == UNZ_OK && whole;
            counts.largestRead = std::max(counts.largestRead, inflated);
            if (whole) {
                ++counts.taken;
                take(entry, bytes);
            } else {
                ++counts.skipped;
            }
        }
        if (unzGoToNextFile(zip) != UNZ_OK)
            break;
    }
    unzClose(zip);
    return counts;
}

// --- the manager's side ---

void UgdsManager::ImportFileCallback(void* context, const char16_t* path, int before)
{
    if (context == nullptr)
        return;
    auto* manager = static_cast<UgdsManager*>(context);
    if (before == 0) {
        manager->EndImport();
        return;
    }
    qsizetype units = 0;
    while (path != nullptr && units < kMaxStyleTextUnits && path[units] != 0)
        ++units;
    manager->BeginImport(path != nullptr && path[units] == 0 ? QString::fromUtf16(path, units) : QString());
}

bool UgdsManager::HasStyleRoot() const
{
    return m_styleDocument && m_styleDocument->GetRoot() != nullptr && m_styleDocument->GetRoot()->HasRecord();
}

void UgdsManager::BeginImport(const QString& path)
{
    // A bracket left open by an earlier import is not carried into this one.
    m_styleNames.clear();
    m_styleDocument = std::make_unique<cvnSkin::cvnSkinDocument>();
    try {
        // A missing file or a wrong head leaves the document without root: no style is
        // registered, and creating the skin is no part of this system.
        m_styleDocument->Load(kStyleSkinPath);
    } catch (const cvnSkin::cvnSkinError&) {
        m_styleDocument = std::make_unique<cvnSkin::cvnSkinDocument>();
    }
    if (!HasStyleRoot() || !HasExtension(path, QLatin1String("kmz")) || !m_pictureIndex)
        return;
    ReadKmzPictures(path, kMaxKmzEntryBytes, [this](const QString& name, const QByteArray& bytes) {
        const std::unique_ptr<DeviceBitmap> bitmap =
            m_pictureIndex->LoadPictureFromMemory(bytes.constData(), static_cast<size_t>(bytes.size()));
        if (!bitmap)
            return;
        m_styleNames[RegisterBitmap(bitmap.get())] = QStringLiteral("KMO|PT|") + name;
    });
}

void UgdsManager::EndImport()
{
    // Saving the skin writes nothing in this system: it is only unmapped.
    m_styleDocument.reset();
    m_styleNames.clear();
}

uint16_t UgdsManager::LookUpStyle(const QString& text)
{
    if (text.isNull() || text.size() > kMaxStyleTextUnits)
        return 0;
    const uint16_t* table = LanguageSortTable::Default();
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    for (const auto& [number, known] : m_styleNames) {
        if (LanguageSortTable::Compare(table, reinterpret_cast<const char16_t*>(known.utf16()), units) == 0)
            return number;
    }
    if (text.size() > 2 && HasStyleRoot()) {
        const QStringList parts = text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
        if (parts.size() >= 2 && parts[0] == QLatin1String("KMO")) {
            std::optional<uint16_t> number;
            if (parts[1] == QLatin1String("PL"))
                number = RegisterLineStyle(parts);
            else if (parts[1] == QLatin1String("PG"))
                number = RegisterAreaStyle(parts);
            else if (parts[1] == QLatin1String("PT"))
                number = RegisterPictureStyle(parts);
            if (number) {
                m_styleNames[*number] = text;
                return *number;
            }
        }
    }
    m_styleNames[0] = text;
    return 0;
}

uint16_t UgdsManager::NextStyleNumber(int section, int32_t* imageIndex) const
{
    if (!HasStyleRoot())
        return 0;
    try {
        const cvnSkin::cvnSkinNode node = m_styleDocument->GetRoot()->GetChild(static_cast<uint32_t>(section));
        const cvnSkin::cvnSkinCategoryNode category(node);
        if (!category.HasRecord())
            return 0;
        const cvnSkin::cvnSkinNode styles = category.GetChild(1);
        if (!styles.HasRecord() || styles.GetChildCount() >= std::numeric_limits<uint16_t>::max())
            return 0;
        if (imageIndex != nullptr) {
            const cvnSkin::cvnSkinNode elements = category.GetChild(0);
            if (!elements.HasRecord())
                return 0;
            // The appended node would be the list's last: its count (unchanged) minus 1.
            *imageIndex = static_cast<int32_t>(elements.GetChildCount()) - 1;
        }
        return static_cast<uint16_t>(styles.GetChildCount() + 1);
    } catch (const cvnSkin::cvnSkinError&) {
        return 0;
    }
}

uint16_t UgdsManager::RegisterLineStyle(const QStringList& parts)
{
    if (parts.size() < 4)
        return 0;
    ImportStyleElement element;
    element.section = ImportStyleElement::kLineSection;
    element.values = {0, StyleColour(parts[2]), 1, 5, 0, LineWidth(parts[3])};
    element.number = NextStyleNumber(element.section, nullptr);
    if (element.number != 0 && m_services.appendStyle)
        m_services.appendStyle(element);
    return element.number;
}

uint16_t UgdsManager::RegisterAreaStyle(const QStringList& parts)
{
    if (parts.size() < 6)
        return 0;
    const int32_t outline = StyleColour(parts[2]);
    const int32_t width = LineWidth(parts[3]);
    ImportStyleElement element;
    element.section = ImportStyleElement::kAreaSection;
    if (parts[4] == QLatin1String("1"))
        element.values = {1, 0, 0, 8, 1, StyleColour(parts[5]), 1, 5, 6};
    element.values.insert(element.values.end(), {1, outline, 1, 2, width});
    element.number = NextStyleNumber(element.section, nullptr);
    if (element.number != 0 && m_services.appendStyle)
        m_services.appendStyle(element);
    return element.number;
}

uint16_t UgdsManager::RegisterPictureStyle(const QStringList& parts)
{
    if (parts.size() <= 2 || !m_pictureIndex)
        return 0;
    const std::unique_ptr<DeviceBitmap> bitmap = m_pictureIndex->LoadPicture(parts[2]);
    return bitmap ? RegisterBitmap(bitmap.get()) : 0;
}

uint16_t UgdsManager::RegisterBitmap(const DeviceBitmap* bitmap)
{
    if (bitmap == nullptr)
        return 0;
    ImportStyleElement element;
    element.section = ImportStyleElement::kPointSection;
    element.number = NextStyleNumber(element.section, &element.imageIndex);
    if (element.number == 0)
        return 0;
    element.values = {2, 1, 1};
    if (m_services.appendStyle) {
        element.bitmapNode = BuildBitmapNode(*bitmap);
        m_services.appendStyle(element);
    }
    return element.number;
}

}  // namespace UserDataObjects
