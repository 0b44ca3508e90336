#include "CenteredPlaceList.h"

#include "CQuery_EventsMngrImpl.h"
#include "CategoryNames.h"
#include "LanguageSortTable.h"
#include "MergedView.h"
#include "cvnBCPlace.h"

#include <QMutexLocker>

#include <cmath>

namespace ns_PlaceSearch {

namespace {

// Degrees of latitude per kilometre on the project's sphere (6366707.02 m): 1 / 111.12.
constexpr double kDegreesPerKm = 0.008999280057595392;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// Beyond this latitude a circle may wrap round the pole: the box takes every longitude.
constexpr double kPolarLatitude = 85.0;

}  // namespace

bool PlaceNameLess(const cvnBCPlace* a, const cvnBCPlace* b)
{
    const char16_t* left = a != nullptr ? GetPlaceNameText(*a) : nullptr;
    const char16_t* right = b != nullptr ? GetPlaceNameText(*b) : nullptr;
    static const char16_t kEmpty[] = {0};
    return LanguageSortTable::Compare(LanguageSortTable::Default(), left != nullptr ? left : kEmpty,
                                      right != nullptr ? right : kEmpty) < 0;
}

GeoBoundingBox SearchCircleBox(double longitude, double latitude, double radiusKm)
{
    const double halfHeight = radiusKm * kDegreesPerKm;
    // Half-height over cos(latitude) falls short of the circle away from the equator (by about
    // 12 m at 60 degrees for 100 km), so a region the circle reaches could be missed. The
    // circle's widest longitude on the sphere is asin(sin(d) / cos(latitude)); a circle that
    // reaches over the pole takes every longitude.
    double halfWidth = 180.0;
    if (latitude <= kPolarLatitude && latitude >= -kPolarLatitude) {
        const double ratio = std::sin(halfHeight * kRadiansPerDegree) / std::cos(latitude * kRadiansPerDegree);
        if (ratio < 1.0)
            halfWidth = std::asin(ratio) / kRadiansPerDegree;
    }
    return GeoBoundingBox(longitude - halfWidth, latitude + halfHeight, longitude + halfWidth, latitude - halfHeight);
}

CCenteredPlaceList::CCenteredPlaceList(const SSourceQueryParams& params) : CPlaceList(params)
{
    GetOrCreateSharedPositionProvider(m_positionSource);
}

CCenteredPlaceList::~CCenteredPlaceList()
{
    // A run still going reads the centre and the detail output.
    WaitForWorker();
    m_positionSource.reset();
    {
        QMutexLocker lock(&m_detailLock);
        m_detailOutput.DeleteAll();
    }
    m_view.reset();
    m_shown.reset();
}

int CCenteredPlaceList::IsLimitReached()
{
    const SearchContext* context = Context().data();
    if (context == nullptr)
        return 0;
    return GetTotalCount() >= context->resultLimit ? 1 : 0;
}

void CCenteredPlaceList::SetMethod(int mode)
{
    m_locationMode.store(mode);
    if (CQuery_EventsMngrImpl* events = EventsManager())
        emit events->SubtitleUpdated();
}

void CCenteredPlaceList::SetRadiusKm(float km)
{
    m_radius.store(km);
    MarkIncomplete();
}

bool CCenteredPlaceList::IsSearchComplete()
{
    return IsComplete();
}

void CCenteredPlaceList::SetReferenceDistance(double value, bool force)
{
    if (force || m_locationMode.load() == kLocationAroundCentre)
        m_reachedRadius.store(value);
}

bool CCenteredPlaceList::IsInRegion()
{
    const double radius = static_cast<double>(m_radius.load());
    if (radius <= kNoRadius)
        return true;
    const IPlaceRegion* region = Source().region;
    if (region == nullptr)
        return true;
    const SearchContext* context = Context().data();
    const double longitude = context != nullptr ? context->referenceLongitude : 0.0;
    const double latitude = context != nullptr ? context->referenceLatitude : 0.0;
    const GeoBoundingBox circle = SearchCircleBox(longitude, latitude, radius);

    // West, east, south, north as the map records them; a map file may hold them crossed.
    double edges[4] = {0.0, 0.0, 0.0, 0.0};
    region->GetBoundingBox(edges);
    const GeoBoundingBox regionBox(edges[0], edges[3], edges[1], edges[2]);
    return circle.Intersects(regionBox);
}

void CCenteredPlaceList::SetSortMode(int mode)
{
    m_sortMode = mode;
    PlaceLess wanted = nullptr;
    double announced = 0.0;
    if (mode == kSortByName) {
        wanted = &PlaceNameLess;
    } else if (mode == kSortByDistance) {
        // The one distance order of every list, unknown distances last: the merged lists rely
        // on their sources being in it.
        wanted = &PlaceDistanceLess;
        announced = GetReferenceDistance();
    } else {
        return;
    }
    if (m_less == wanted)
        return;
    m_less = wanted;
    SetComparator(wanted);
    SetListDirty();
    NotifyListChanged(announced);
}

void CCenteredPlaceList::GetCountText(QString& out)
{
    out = QStringLiteral("%1").arg(GetCount(), 0);
}

void CCenteredPlaceList::GetInfoText(QString& out)
{
    out = QStringLiteral("TODO");
}

void CCenteredPlaceList::OnCurrentPositionChanged()
{
    RefreshViewItems(m_view, *this);
}

IItemList_Ptr CCenteredPlaceList::GetItemView(bool refresh)
{
    m_shown = MergeAndSort();
    m_view = CreateRefreshableView(CreateItemAccessor(refresh));
    return m_view;
}

ISearchableMapObject_Ptr CCenteredPlaceList::CreateItemObject(const cvnBCPlace& /*place*/)
{
    return {};
}

void CCenteredPlaceList::GetMapObject(ISearchableMapObject_Ptr& out, int index)
{
    out.reset();
    if (!CanOpenItems(index))
        return;
    SetCurrentIndex(index);
    const int position = MapVisibleIndex(index);
    if (!m_shown || position < 0 || position >= m_shown->GetCount())
        return;
    cvnBCPlace* place = m_shown->GetAt(position);
    if (place != nullptr)
        out = CreateItemObject(*place);
}

}  // namespace ns_PlaceSearch
