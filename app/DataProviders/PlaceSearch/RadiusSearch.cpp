#include "RadiusSearch.h"

#include "CQuery_EventsMngrImpl.h"
#include "CategoryNames.h"
#include "SearchContext.h"
#include "cvnBCPlace.h"
#include "cvnCGenericOutput.h"
#include "cvnMapObjectPlaces.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

namespace ns_PlaceSearch {

namespace {

// A distance at or above this is known.
constexpr double kKnownDistance = -0.1;

// The identifier of a point of interest: its record; -1 for a place that is none.
int32_t PointIdentifier(const cvnBCPlace& place)
{
    const auto* point = dynamic_cast<const cvnPlaceKind16*>(&place);
    return point != nullptr ? point->GetRecordId() : -1;
}

// The transfer answers true for any output it took, also one whose places were all held
// already (the engine rebuilds its whole output each step): only a grown list is announced.
bool TransferNewPlaces(CCenteredPlaceList& list)
{
    const int before = list.GetTotalCount();
    return list.TransferResults() && list.GetTotalCount() > before;
}

}  // namespace

void MakeRadiusSteps(float defaultRadius, int locationMode, const SearchContext* details, std::vector<float>* steps,
                     bool coarse)
{
    if (steps == nullptr)
        return;
    float radius = defaultRadius;
    if (details != nullptr && details->thirdValue > 0.0)
        radius = static_cast<float>(details->thirdValue);
    steps->clear();
    if (locationMode == kLocationByName) {
        steps->push_back(0.0f);
        return;
    }
    if (static_cast<double>(radius) < CCenteredPlaceList::kNoRadius) {
        if (coarse)
            steps->assign(kCoarseRadiusSteps.begin(), kCoarseRadiusSteps.end());
        else
            steps->assign(kFineRadiusSteps.begin(), kFineRadiusSteps.end());
        return;
    }
    steps->push_back(radius);
}

void SetRequestText(SRadiusRequest& request, const QString& text)
{
    qsizetype kept = std::min<qsizetype>(text.size(), SRadiusRequest::kTextUnits - 1);
    // The unit after the cut would be the low half of a pair whose high half is the last kept.
    if (kept < text.size() && kept > 0 && text.at(kept - 1).isHighSurrogate() && text.at(kept).isLowSurrogate())
        --kept;
    for (qsizetype i = 0; i < kept; ++i)
        request.text[i] = text.at(i).unicode();
    for (qsizetype i = kept; i < SRadiusRequest::kTextUnits; ++i)
        request.text[i] = 0;
}

QString RequestText(const SRadiusRequest& request)
{
    // The field's last unit is its terminator, whatever a caller left there.
    qsizetype length = 0;
    while (length + 1 < SRadiusRequest::kTextUnits && request.text[length] != 0)
        ++length;
    return QString(reinterpret_cast<const QChar*>(request.text), length);
}

bool SearchProgress(int foundCount, double radius, PlaceOutput* output, CCenteredPlaceList& list, bool partial)
{
    const bool goOn = list.IsAbortRequested() == 0;
    if (!goOn) {
        if (CQuery_EventsMngrImpl* events = list.EventsManager())
            emit events->QueryAborted();
    }
    if (output != nullptr && partial) {
        if (foundCount == list.GetCount()) {
            // Nothing new since the main list: what the engine rebuilt is dropped.
            output->DeleteAll();
        } else {
            list.SetReferenceDistance(radius, false);
            if (TransferNewPlaces(list)) {
                list.SetListDirty();
                list.NotifyListChanged(radius);
            }
        }
    }
    return goOn;
}

CRadiusPlaceList::CRadiusPlaceList(const SSourceQueryParams& params) : CCenteredPlaceList(params) {}

CRadiusPlaceList::~CRadiusPlaceList()
{
    WaitForWorker();
}

void CRadiusPlaceList::PrepareRequest()
{
    m_centreUsed = GetMethod() != kLocationByName ? 1u : 0u;
    m_request.useCentre = static_cast<uint8_t>(m_centreUsed);
    QString text;
    GetFilterText(text);
    SetRequestText(m_request, text);
    const SearchContext* context = Context().data();
    m_request.longitude = context != nullptr ? context->referenceLongitude : 0.0;
    m_request.latitude = context != nullptr ? context->referenceLatitude : 0.0;
    m_request.maximumCount = context != nullptr ? context->resultLimit : SearchContext::kDefaultResultLimit;
    ClearAbortRequest();
}

IRadiusSearchEngine::Progress CRadiusPlaceList::MakeProgress()
{
    return [this](int found, double radius, PlaceOutput* output, bool partial) {
        return SearchProgress(found, radius, output, *this, partial);
    };
}

void CRadiusPlaceList::TransferStep(double radius)
{
    if (TransferNewPlaces(*this)) {
        SetListDirty();
        NotifyListChanged(radius);
    }
}

CPOIRadiusList::~CPOIRadiusList()
{
    WaitForWorker();
}

bool CPOIRadiusList::SearchStep()
{
    const int mode = GetMethod();
    if (mode == kLocationAroundCentre && !IsInRegion())
        return true;
    const IRadiusSearchEngine_Ptr engine = RadiusEngine();
    if (!engine)
        return false;
    PrepareRequest();
    std::vector<float> steps;
    MakeRadiusSteps(RadiusKm(), mode, Context().data(), &steps, true);
    const IRadiusSearchEngine::Progress progress = MakeProgress();
    for (const float step : steps) {
        if (mode == kLocationAroundCentre)
            m_request.radius = step;
        int32_t maximumCount = m_request.maximumCount;
        if (IsRadiusSearchFailure(engine->SearchPOIs(m_request, EngineOutput(), &maximumCount, progress)))
            return false;
        if (mode == kLocationAroundCentre)
            SetReferenceDistance(step, false);
        TransferStep(step);
        if (IsAbortRequested() != 0 || IsSearchComplete())
            break;
    }
    return true;
}

CGroupRadiusList::~CGroupRadiusList()
{
    WaitForWorker();
}

bool CGroupRadiusList::SearchStep()
{
    const int mode = GetMethod();
    if (mode == kLocationAroundCentre && !IsInRegion())
        return true;
    const IRadiusSearchEngine_Ptr engine = RadiusEngine();
    if (!engine)
        return false;
    const SearchContext* context = Context().data();
    const bool resolveAtTransfer = (context == nullptr || context->firstByte == 0) && mode == kLocationByName;
    SetResolveAtTransfer(resolveAtTransfer);
    m_request.resolveMode[0] = resolveAtTransfer ? 0 : 1;
    m_request.resolveMode[1] = resolveAtTransfer ? 0 : 1;
    PrepareRequest();
    std::vector<float> steps;
    MakeRadiusSteps(RadiusKm(), mode, context, &steps, false);
    const IRadiusSearchEngine::Progress progress = MakeProgress();
    for (const float step : steps) {
        m_request.radius = step;
        int32_t maximumCount = m_request.maximumCount;
        if (IsRadiusSearchFailure(engine->SearchGroup(m_request, EngineOutput(), &maximumCount, progress)))
            return false;
        SetReferenceDistance(step, false);
        TransferStep(step);
        if (IsAbortRequested() != 0 || IsSearchComplete())
            break;
    }
    return true;
}

uint32_t CGroupRadiusList::ResolvePlace(cvnBCPlace& place)
{
    const IRadiusSearchEngine_Ptr engine = RadiusEngine();
    if (!engine)
        return kResolveFailure;
    return static_cast<uint32_t>(
        engine->ResolvePlace(m_request, place, [this] { return IsAbortRequested() != 0; }));
}

void CGroupRadiusList::InvalidateShownRow(int row)
{
    // The view and its row cache belong to the interface thread, where the events object lives;
    // the completion may run on the searching thread. Posted there, the drop comes before the
    // queued ItemInfoCompleted() of the same place, and goes with the list's events object.
    CQuery_EventsMngrImpl* events = EventsManager();
    if (events == nullptr || QThread::currentThread() == events->thread()) {
        InvalidateRows(RefreshableView(), row);
        return;
    }
    QMetaObject::invokeMethod(
        events, [this, row] { InvalidateRows(RefreshableView(), row); }, Qt::QueuedConnection);
}

CPlaceList* CGroupRadiusList::ProcessResults(PlaceOutput& places, bool isMain)
{
    m_request.resolveMode[1] = 1;
    const IRadiusSearchEngine_Ptr engine = RadiusEngine();
    if (!engine)
        return this;
    for (int i = 0; i < places.GetCount(); ++i) {
        cvnBCPlace* place = places.GetAt(i);
        if (place == nullptr || place->GetKind() != cvnPlaceKind16::kKind)
            continue;
        if (IsAbortRequested() != 0)
            break;
        if (static_cast<double>(GetPlaceDistance(*place)) >= kKnownDistance)
            continue;
        if (engine->ResolvePlace(m_request, *place, [this] { return IsAbortRequested() != 0; }) != 0)
            continue;
        if (const auto* point = dynamic_cast<const cvnPlaceKind16*>(place)) {
            QMutexLocker lock(&DetailLock());
            cvnBCPlace* detail = DetailOutput().IsEmpty() ? nullptr : DetailOutput().GetAt(0);
            auto* detailPoint = dynamic_cast<cvnPlaceKind16*>(detail);
            if (detailPoint != nullptr && PointIdentifier(*detailPoint) == PointIdentifier(*point)) {
                detailPoint->SetDistance(point->GetDistance());
                const cvnPlacePoint position = point->GetPosition();
                detailPoint->SetPosition(position.x, position.y);
            }
        }
        if (isMain)
            InvalidateShownRow(i);
        if (CQuery_EventsMngrImpl* events = EventsManager())
            emit events->ItemInfoCompleted(place);
    }
    return this;
}

}  // namespace ns_PlaceSearch
