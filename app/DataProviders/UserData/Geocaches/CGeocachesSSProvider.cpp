#include "CGeocachesSSProvider.h"

#include "CWaypointsSSProvider.h"
#include "UgdsQueryText.h"

#include <QRegularExpression>
#include <QStringList>

#include <string>
#include <vector>

namespace Geocaches {

using namespace UserDataObjects;

namespace {

const char16_t* const kSortTexts[] = {u"NEAREST(%1, %2)", u"DATE", u"TYPE", u"NAME", u"GC_ID", u"FAV_POINTS"};
const char* const kSortKeys[] = {"NEAREST", "DATE", "TYPE", "NAME", "GC_ID", "FAV_POINTS"};

// A rating's text with '.' made '_' ("1_0" ... "5_0").
QString RatingValue(int i)
{
    return QString::fromLatin1(i % 2 == 0 ? "%1_5" : "%1_0").arg((i + 1) / 2);
}

// A rating mask from a capture: each rating whose text (with '_') occurs in it.
uint16_t ParseRatings(const QString& capture)
{
    if (capture.isEmpty())
        return kAllRatings;
    uint16_t mask = 0;
    for (int i = 1; i < kRatingCount; ++i) {
        if (capture.contains(RatingValue(i), Qt::CaseSensitive))
            mask |= static_cast<uint16_t>(1u << i);
    }
    if (mask == 0)
        mask = kAllRatings;
    return static_cast<uint16_t>(mask | 1u);
}

QString WithoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    return text;
}

}  // namespace

void CreateGeocachesSSProvider(IGeocachesSSManagerPtr& out)
{
    out = IGeocachesSSManagerPtr(new CGeocachesSSProviderImpl());
}

void CGeocachesSSProviderImpl::Reset()
{
    m_flags = 0;
    m_sort = SortNearest;
    m_types = kAllTypes;
    m_statuses = kAllStatuses;
    m_sizes = kAllSizes;
    m_difficulty = kAllRatings;
    m_terrain = kAllRatings;
}

ISymbolListPtr CGeocachesSSProviderImpl::GetSymbolList()
{
    return ISymbolListPtr(new Waypoints::CSymbolList(static_cast<uint32_t>(UGDS_Object_e::Geocache)));
}

bool CGeocachesSSProviderImpl::GetFavoritesOnly(bool& out)
{
    out = (m_flags & 0x1) != 0;
    return true;
}

bool CGeocachesSSProviderImpl::SetFavoritesOnly(const bool& on)
{
    m_flags = on ? static_cast<uint8_t>(m_flags | 0x1) : static_cast<uint8_t>(m_flags & ~0x1);
    return true;
}

QString CGeocachesSSProviderImpl::GetChildWaypointsQuery(const QString& code)
{
    UgdsQueryText text(u"WAYPOINTS", u"NAME");
    text.Quoted(u"CHILD_OF", code.toStdU16String());
    return QString::fromStdU16String(text.Text());
}

bool CGeocachesSSProviderImpl::BuildQuery(QString& out)
{
    out.clear();
    if (m_sort < SortNearest || m_sort > SortFavPoints)
        return false;
    UgdsQueryText text(u"GEOCACHES", kSortTexts[m_sort - 1]);
    if (!m_name.isEmpty()) {
        text.Quoted(u"NAME", m_name.toStdU16String());
    } else {
        // A filter none of whose values is written (a type mask none of whose types has a
        // symbol, ratings above the table) is left out by the builder.
        if ((m_flags & 0x1) != 0)
            text.Flag(u"FROM_FAVORITES_LIST");
        if (m_types != 0 && m_types != kAllTypes) {
            std::vector<int64_t> symbols;
            for (int i = 0; i < kTypeCount; ++i) {
                const uint16_t symbol = (m_types & (1u << i)) != 0 ? SymbolFromType(1u << i) : 0;
                if (symbol != 0)
                    symbols.push_back(symbol);
            }
            text.Numbers(u"TYPE", symbols);
        }
        if (m_statuses != 0 && m_statuses != kAllStatuses) {
            std::vector<std::u16string> values;
            for (int i = 0; i < kStatusCount; ++i)
                if ((m_statuses & (1u << i)) != 0)
                    values.push_back(GetStatusText(1u << i, false)
                                         .toUpper()
                                         .replace(QLatin1Char(' '), QLatin1Char('_'))
                                         .toStdU16String());
            text.Values(u"STATUS", values);
        }
        if (m_sizes != 0 && m_sizes != kAllSizes) {
            std::vector<std::u16string> values;
            for (int i = 0; i < kSizeCount; ++i)
                if ((m_sizes & (1u << i)) != 0)
                    values.push_back(GetSizeText(1u << i, false).toUpper().toStdU16String());
            text.Values(u"SIZE", values);
        }
        const auto ratings = [&text](const char16_t* name, uint16_t mask) {
            if (mask == 0 || mask == 1 || mask == kAllRatings)
                return;
            std::vector<std::u16string> values;
            for (int i = 1; i < kRatingCount; ++i)
                if ((mask & (1u << i)) != 0)
                    values.push_back(RatingValue(i).toStdU16String());
            text.Values(name, values);
        };
        ratings(u"DIFFICULTY", m_difficulty);
        ratings(u"TERRAIN", m_terrain);
    }
    out = QString::fromStdU16String(text.Text());
    return !out.isEmpty();
}

