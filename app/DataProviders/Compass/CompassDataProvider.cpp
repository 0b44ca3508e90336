#include "CompassDataProvider.h"

#include "ActiveRouteServices.h"
#include "CNavFieldsProvider.h"
#include "CvnMapViewProvider.h"
#include "MapDrawInterface.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "SystemManager.h"
#include "TescaManager.h"

namespace {

const uint32_t kMapOrientationId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::MAP_ORIENTATION);

// The navigation-fields field kinds whose numbers the compass shows.
constexpr int kHeadingKind = 0;
constexpr int kBearingKind = 7;

// One counted reference to the navigation fields provider for the length of a query; none
// when the provider does not exist, so that asking never creates it.
class NavFieldsRef {
public:
    NavFieldsRef() : m_provider(CNavFieldsProvider::Exists() ? CNavFieldsProvider::Instance() : nullptr) {}
    ~NavFieldsRef()
    {
        if (m_provider != nullptr)
            m_provider->Release();
    }
    NavFieldsRef(const NavFieldsRef&) = delete;
    NavFieldsRef& operator=(const NavFieldsRef&) = delete;

    CNavFieldsProvider* get() const { return m_provider; }

private:
    CNavFieldsProvider* m_provider;
};

// The rotation of the map view's renderer; only a map view that exists is asked.
double ProgramMapRotation()
{
    if (!SystemManager::Exists())
        return 0.0;
    TescaManager* tesca = SystemManager::Instance()->GetTescaManager();
    CvnMapViewProvider* view = tesca != nullptr ? tesca->ExistingMapViewProvider() : nullptr;
    MapDrawInterface* draw = view != nullptr ? view->MapDraw() : nullptr;
    return draw != nullptr ? draw->GetRotation() : 0.0;
}

}  // namespace

CompassDataProvider::CompassDataProvider(MapRotationSource mapRotation)
    : CvnDataConsumer(MakeSettingItems({kMapOrientationId})),
      m_mapRotation(mapRotation ? std::move(mapRotation) : MapRotationSource(&ProgramMapRotation)),
      m_timer(true, kFastIntervalMs)
{
    SubscribeAll();
}

CompassDataProvider::~CompassDataProvider()
{
    UnsubscribeAll();
}

double CompassDataProvider::GetHeading()
{
    NavFieldsRef fields;
    return fields.get() != nullptr ? fields.get()->ComputeField(kHeadingKind).number : 0.0;
}

double CompassDataProvider::GetBearing()
{
    NavFieldsRef fields;
    return fields.get() != nullptr ? fields.get()->ComputeField(kBearingKind).number : 0.0;
}

double CompassDataProvider::GetMapRotation()
{
    // The north reference applied to 0 is the declination term, already taken modulo 360.
    NavFieldsRef fields;
    const double declinationTerm = fields.get() != nullptr ? fields.get()->ApplyNorthReference(0.0, 1) : 0.0;
    return NormalizeDegrees360(m_mapRotation() + declinationTerm);
}

bool CompassDataProvider::HasActiveRoute()
{
    return GetActiveRouteServices().HasActiveRoute();
}

void CompassDataProvider::ConnectUpdate(QObject* receiver, const char* member)
{
    m_timer.Connect(receiver, member);
}

void CompassDataProvider::OnDataArrived(int dataId, int index)
{
    if (static_cast<uint32_t>(dataId) != kMapOrientationId)
        return;
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(kMapOrientationId, index), value))
        return;
    m_mapOrientation = value.GetInt();
    // The rose turns with the orientation: redraw now rather than at the next tick.
    emit m_timer.sigUpdate();
}
