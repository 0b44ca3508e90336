#include "CRoutesDataManager.h"

#include "UgdsQueryText.h"

#include <QRegularExpression>

#include <cmath>

namespace Routes {

using namespace UserDataObjects;

void CreateRoutesDataManager(IRoutesDataManagerPtr& out)
{
    out = IRoutesDataManagerPtr(new CRoutesDataManager());
}

void CreateRoutesSSManager(IRoutesSSManagerPtr& out)
{
    out = IRoutesSSManagerPtr(new CRoutesSSManager());
}

CRoutesDataManager::CRoutesDataManager() : UdoManagerBase(UdoKind::Routes) {}

CRoutesDataManager::~CRoutesDataManager() = default;

IRouteDataInfoListPtr CRoutesDataManager::CreateList(const QString& queryText)
{
    if (queryText.isEmpty())
        return {};
    return IRouteDataInfoListPtr(new CRouteDataInfoList(this, queryText));
}

IRouteDataPtr CRoutesDataManager::GetObject(UdoID_t id)
{
    if (id == 0)
        return {};
    return IRouteDataPtr(new CRouteData(this, id));
}

IRouteDataPtr CRoutesDataManager::EditObject(IRouteDataPtr object)
{
    if (!object)
        return {};
    emit EditObjectNotify(object->GetId());
    return object;
}

IRouteDataPtr CRoutesDataManager::EditObject(IRouteDataInfoPtr object)
{
    // The list's pointers own route objects: the same object, same ownership.
    return EditObject(object.dynamicCast<IRouteData>());
}

IRouteDataPtr CRoutesDataManager::CreateObject()
{
    return IRouteDataPtr(new CRouteData(this, 0));
}

bool CRoutesDataManager::DeleteAll()
{
    return m_ugds != nullptr && m_ugds->DeleteAllOfKind(UGDS_Object_e::Route, 0);
}

bool CRoutesDataManager::GetBoundingBox(IRouteDataInfoListPtr list, int, int, double*, double*, double*, double*)
{
    list.reset();
    return false;
}

bool CRoutesDataManager::HasFreeSpace()
{
    return m_ugds != nullptr && m_ugds->HasFreeSpace(UGDS_Object_e::Route);
}

bool CRoutesDataManager::IsBelowLimit()
{
    return m_ugds != nullptr && m_ugds->IsBelowLimit(UGDS_Object_e::Route);
}

bool CRoutesDataManager::GetRouteBoundingBox(UdoID_t id, double* minLat, double* minLon, double* maxLat,
                                             double* maxLon)
{
    if (m_ugds == nullptr || id == 0 || minLat == nullptr || minLon == nullptr || maxLat == nullptr ||
        maxLon == nullptr)
        return false;
    uint32_t mask = CRouteData::kHMinLat | CRouteData::kHMinLon | CRouteData::kHMaxLat | CRouteData::kHMaxLon;
    std::unique_ptr<UgdsXmlRecord> header = m_ugds->ReadObject(id, 8, mask);
    if (!header)
        return false;
    bool all = true;
    const auto convert = [&](uint32_t field, double* out) {
        bool ok = false;
        const double value = header->GetValue(field).trimmed().toDouble(&ok);
        ok = ok && std::isfinite(value);
        *out = ok ? value : 0.0;
        all = all && ok;
    };
    convert(CRouteData::kHMinLat, minLat);
    convert(CRouteData::kHMinLon, minLon);
    convert(CRouteData::kHMaxLat, maxLat);
    convert(CRouteData::kHMaxLon, maxLon);
    return all;
}

// ---- the list ----------------------------------------------------------------------------------

CRouteDataInfoList::CRouteDataInfoList(UdoManagerBase* manager, const QString& queryText)
    : UdoListImplBase(manager, queryText, 1)
{
    m_cache.setMaxCost(kCacheSize);
}

IRouteDataInfoPtr CRouteDataInfoList::GetItem(int index)
{
    if (index < 0 || index >= Count())
        return {};
    const UdoID_t id = m_ids[index];
    if (IRouteDataInfoPtr* cached = m_cache.object(id))
        return *cached;
    auto* held = new IRouteDataInfoPtr(new CRouteData(m_manager, id));
    const IRouteDataInfoPtr copy = *held;
    m_cache.insert(id, held, 1);
    return copy;
}

void CRouteDataInfoList::Refresh()
{
    m_cache.clear();
    UdoListImplBase::Refresh();
}

void CRouteDataInfoList::OnObjectChange(UdoID_t firstId, UdoID_t secondId)
{
    if (firstId != 0)
        m_cache.remove(firstId);
    UdoListImplBase::OnObjectChange(firstId, secondId);
}

// ---- list settings -----------------------------------------------------------------------------

void CRoutesSSManager::Reset()
{
    m_flags = 0;
    m_sortKind = 1;
}

bool CRoutesSSManager::GetFavoritesOnly(bool* out)
{
    if (out != nullptr)
        *out = m_flags != 0;
    return true;
}

bool CRoutesSSManager::SetFavoritesOnly(const bool* on)
{
    if (on != nullptr)
        m_flags = *on ? 1 : 0;
    return true;
}

bool CRoutesSSManager::GetSortKind(int* out)
{
    if (out != nullptr)
        *out = m_sortKind;
    return true;
}

bool CRoutesSSManager::SetSortKind(const int* kind)
{
    if (kind != nullptr)
        m_sortKind = *kind;
    return true;
}

bool CRoutesSSManager::GetNameFilter(QString* out)
{
    if (out != nullptr)
        *out = m_nameFilter;
    return true;
}

bool CRoutesSSManager::SetNameFilter(const QString& name)
{
    m_nameFilter = name;
    return true;
}

bool CRoutesSSManager::BuildQuery(QString& out)
{
    out.clear();
    const char16_t* sort = nullptr;
    switch (m_sortKind) {
    case 1: sort = u"NEAREST(%1, %2)"; break;
    case 2: sort = u"DATE"; break;
    case 3: sort = u"NAME"; break;
    default: return false;
    }
    UgdsQueryText text(u"ROUTES", sort);
    if (!m_nameFilter.isEmpty())
        text.Quoted(u"NAME", m_nameFilter.toStdU16String());
    else if (m_flags & 0x1)
        text.Flag(u"FROM_FAVORITES_LIST");
    out = QString::fromStdU16String(text.Text());
    return !out.isEmpty();
}

QString CRoutesSSManager::BuildQueryWithPosition()
{
    QString text;
    if (!BuildQuery(text))
        return QString();
    // Only the sort's own placeholder: a name filter may hold the same text.
    return m_sortKind == 1 ? WithCurrentPosition(text) : text;
}

bool CRoutesSSManager::Parse(const QString& text)
{
    if (text.isEmpty()) {
        Reset();
        return true;
    }
    static const QRegularExpression pattern(
        QStringLiteral("\\s*SEARCH\\s*\\(\\s*ROUTES\\s*\\)\\s*,\\s*SORT_BY\\s*\\(\\s*(NEAREST\\s*\\(.+\\)|DATE|NAME)"
                       "\\s*\\)(?:\\s*,\\s*NAME\\s*\\(\\s*\"(.+)\"\\s*\\))?(?:\\s*,\\s*(FROM_FAVORITES_LIST))?"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    // Qt 6 counts captures only up to the last group that matched: the optional groups are
    // read one by one.
    const QString sort = match.captured(1);
    int kind = 0;
    if (sort.startsWith(QLatin1String("NEAREST"), Qt::CaseInsensitive))
        kind = 1;
    else if (sort.startsWith(QLatin1String("DATE"), Qt::CaseInsensitive))
        kind = 2;
    else if (sort.startsWith(QLatin1String("NAME"), Qt::CaseInsensitive))
        kind = 3;
    if (kind == 0)
        return false;
    m_sortKind = kind;
    m_nameFilter = QString::fromStdU16String(UgdsQueryText::Unquoted(match.captured(2).toStdU16String()));
    m_flags = match.captured(3).contains(QLatin1String("FROM_FAVORITES_LIST"), Qt::CaseInsensitive) ? 1 : 0;
    return true;
}

}  // namespace Routes
