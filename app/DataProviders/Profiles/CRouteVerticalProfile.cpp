#include "CRouteVerticalProfile.h"

#include "BusSettings.h"
#include "CElevationRetriever.h"
#include "CProfileGraphTexts.h"
#include "ElevationProfileTexts.h"

namespace {
constexpr int kAltimeterFromMap = 1;
}  // namespace

CRouteVerticalProfile::CRouteVerticalProfile(const QVector<RoutePoint>& points, CElevationRetriever* retriever,
                                             QObject* parent)
    : CVerticalProfile(parent)
{
    auto series = std::make_unique<CRouteElevationSeries>(points, retriever);
    m_route = series.get();
    ElevationProfileTexts::SeriesTexts(*series, m_netChangeText, m_totalDistanceText);
    SetSeries(std::move(series));
}

IGraphViewData* CRouteVerticalProfile::CreateGraphTexts()
{
    return new CProfileGraphTexts(*this);
}

void CRouteVerticalProfile::GetElevationText(QString* out)
{
    ElevationProfileTexts::ElevationText(*this, m_route->GetTotalAscent(), out);
}

void CRouteVerticalProfile::GetElevationLabel(QString* out)
{
    ElevationProfileTexts::ElevationLabel(*this, out);
}

IRouteVerticalProfile_Ptr CreateRouteVerticalProfile(const QVector<RoutePoint>& points)
{
    const std::optional<cvnCSettingValue> source = ReadBusSetting(kAltimeterSourceSetting);
    if (source && source->GetInt() == kAltimeterFromMap) {
        // The retriever lives only for the resampling.
        CElevationRetriever retriever;
        return std::make_shared<CRouteVerticalProfile>(points, &retriever);
    }
    return std::make_shared<CRouteVerticalProfile>(points, nullptr);
}
