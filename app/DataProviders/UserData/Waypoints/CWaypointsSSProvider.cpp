#include "CWaypointsSSProvider.h"

#include "UgdsQueryText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace Waypoints {

using namespace UserDataObjects;

namespace {

int WaypointTable()
{
    return UgdsManager::GetSymbolTableIndex(static_cast<uint32_t>(UGDS_Object_e::Waypoint));
}

}  // namespace

void CreateWaypointsSSProvider(IWaypointsSSProviderPtr& out)
{
    out = IWaypointsSSProviderPtr(new CWaypointsSSProvider());
}

void CWaypointsSSProvider::Reset()
{
    m_flags = 0;
    m_sortKind = 1;
}

ISymbolListPtr CWaypointsSSProvider::GetSymbolList()
{
    return ISymbolListPtr(new CSymbolList(1));
}

bool CWaypointsSSProvider::AddRecentSymbol(int symbolId)
{
    UgdsManager* ugds = Services().ugds();
    if (ugds == nullptr || symbolId < 0 || symbolId > 0xFFFF)
        return false;
    SymbolEntry entry;
    entry.id = static_cast<uint16_t>(symbolId);
    if (!ugds->GetSymbolById(WaypointTable(), entry) || entry.name == nullptr)
        return false;
    const int limit = Services().readIntSetting(kMruWaypointIconsToSave).value_or(4);
    const QString name = QString::fromUtf8(entry.name);
    const QStringList parts =
        Services().readTextSetting(kMruWaypointIcons).value_or(QString()).split(QLatin1Char(';'));
    QString text = name;
    for (int i = 0; i < parts.size() && i < limit; ++i)
        if (parts[i] != name)
            text += QLatin1Char(';') + parts[i];
    Services().writeTextSetting(kMruWaypointIcons, text, true);
    return true;
}

bool CWaypointsSSProvider::GetFavoritesOnly(bool* out)
{
    if (out != nullptr)
        *out = m_parentFilter.isEmpty() && m_flags != 0;
    return true;
}

bool CWaypointsSSProvider::SetFavoritesOnly(const bool* on)
{
    if (on != nullptr)
        m_flags = *on ? 1 : 0;
    return true;
}

bool CWaypointsSSProvider::GetSortKind(int* out)
{
    if (out != nullptr)
        *out = m_sortKind;
    return true;
}

bool CWaypointsSSProvider::SetSortKind(const int* kind)
{
    if (kind != nullptr)
        m_sortKind = *kind;
    return true;
}

bool CWaypointsSSProvider::GetNameFilter(QString* out)
{
    if (out != nullptr)
        *out = m_nameFilter;
    return true;
}

bool CWaypointsSSProvider::SetNameFilter(const QString& name)
{
    m_nameFilter = name;
    return true;
}

bool CWaypointsSSProvider::BuildQuery(QString& out)
{
    out.clear();
    const char16_t* sort = nullptr;
    switch (m_sortKind) {
    case 1: sort = u"NEAREST(%1, %2)"; break;
    case 2: sort = u"DATE"; break;
    case 3: sort = u"TYPE"; break;
    case 4: sort = u"NAME"; break;
    default: return false;
    }
    UgdsQueryText text(u"WAYPOINTS", sort);
    if (!m_parentFilter.isEmpty())
        text.Quoted(u"CHILD_OF", m_parentFilter.toStdU16String());
    else if (!m_nameFilter.isEmpty())
        text.Quoted(u"NAME", m_nameFilter.toStdU16String());
    else if (m_flags & 0x1)
        text.Flag(u"FROM_FAVORITES_LIST");
    else
        text.Flag(u"NO_CHILD_WPTS");
    out = QString::fromStdU16String(text.Text());
    return !out.isEmpty();
}

QString CWaypointsSSProvider::BuildQueryWithPosition()
{
    QString text;
    if (!BuildQuery(text))
        return QString();
    // Only the sort's own placeholder: a name filter may hold the same text.
    return m_sortKind == 1 ? WithCurrentPosition(text) : text;
}

bool CWaypointsSSProvider::Parse(const QString& text)
{
    if (text.isEmpty()) {
        Reset();
        return true;
    }
    static const QRegularExpression pattern(
        QStringLiteral("\\s*SEARCH\\s*\\(\\s*WAYPOINTS\\s*\\)\\s*,\\s*SORT_BY\\s*\\(\\s*(NEAREST\\s*\\(.+\\)|DATE|TYPE|"
                       "NAME)\\s*\\)(?:\\s*,\\s*NAME\\s*\\(\\s*\"(.+)\"\\s*\\))?(?:\\s*,\\s*(FROM_FAVORITES_LIST))?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    // Qt 6 lists captured texts only up to the last group that matched: the optional groups
    // are read one by one instead.
    const QString sort = match.captured(1);
    int kind = 0;
    if (sort.startsWith(QLatin1String("NEAREST"), Qt::CaseInsensitive))
        kind = 1;
    else if (sort.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0)
        kind = 2;
    else if (sort.compare(QLatin1String("TYPE"), Qt::CaseInsensitive) == 0)
        kind = 3;
    else if (sort.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0)
        kind = 4;
    if (kind == 0)
        return false;
    m_sortKind = kind;
    m_nameFilter = QString::fromStdU16String(UgdsQueryText::Unquoted(match.captured(2).toStdU16String()));
    m_flags = match.captured(3).contains(QLatin1String("FROM_FAVORITES_LIST"), Qt::CaseInsensitive) ? 1 : 0;
    return true;
}

QString CSymbolItem::GetName()
{
    UgdsManager* ugds = Services().ugds();
    if (m_name == nullptr && ugds != nullptr) {
        SymbolEntry entry;
        entry.id = m_id;
        if (ugds->GetSymbolById(UgdsManager::GetSymbolTableIndex(m_kind), entry))
            m_name = entry.displayName != nullptr && entry.displayName[0] != 0 ? entry.displayName : entry.name;
    }
    return m_name != nullptr ? QCoreApplication::translate("QObject", m_name) : QString();
}

QPixmap CSymbolItem::GetPixmap(int width, int height)
{
    UgdsManager* ugds = Services().ugds();
    if (m_icon.isNull() && ugds != nullptr)
        m_icon = ugds->GetSymbolPixmap(m_kind, m_id, width, height);
    return m_icon;
}

CSymbolList::CSymbolList(uint32_t kind) : m_kind(kind)
{
    UgdsManager* ugds = Services().ugds();
    if (ugds == nullptr)
        return;
    ugds->GetSymbolList(kind, m_entries);
    if (kind != 1)
        return;
    const QStringList names = Services().readTextSetting(kMruWaypointIcons).value_or(QString()).split(QLatin1Char(';'));
    QVector<uint16_t> ids;
    for (const QString& name : names)
        ids.append(ugds->FindSymbolByName(WaypointTable(), name.toUtf8().constData(), nullptr));
    for (qsizetype i = ids.size(); i-- > 0;) {
        for (qsizetype j = m_entries.size(); j-- > 0;) {
            if (m_entries[j].id != ids[i])
                continue;
            m_entries.removeAt(j);
            SymbolEntry moved;
            moved.id = ids[i];
            m_entries.prepend(moved);
            break;
        }
    }
}

ISymbolItemPtr CSymbolList::GetItem(int index)
{
    if (index < 0 || index >= m_entries.size())
        return {};
    const SymbolEntry& entry = m_entries[index];
    const char* name = entry.displayName != nullptr && entry.displayName[0] != 0 ? entry.displayName : entry.name;
    return ISymbolItemPtr(new CSymbolItem(m_kind, entry.id, name));
}

}  // namespace Waypoints
