// The waypoint flow's creation steps: the choice of how the new waypoint gets its position
// (current location, a point on the map, typed coordinates, a projection), the screens of those
// steps, and the hand-over to the creation flow "WptCreationFlow".
#include "WptFlowMngr.h"

#include "CoordEntryScreen.h"
#include "CreateWptFlowMngr.h"
#include "WptDetailsFlowMngr.h"
#include "ExecMessageBoxFlow.h"
#include "IMapQuickInfo.h"
#include "IconSelectorScreen.h"
#include "ObjectCreationWarnings.h"
#include "ScreenLinks.h"
#include "SettingsAccessors.h"
#include "TescaMessageBox.h"
#include "WptCreateFromProjectionScreen.h"
#include "WptCreateScreen.h"
#include "WptFlowCreator.h"
#include "WptLocationScreen.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnPVTData.h"

#include <memory>

namespace {

constexpr uint32_t kPositionItem = 0x02000003;
constexpr int kReadFailed = -1;
constexpr unsigned short kOkWarning = 0x1 | 0x1000;
constexpr int kNoFreeSpace = 0;
constexpr int kLimitReached = 1;
constexpr int kMaxNameLength = 127;

int ReadPositionFromBus(cvnPVTData_t& record)
{
    cvnCDataItem<cvnPVTData_t> item(kPositionItem, true);
    const int result = cvnCManager::GetData(&item);
    if (result != kReadFailed && item.Lock() == 0) {
        item.GetRecord(record);
        item.Unlock();
    }
    return result;
}

std::shared_ptr<UserDataObjects::CPositionInfo> Shared(const QSharedPointer<UserDataObjects::CPositionInfo>& info)
{
    if (info.isNull())
        return {};
    return std::shared_ptr<UserDataObjects::CPositionInfo>(info.data(), [keep = info](UserDataObjects::CPositionInfo*) {});
}

}  // namespace

bool WptFlowMngr::HasRoomForWaypoint()
{
    if (!m_data)
        return false;
    if (!m_data->HasFreeSpace()) {
        ShowWaypointCreateError(kNoFreeSpace, nullptr, nullptr, QVariant(), 0);
        return false;
    }
    if (!m_data->IsBelowLimit()) {
        ShowWaypointCreateError(kLimitReached, nullptr, nullptr, QVariant(), 0);
        return false;
    }
    return true;
}

void WptFlowMngr::OnCtxMenuAddWaypoint()
{
    if (!HasRoomForWaypoint())
        return;
    m_newWaypoint = m_data->CreateObject();
    if (m_createScreen == nullptr)
        m_createScreen = new WptCreateScreen(this, this);
    m_createScreen->show();
    m_createScreen->raise();
    if (m_listScreen != nullptr)
        m_listScreen->hide();
}

void WptFlowMngr::OnCtxMenuProjectWaypoint()
{
    if (!HasRoomForWaypoint())
        return;
    m_newWaypoint = m_data->CreateObject();
    delete m_projectionScreen.data();
    m_projectionScreen = new WptCreateFromProjectionScreen(this, this);
    m_returnScreen = m_projectionScreen;
    m_projectionBackTo = m_listScreen;
    if (m_listScreen != nullptr)
        m_listScreen->hide();
    m_projectionScreen->show();
    m_projectionScreen->raise();
}

bool WptFlowMngr::HasFix()
{
    cvnPVTData_t record{};
    const int result = m_services.readPosition ? m_services.readPosition(record) : ReadPositionFromBus(record);
    return result != kReadFailed && record.position.status == cvnPositionData_t::kStatusValid;
}