QString CGeocachesSSProviderImpl::BuildQueryWithPosition()
{
    QString text;
    if (!BuildQuery(text))
        return QString();
    // Only the sort's own placeholder: a name filter may hold the same text.
    return m_sort == SortNearest ? WithCurrentPosition(text) : text;
}

bool CGeocachesSSProviderImpl::SaveToSetting(int settingId)
{
    QString query;
    if (!BuildQuery(query) || query.isEmpty())
        return false;
    query.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    return Services().writeTextSetting(static_cast<uint32_t>(settingId), query, false);
}

bool CGeocachesSSProviderImpl::Parse(const QString& text)
{
    if (text.isEmpty()) {
        Reset();
        return true;
    }
    static const QRegularExpression query(
        QStringLiteral(
            "\\s*SEARCH\\s*\\(\\s*GEOCACHES\\s*\\)\\s*,\\s*SORT_BY\\s*\\(\\s*(NEAREST\\s*\\(.+\\)|DATE|TYPE|NAME|GC_ID|"
            "FAV_POINTS)\\s*\\)(?:\\s*,\\s*(?:NAME|GC_ID)\\s*\\(\\s*\"(.+)\"\\s*\\))?(?:\\s*,(\\s*FROM_FAVORITES_LIST)?"
            "(?:\\s*&?\\s*TYPE\\s*\\(\\s*((?:\\d+\\s*(?:\\|\\s*)?)+)\\))?(?:\\s*&?\\s*STATUS\\s*\\(\\s*((?:\\w+\\s*(?:"
            "\\|\\s*)?)+)\\))?(?:\\s*&?\\s*SIZE\\s*\\(\\s*((?:\\w+\\s*(?:\\|\\s*)?)+)\\))?(?:\\s*&?\\s*DIFFICULTY\\s*\\("
            "\\s*((?:\\w+\\s*(?:\\|\\s*)?)+)\\))?(?:\\s*&?\\s*TERRAIN\\s*\\(\\s*((?:\\w+\\s*(?:\\|\\s*)?)+)\\))?)?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = query.match(text);
    if (!match.hasMatch())
        return false;

    const QString sort = match.captured(1);
    m_sort = SortName;
    for (int i = 0; i < 6; ++i) {
        if (sort.startsWith(QLatin1String(kSortKeys[i]), Qt::CaseInsensitive)) {
            m_sort = i + 1;
            break;
        }
    }
    m_name = QString::fromStdU16String(UgdsQueryText::Unquoted(match.captured(2).toStdU16String()));
    m_flags = match.captured(3).isEmpty() ? 0 : 1;

    const QString types = WithoutBlanks(match.captured(4));
    m_types = 0;
    for (const QString& part : types.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint symbol = part.toUInt(&ok);
        const int index = ok && symbol <= 0xFFFF ? TypeIndexFromSymbol(static_cast<uint16_t>(symbol)) : -1;
        if (index >= 0)
            m_types = static_cast<uint16_t>(m_types | (1u << index));
    }
    if (m_types == 0)
        m_types = kAllTypes;

    const QString statuses = WithoutBlanks(match.captured(5));
    m_statuses = 0;
    for (QString part : statuses.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        part.replace(QLatin1Char('_'), QLatin1Char(' '));
        uint32_t bit = 0;
        if (ParseStatus(part, bit))
            m_statuses = static_cast<uint8_t>(m_statuses | bit);
    }
    if (m_statuses == 0)
        m_statuses = kAllStatuses;

    const QString sizes = WithoutBlanks(match.captured(6));
    m_sizes = 0;
    for (int i = 0; i < kSizeCount; ++i)
        if (!sizes.isEmpty() && sizes.contains(GetSizeText(1u << i, false).toUpper(), Qt::CaseSensitive))
            m_sizes = static_cast<uint8_t>(m_sizes | (1u << i));
    if (m_sizes == 0)
        m_sizes = kAllSizes;

    m_difficulty = ParseRatings(WithoutBlanks(match.captured(7)));
    m_terrain = ParseRatings(WithoutBlanks(match.captured(8)));
    return true;
}

}  // namespace Geocaches
