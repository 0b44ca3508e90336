#include "CTracksFuncProvider.h"

#include "SettingsItems.h"
#include "cvnCDataItem.h"
#include "cvnCSettingValue.h"

namespace Tracks {

ITracksFuncProvider* CreateTracksFuncProvider()
{
    return new CTracksFuncProviderImpl();
}

CTracksFuncProviderImpl::CTracksFuncProviderImpl() : m_consumer(std::make_unique<CConsumedDataNotifier>())
{
    m_consumer->ResetItems(2, new cvnCDataItem<cvnCSettingValue>(kShowTracks, true),
                           new cvnCDataItem<cvnCSettingValue>(kActiveProfile, true));
    m_consumer->SetHandler(this);
    m_consumer->SubscribeAll();
}

CTracksFuncProviderImpl::~CTracksFuncProviderImpl()
{
    m_consumer->SetHandler(nullptr);
    m_consumer.reset();
}

void CTracksFuncProviderImpl::SetTracksVisible(bool visible)
{
    const int value = visible ? 2 : 0;
    const TrackServices& services = Tracks::Services();
    services.writeIntSetting(kShowTracks, value);
    // Only the eight profile sections exist.
    if (m_activeProfile >= 0 && m_activeProfile <= 7)
        services.writeIntSetting(ProfileSettingId(m_activeProfile, kShowTracks & 0xFFu), value);
}

int CTracksFuncProviderImpl::GoTo(RouteManager::IRoutePtr object)
{
    if (!object)
        return 0;
    return Tracks::Services().startRouteToObject(object, 1) ? 1 : 0;
}

int CTracksFuncProviderImpl::StopNavigation()
{
    return Tracks::Services().stopActiveRoute() ? 1 : 0;
}

int CTracksFuncProviderImpl::IsNavigating()
{
    return Tracks::Services().hasActiveRoute() ? 1 : 0;
}

void CTracksFuncProviderImpl::OnConsumedData(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    if (id != kShowTracks && id != kActiveProfile)
        return;
    cvnCSettingValue value;
    if (!ReadSettingItem(m_consumer->FindData(id, index), value))
        return;
    OnSetting(id, value.GetInt());
}

void CTracksFuncProviderImpl::OnSetting(uint32_t id, int value)
{
    if (id == kShowTracks)
        m_tracksVisible = value != 0;
    else if (id == kActiveProfile)
        m_activeProfile = value < 0 ? 0 : value;
}

}  // namespace Tracks