void WptFlowMngr::OnWptCreateListItemSelected(int way)
{
    switch (way) {
    case WptCreateScreen::kCurrentLocation:
        WptCreationAtCurrentPosition = true;
        if (HasFix())
            OpenCreationFlow(m_createScreen);
        else
            ExecMessageBoxFlow(tr("There is no GPS signal"), tr("Warning"), kOkWarning, nullptr, nullptr, QVariant(),
                               0);
        break;
    case WptCreateScreen::kPointOnMap:
        WptCreationAtCurrentPosition = false;
        GetPointFromMap();
        break;
    case WptCreateScreen::kCoordinates:
        WptCreationAtCurrentPosition = false;
        if (!m_newWaypoint)
            break;
        delete m_locationScreen.data();
        m_locationScreen = new WptLocationScreen(this, this, m_newWaypoint);
        m_locationScreen->show();
        m_locationScreen->raise();
        FillLocationScreen();
        if (m_createScreen != nullptr)
            m_createScreen->hide();
        break;
    case WptCreateScreen::kProjection:
        WptCreationAtCurrentPosition = false;
        delete m_projectionScreen.data();
        m_projectionScreen = new WptCreateFromProjectionScreen(this, this);
        m_returnScreen = m_projectionScreen;
        m_projectionBackTo = m_createScreen;
        if (m_createScreen != nullptr)
            m_createScreen->hide();
        m_projectionScreen->show();
        m_projectionScreen->raise();
        break;
    default:
        break;
    }
}

void WptFlowMngr::GetPointFromMap()
{
    MainMapFlowGetPointFromMap(this, "1OnPointOnMapData(IMapQuickInfo*)", "1OnMapCanceled()");
}

void WptFlowMngr::OnPointOnMapData(IMapQuickInfo* point)
{
    MainMapFlowDisconnect(this);
    if (point == nullptr || !m_newWaypoint)
        return;
    const double elevation = point->GetElevation();
    m_newWaypoint->SetAltitude(&elevation);
    double latitude = 0.0, longitude = 0.0;
    point->GetPositionPair(latitude, longitude);
    m_newWaypoint->SetPosition(latitude, longitude);
    OpenCreationFlow(m_createScreen);
}

void WptFlowMngr::OpenCreationFlow(QWidget* returnScreen)
{
    m_returnScreen = returnScreen;
    if (CWptFlowCreator::CreateFlow(QStringLiteral("WptCreationFlow"), QStringLiteral("MainWptCreationFlow"),
                                    m_newWaypoint, this, "1OnWptCreateExit(bool)", "1OnWptCreateSave()"))
        hide();
}

void WptFlowMngr::OnWptCreateSave()
{
    show();
    if (m_listScreen == nullptr || m_returnScreen == nullptr)
        return;
    m_returnScreen->hide();
    m_listScreen->RefreshList(false);
    m_listScreen->show();
}

void WptFlowMngr::OnWptCreateExit(bool)
{
    show();
    if (m_returnScreen != nullptr)
        m_returnScreen->hide();
    if (m_listScreen != nullptr)
        m_listScreen->show();
}

// ---- Going back inside the steps -------------------------------------------------------------

void WptFlowMngr::OnWptCreateBackClicked()
{
    if (m_listScreen == nullptr)
        return;
    m_listScreen->show();
    if (m_createScreen != nullptr)
        m_createScreen->hide();
}

void WptFlowMngr::OnWptLocationBackClick()
{
    if (m_locationScreen == nullptr || m_createScreen == nullptr)
        return;
    m_createScreen->show();
    m_locationScreen->hide();
}

void WptFlowMngr::OnWptLocationNextClick() { OpenCreationFlow(m_locationScreen); }

void WptFlowMngr::OnWptProjectionNextClicked()
{
    if (m_newWaypoint && m_projectionScreen != nullptr) {
        QString bearing;
        QString distance;
        int unit = 0;
        QMetaObject::invokeMethod(m_projectionScreen, "GetBearing", Q_RETURN_ARG(QString, bearing));
        QMetaObject::invokeMethod(m_projectionScreen, "GetDistance", Q_RETURN_ARG(QString, distance));
        QMetaObject::invokeMethod(m_projectionScreen, "GetDistanceUnit", Q_RETURN_ARG(int, unit));
        m_newWaypoint->Project(bearing, distance, unit);
    }
    OpenCreationFlow(m_projectionScreen);
}

