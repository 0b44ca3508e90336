#include "ObjectProxies.h"

#include "CPositionInfo.h"
#include "IRoute.h"

namespace ns_PlaceSearch {

namespace {

// Below these the cached value was never fetched.
constexpr double kCoordinateFetched = -1e20;
constexpr double kDistanceFetched = -1.0;

// A pixmap for a new size, or the first one.
template <class TTarget>
QPixmap& CachedIcon(TTarget& target, QPixmap& cached, uint16_t& width, uint16_t& height, QPixmap& out, int w, int h)
{
    if (cached.isNull() || width != static_cast<uint16_t>(w) || height != static_cast<uint16_t>(h)) {
        QPixmap fetched;
        cached = target.GetIcon(fetched, w, h);
        width = static_cast<uint16_t>(w);
        height = static_cast<uint16_t>(h);
    }
    out = cached;
    return out;
}

template <class TTarget>
void CachedCodes(TTarget& target, QList<uint32_t>& cached, QList<uint32_t>& out)
{
    if (cached.isEmpty()) {
        if (IObjectCategories* categories = target.GetCategories())
            categories->GetCategoryCodes(cached);
    }
    out = cached;
}

// A text fetched while the cache is null: an empty answer stays, a null one is asked again.
template <class TFetch>
const QString& CachedText(QString& cached, TFetch fetch)
{
    if (cached.isNull()) {
        QString fetched;
        fetch(fetched);
        cached = fetched;
    }
    return cached;
}

template <class TTarget>
void ForwardIconRef(TTarget& target, ObjectIconRef& out)
{
    IObjectCategories* categories = target.GetCategories();
    if (categories != nullptr)
        categories->GetIconRef(out);
    else
        out = ObjectIconRef();
}

}  // namespace

ISearchableMapObject_Ptr ToMapObjectPtr(const ISearchableObject_Ptr& object)
{
    if (object.isNull() || object->IsMapObject() != 1)
        return {};
    // Shares the holder's count; the object is the same.
    return object.dynamicCast<ISearchableMapObject>();
}

// ---- CSearchObjectProxy ----

CSearchObjectProxy::CSearchObjectProxy(const ISearchableObject_Ptr& target) : m_target(target) {}

int CSearchObjectProxy::GetType()
{
    return m_target->GetType();
}

QString& CSearchObjectProxy::GetName(QString& out)
{
    out = CachedText(m_name, [this](QString& text) { m_target->GetName(text); });
    return out;
}

QPixmap& CSearchObjectProxy::GetIcon(QPixmap& out, int width, int height)
{
    return CachedIcon(*m_target, m_icon, m_iconWidth, m_iconHeight, out, width, height);
}

ISearchableMapObject* CSearchObjectProxy::AsMapObject()
{
    return m_target->AsMapObject();
}

void CSearchObjectProxy::GetIconRef(ObjectIconRef& out)
{
    ForwardIconRef(*m_target, out);
}

void CSearchObjectProxy::GetCategoryCodes(QList<uint32_t>& out)
{
    CachedCodes(*m_target, m_codes, out);
}

// ---- CMapObjectProxy ----
// A proxy without a target (made over an object that is no map object) answers as an empty
// object: no name, no icon, no position.

CMapObjectProxy::CMapObjectProxy(const ISearchableObject_Ptr& object) : m_target(ToMapObjectPtr(object)) {}

int CMapObjectProxy::GetType()
{
    return m_target ? m_target->GetType() : 0;
}

QString& CMapObjectProxy::GetName(QString& out)
{
    if (m_target)
        CachedText(m_name, [this](QString& text) { m_target->GetName(text); });
    out = m_name;
    return out;
}

QPixmap& CMapObjectProxy::GetIcon(QPixmap& out, int width, int height)
{
    if (!m_target) {
        out = QPixmap();
        return out;
    }
    return CachedIcon(*m_target, m_icon, m_iconWidth, m_iconHeight, out, width, height);
}

CPositionInfo_Ptr CMapObjectProxy::GetPositionInfo()
{
    if (!m_positionInfo && m_target)
        m_positionInfo = m_target->GetPositionInfo();
    return m_positionInfo;
}

void CMapObjectProxy::GetDescription(QString& out)
{
    if (m_target)
        CachedText(m_description, [this](QString& text) { m_target->GetDescription(text); });
    out = m_description;
}

void CMapObjectProxy::GetAttributeValue(QString& out, const QString& key)
{
    out.clear();
    if (m_target)
        m_target->GetAttributeValue(out, key);
}

int CMapObjectProxy::GetAttachmentCount(int kind)
{
    return m_target ? m_target->GetAttachmentCount(kind) : 0;
}

void CMapObjectProxy::GetAttachment(IAttachment_Ptr& out, int kind, int index)
{
    out.reset();
    if (m_target)
        m_target->GetAttachment(out, kind, index);
}

double CMapObjectProxy::GetDistance()
{
    if (m_distance < kDistanceFetched && m_target)
        m_distance = m_target->GetDistance();
    return m_distance;
}

double CMapObjectProxy::GetLatitude()
{
    if (m_latitude < kCoordinateFetched && m_target)
        m_latitude = m_target->GetLatitude();
    return m_latitude;
}

double CMapObjectProxy::GetLongitude()
{
    if (m_longitude < kCoordinateFetched && m_target)
        m_longitude = m_target->GetLongitude();
    return m_longitude;
}

void CMapObjectProxy::CreateWaypoint(Waypoints::IWaypointPtr& out, Waypoints::IWaypointsDataManager* manager)
{
    out.reset();
    if (m_target)
        m_target->CreateWaypoint(out, manager);
}

void CMapObjectProxy::CreateGotoRoute(IRoute_Ptr& out)
{
    out.reset();
    if (m_target)
        m_target->CreateGotoRoute(out);
}

void CMapObjectProxy::GetMarineObject(IMarineChartObject_Ptr& out)
{
    out.reset();
    if (m_target)
        m_target->GetMarineObject(out);
}

void CMapObjectProxy::GetAddressData(IPOIAddressData_Ptr& out)
{
    if (!m_addressData && m_target)
        m_target->GetAddressData(m_addressData);
    out = m_addressData;
}

void CMapObjectProxy::GetIconRef(ObjectIconRef& out)
{
    if (m_target)
        ForwardIconRef(*m_target, out);
    else
        out = ObjectIconRef();
}

void CMapObjectProxy::GetCategoryCodes(QList<uint32_t>& out)
{
    if (m_target)
        CachedCodes(*m_target, m_codes, out);
    else
        out.clear();
}

}  // namespace ns_PlaceSearch
