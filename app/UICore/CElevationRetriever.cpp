#include "CElevationRetriever.h"

#include "IElevationSource.h"

CElevationRetriever::CElevationRetriever(QObject* mapManager, ElevationSourceMaker maker, QObject* parent)
    : QObject(parent), m_maker(std::move(maker))
{
    OnMapsReloaded();
    if (mapManager != nullptr) {
        connect(mapManager, SIGNAL(MapsReloading()), this, SLOT(OnMapsReloading()), Qt::DirectConnection);
        connect(mapManager, SIGNAL(MapsReloaded()), this, SLOT(OnMapsReloaded()), Qt::DirectConnection);
    }
}

CElevationRetriever::~CElevationRetriever() = default;

void CElevationRetriever::OnMapsReloading() { m_source.reset(); }

void CElevationRetriever::OnMapsReloaded()
{
    m_source = m_maker ? m_maker() : nullptr;
}

double CElevationRetriever::GetElevation(double latitude, double longitude)
{
    if (!IsReady())
        return kNoElevation;
    const double point[2] = {longitude, -latitude};
    int16_t elevation = 0;
    if (m_source->GetElevations(point, 1, &elevation) != IElevationSource::kElevationsFilled)
        return kNoElevation;
    return elevation < kNoElevation ? kNoElevation : elevation;
}

bool CElevationRetriever::GetElevations(const double* points, int32_t count, int16_t* elevations)
{
    if (count <= 0 || !IsReady())
        return false;
    return m_source->GetElevations(points, count, elevations) == IElevationSource::kElevationsFilled;
}