void WptFlowMngr::OnWptProjectionBackClicked()
{
    if (m_projectionBackTo != nullptr)
        m_projectionBackTo->show();
    if (m_projectionScreen != nullptr)
        m_projectionScreen->hide();
}

// ---- Editing the new waypoint on the location screen ----------------------------------------

void WptFlowMngr::FillLocationScreen()
{
    if (m_locationScreen != nullptr)
        m_locationScreen->SetWaypointLocation(m_newWaypoint, GetCommonSettings(), true, true);
}

void WptFlowMngr::OnEditField(TEditionInformation)
{
    if (!m_newWaypoint)
        return;
    QString name = m_newWaypoint->GetName();
    QPointer<WptFlowMngr> self(this);
    if (!TescaMessageBox::ShowTextInput(this, tr("Name"), name, kMaxNameLength) || self == nullptr)
        return;
    m_newWaypoint->SetName(name.left(kMaxNameLength));
    FillLocationScreen();
}

void WptFlowMngr::OnWptDetailIconClick()
{
    auto* selector = new WaypointIconSelectorScreen(this);
    selector->SetSettings(GetSystemSettings());
    selector->show();
}

void WptFlowMngr::OnIconForWaypointSelected(int symbol)
{
    if (!m_newWaypoint)
        return;
    m_newWaypoint->SetSymbol(static_cast<uint16_t>(symbol));
    FillLocationScreen();
}

void WptFlowMngr::OnCoordEntryClicked(bool primary)
{
    if (m_locationScreen != nullptr)
        m_locationScreen->hide();
    if (m_coordEntry == nullptr)
        m_coordEntry = new CoordEntryScreen(this, this);
    disconnect(m_coordEntry, SIGNAL(CoordEntryResults(double,double,double,bool)), this,
               SLOT(saveLocation(double,double,double,bool)));
    connect(m_coordEntry, SIGNAL(CoordEntryResults(double,double,double,bool)), this,
            SLOT(saveLocation(double,double,double,bool)));
    m_coordEntry->Setup(Shared(m_newWaypoint ? m_newWaypoint->GetPositionInfo() : nullptr), GetCommonSettings(),
                        primary);
    m_coordEntry->show();
    m_coordEntry->raise();
}

void WptFlowMngr::saveLocation(double latitude, double longitude, double, bool keep)
{
    if (!m_newWaypoint)
        return;
    // Only the coordinates were typed: the elevation stays as it was.
    m_newWaypoint->SetPosition(latitude, longitude);
    if (keep && m_coordEntry != nullptr)
        m_coordEntry->SetPosition(Shared(m_newWaypoint->GetPositionInfo()));
}

void WptFlowMngr::saveLocation(double latitude, double longitude, QString altitudeText)
{
    if (!m_newWaypoint)
        return;
    m_newWaypoint->SetPosition(latitude, longitude);
    m_newWaypoint->SetAltitudeText(altitudeText);
}

void WptFlowMngr::OnCoordEntryBack()
{
    // Rebuilt at the next edit.
    if (m_coordEntry != nullptr) {
        m_coordEntry->close();
        m_coordEntry->deleteLater();
        m_coordEntry = nullptr;
    }
    if (m_locationScreen == nullptr)
        return;
    FillLocationScreen();
    m_locationScreen->show();
}

void WptFlowMngr::onEditElevation()
{
    if (!ConnectElevationEditor(this))
        return;
    QString unit;
    const CoordData data = WptElevationEditData(m_newWaypoint, &unit);
    emit editElev(0, data, unit);
}

void WptFlowMngr::saveElevation(InputType, QString text)
{
    if (!m_newWaypoint)
        return;
    m_newWaypoint->SetAltitudeText(text);
    FillLocationScreen();
}
