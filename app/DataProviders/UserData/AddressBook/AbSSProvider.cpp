#include "AbSSProvider.h"

#include "CWaypointsSSProvider.h"

namespace AddressBook {

void AbFilter::ResetTo(int kind)
{
    *this = AbFilter();
    listKind = kind;
    sortKey = kind == AbPrevDests ? AbSortDate : AbSortName;
}

UserDataObjects::ISymbolListPtr CAbSSProvider::GetSymbolList()
{
    const auto kind = static_cast<uint32_t>(UGDS_Object_e::AddressEntry);
    return UserDataObjects::ISymbolListPtr(new Waypoints::CSymbolList(kind));
}

void CAbSSProvider::PopFilter()
{
    if (m_saved.empty())
        return;
    m_filter = m_saved.back();
    m_saved.pop_back();
}

namespace {

QString SortText(int sortKey)
{
    switch (sortKey) {
    case AbSortNearest: return QStringLiteral("NEAREST(%1, %2)");
    case AbSortDate: return QStringLiteral("DATE");
    case AbSortName: return QStringLiteral("NAME");
    case AbSortType: return QStringLiteral("TYPE");
    default: return QString();
    }
}

QString HeadText(int listKind)
{
    switch (listKind) {
    case AbAddresses: return QStringLiteral("SEARCH(ADDRESSES),SORT_BY(");
    case AbPrevDests: return QStringLiteral("SEARCH(PREV_DESTS),SORT_BY(");
    case AbDailyTrips: return QStringLiteral("SEARCH(DAILY_TRIPS),SORT_BY(");
    case AbLogbook: return QStringLiteral("SEARCH(LOGBOOK),SORT_BY(");
    default: return QString();
    }
}

QString Escaped(QString value)
{
    return value.replace(QLatin1Char('"'), QLatin1String("\\\""));
}

}  // namespace

bool CAbSSProvider::BuildQuery(QString& out)
{
    out.clear();
    const QString sort = SortText(m_filter.sortKey);
    const QString head = HeadText(m_filter.listKind);
    if (sort.isEmpty() || head.isEmpty())
        return false;

    // Concatenated, not arg(): a %1 inside a filter value must stay as typed.
    QString filters;
    auto add = [&filters](const QString& part) {
        filters += filters.isEmpty() ? QLatin1Char(',') : QLatin1Char('&');
        filters += part;
    };
    auto quoted = [](const char* word, const QString& value) {
        return QLatin1String(word) + QLatin1String("(\"") + Escaped(value) + QLatin1String("\")");
    };
    const AbFilter& f = m_filter;
    if (!f.name.isEmpty())
        add(quoted("NAME", f.name));
    else if (!f.category.isEmpty())
        add(quoted("CATEGORY", f.category));
    else if (f.mdlsOnly)
        add(QStringLiteral("MDLS_ONLY"));
    else if (!f.homePhone.isEmpty())
        add(quoted("PHONE", f.homePhone));
    else if (!f.workPhone.isEmpty())
        add(quoted("PHONE", f.workPhone));
    else if (!f.mobilePhone.isEmpty())
        add(quoted("PHONE", f.mobilePhone));
    else if (!f.driverName.isEmpty())
        add(quoted("DRIVER_NAME", f.driverName));
    if (f.homeFirst)
        add(QStringLiteral("HOME_FIRST"));
    if (!f.timeBegin.isEmpty())
        add(QLatin1String("TIME_BEGIN(") + Escaped(f.timeBegin) + QLatin1Char(')'));
    if (!f.timeEnd.isEmpty())
        add(QLatin1String("TIME_END(") + Escaped(f.timeEnd) + QLatin1Char(')'));

    out = head + sort + QLatin1Char(')') + filters;
    return !out.isEmpty();
}

QString CAbSSProvider::BuildQueryWithPosition()
{
    QString text;
    if (!BuildQuery(text))
        return QString();
    return m_filter.sortKey == AbSortNearest ? UserDataObjects::WithCurrentPosition(text) : text;
}

}  // namespace AddressBook
