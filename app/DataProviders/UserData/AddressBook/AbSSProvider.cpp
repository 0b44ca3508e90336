#include "AbSSProvider.h"

#include "CWaypointsSSProvider.h"
#include "UgdsQueryText.h"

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

const char16_t* SortText(int sortKey)
{
    switch (sortKey) {
    case AbSortNearest: return u"NEAREST(%1, %2)";
    case AbSortDate: return u"DATE";
    case AbSortName: return u"NAME";
    case AbSortType: return u"TYPE";
    default: return nullptr;
    }
}

const char16_t* ListText(int listKind)
{
    switch (listKind) {
    case AbAddresses: return u"ADDRESSES";
    case AbPrevDests: return u"PREV_DESTS";
    case AbDailyTrips: return u"DAILY_TRIPS";
    case AbLogbook: return u"LOGBOOK";
    default: return nullptr;
    }
}

}  // namespace

bool CAbSSProvider::BuildQuery(QString& out)
{
    out.clear();
    const char16_t* sort = SortText(m_filter.sortKey);
    const char16_t* list = ListText(m_filter.listKind);
    if (sort == nullptr || list == nullptr)
        return false;

    UgdsQueryText text(list, sort);
    const auto quoted = [&text](const char16_t* word, const QString& value) {
        text.Quoted(word, value.toStdU16String());
    };
    const AbFilter& f = m_filter;
    if (!f.name.isEmpty())
        quoted(u"NAME", f.name);
    else if (!f.category.isEmpty())
        quoted(u"CATEGORY", f.category);
    else if (f.mdlsOnly)
        text.Flag(u"MDLS_ONLY");
    else if (!f.homePhone.isEmpty())
        quoted(u"PHONE", f.homePhone);
    else if (!f.workPhone.isEmpty())
        quoted(u"PHONE", f.workPhone);
    else if (!f.mobilePhone.isEmpty())
        quoted(u"PHONE", f.mobilePhone);
    else if (!f.driverName.isEmpty())
        quoted(u"DRIVER_NAME", f.driverName);
    if (f.homeFirst)
        text.Flag(u"HOME_FIRST");
    if (!f.timeBegin.isEmpty())
        text.Value(u"TIME_BEGIN", f.timeBegin.toStdU16String());
    if (!f.timeEnd.isEmpty())
        text.Value(u"TIME_END", f.timeEnd.toStdU16String());

    out = QString::fromStdU16String(text.Text());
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
