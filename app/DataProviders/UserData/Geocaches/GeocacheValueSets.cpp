// The geocache value sets: their texts, parsing, and the symbols of the cache types.
#include "CGeocacheImpl.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <cstring>

namespace Geocaches {

namespace {

const char* const kTypeTexts[kTypeCount] = {
    "Unknown Cache",       "Traditional Cache", "Virtual Cache",    "Event Cache",      "Project APE Cache",
    "Cache In Trash Out Event", "Mega-Event Cache", "Wherigo Cache", "Multi-cache",    "Letterbox Hybrid",
    "Webcam Cache",        "Earthcache",        "GPS Adventures Exhibit"};
const char* const kStatusTexts[kStatusCount] = {"Found",          "Not Found",      "Not Attempted",
                                                "Needs Maintenance", "Have Trackables", "Newly Created"};
const char* const kSizeTexts[kSizeCount] = {"Unknown", "Micro", "Small", "Regular", "Large", "Virtual", "Other"};
const char* const kRatingTexts[kRatingCount] = {"---", "1.0", "1.5", "2.0", "2.5",
                                                "3.0", "3.5", "4.0", "4.5", "5.0"};
const char16_t* const kLogTypeTexts[kLogTypeCount] = {
    u"Unknown",           u"Found it",          u"Didn't find it", u"Attended",   u"Will Attend", u"Needs Maintenance",
    u"Owner Maintenance", u"Needs Archived",    u"Publish Listing", u"Write Note", u"Other"};

// The symbol ids of the types, resolved from the user-data manager's geocache table.
std::array<uint16_t, kTypeCount> g_typeSymbols{};
int g_resolvedTypes = -1;

void ResolveTypeSymbols()
{
    if (g_resolvedTypes >= 0)
        return;
    UserDataObjects::UgdsManager* ugds = UserDataObjects::UgdsManager::Instance();
    // Without the manager the table cannot be read: asked again once it is there.
    if (ugds == nullptr)
        return;
    const int table = UserDataObjects::UgdsManager::GetSymbolTableIndex(static_cast<uint32_t>(UGDS_Object_e::Geocache));
    int resolved = 0;
    for (int i = 0; i < kTypeCount; ++i) {
        g_typeSymbols[i] = 0;
        const QByteArray upper = QByteArray(kTypeTexts[i]).toUpper();
        char name[256];
        if (upper.size() + 1 > static_cast<qsizetype>(sizeof name))
            continue;
        std::memcpy(name, upper.constData(), static_cast<size_t>(upper.size()) + 1);
        const uint16_t id = ugds->FindSymbolByName(table, name, nullptr);
        if (id != 0) {
            g_typeSymbols[i] = id;
            ++resolved;
        }
    }
    g_resolvedTypes = resolved;
}

QString Translated(const char* context, const char* text, bool translate)
{
    return translate ? QCoreApplication::translate(context, text) : QString::fromLatin1(text);
}

}  // namespace

int LowestIndex(uint32_t bits, int count)
{
    if (bits == 0)
        return -1;
    int index = 0;
    while ((bits & 1u) == 0) {
        bits >>= 1;
        ++index;
    }
    return index < count ? index : -1;
}

void ResetTypeSymbols()
{
    g_typeSymbols.fill(0);
    g_resolvedTypes = -1;
}

QString GetTypeText(uint32_t typeBit, bool translate)
{
    const int i = LowestIndex(typeBit, kTypeCount);
    return i < 0 ? QString() : Translated("Geocache type", kTypeTexts[i], translate);
}

QString GetStatusText(uint32_t statusBit, bool translate)
{
    const int i = LowestIndex(statusBit, kStatusCount);
    return i < 0 ? QString() : Translated("Geocache status", kStatusTexts[i], translate);
}

QString GetSizeText(uint32_t sizeBit, bool translate)
{
    const int i = LowestIndex(sizeBit, kSizeCount);
    return i < 0 ? QString() : Translated("Geocache size", kSizeTexts[i], translate);
}

QString GetRatingText(uint32_t ratingBit, bool translate)
{
    const int i = LowestIndex(ratingBit, kRatingCount);
    if (i < 0)
        return QString();
    if (translate)
        return QCoreApplication::translate("Geocache rating", kRatingTexts[i]);
    if (i == 0)
        return QLatin1String("");
    QString text = QString::fromLatin1(kRatingTexts[i]);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(2);
    return text;
}

QString GetLogTypeText(uint32_t logTypeBit)
{
    const int i = LowestIndex(logTypeBit, kLogTypeCount);
    return i < 0 ? QString() : QString::fromUtf16(kLogTypeTexts[i]);
}

bool ParseStatus(const QString& text, uint32_t& bit)
{
    for (int i = 0; i < kStatusCount; ++i) {
        if (text.compare(QLatin1String(kStatusTexts[i]), Qt::CaseInsensitive) == 0) {
            bit = 1u << i;
            return true;
        }
    }
    bit = NotAttempted;
    return false;
}

bool ParseSize(const QString& text, uint32_t& bit)
{
    for (int i = 0; i < kSizeCount; ++i) {
        if (text.compare(QLatin1String(kSizeTexts[i]), Qt::CaseInsensitive) == 0) {
            bit = 1u << i;
            return true;
        }
    }
    bit = 1;
    return false;
}

bool ParseRating(const QString& text, uint32_t& bit)
{
    bool ok = false;
    const float value = QLocale::c().toFloat(text.trimmed(), &ok);
    // The limits as single-precision constants: 0.999 and 5.001.
    if (ok && value >= 0.999f && value <= 5.001f) {
        bit = 1u << static_cast<int>(static_cast<double>(value) * 2.0 - 0.5);
        return true;
    }
    bit = 1;
    return false;
}

int ParseLogType(const QString& text)
{
    if (text.isEmpty())
        return kLogUnknown;
    for (int i = 0; i < kLogTypeCount; ++i) {
        if (text.compare(QString::fromUtf16(kLogTypeTexts[i]), Qt::CaseInsensitive) == 0)
            return 1 << i;
    }
    return kLogUnknown;
}

bool SizeFromIndex(int n, uint32_t& bit)
{
    if (n >= 0 && n < kSizeCount) {
        bit = 1u << n;
        return true;
    }
    bit = 1;
    return false;
}

bool RatingFromIndex(int n, uint32_t& bit)
{
    if (n >= 0 && n <= 8) {
        bit = 1u << (n + 1);
        return true;
    }
    bit = 1;
    return false;
}

int TypeIndexFromSymbol(uint16_t symbolId)
{
    ResolveTypeSymbols();
    if (symbolId == 0)
        return -1;
    for (int i = 0; i < kTypeCount; ++i) {
        if (g_typeSymbols[i] == symbolId)
            return i;
    }
    return -1;
}

uint32_t TypeFromSymbol(uint16_t symbolId)
{
    const int n = TypeIndexFromSymbol(symbolId);
    return n < 1 ? 1u : 1u << n;
}

uint16_t SymbolFromType(uint32_t typeBit)
{
    ResolveTypeSymbols();
    const int i = LowestIndex(typeBit, kTypeCount);
    return i < 0 ? 0 : g_typeSymbols[i];
}

}  // namespace Geocaches
