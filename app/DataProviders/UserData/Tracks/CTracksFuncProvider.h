// What the track screens share beyond the store: all tracks shown or hidden on the map (in the
// current settings and in the active profile), navigation to an object, and the active route.
#pragma once

#include "CConsumedDataNotifier.h"
#include "TrackInterfaces.h"

#include <memory>

namespace Tracks {

class CTracksFuncProviderImpl : public ITracksFuncProvider, public CConsumedDataNotifier::IConsumedDataHandler {
public:
    CTracksFuncProviderImpl();
    ~CTracksFuncProviderImpl() override;

    void SetTracksVisible(bool visible) override;
    bool AreTracksVisible() override { return m_tracksVisible; }
    int GoTo(RouteManager::IRoutePtr object) override;
    int StopNavigation() override;
    int IsNavigating() override;

    void OnConsumedData(int dataId, int index) override;
    // One setting value as the data handler reads it.
    void OnSetting(uint32_t id, int value);

    int ActiveProfile() const { return m_activeProfile; }

private:
    bool m_tracksVisible = false;
    int m_activeProfile = 0;
    std::unique_ptr<CConsumedDataNotifier> m_consumer;
};

}  // namespace Tracks
