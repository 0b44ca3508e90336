#include "GeocacheOptionsScreen.h"

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "GeocacheSafeText.h"
#include "HeaderItems.h"
#include "ICommonSettings.h"
#include "SettingsAccessors.h"
#include "SettingsServices.h"
#include "UiHelpers.h"

namespace {

// A stored path is cut here before it is shown.
constexpr int kMaxPath = 1024;

constexpr const char* kGlobalOptions = "2GlobalRouteOptionsInvoked(int,int)";
constexpr const char* kOnGlobalOptions = "1OnGlobalRouteOptionsInvoked(int,int)";
constexpr const char* kTypeMethod = "2RouteTypeMethodChanged(Geocaches::IGeocacheInfoPtr&,int,int)";
constexpr const char* kOnTypeMethod = "1OnRouteTypeMethodChanged(Geocaches::IGeocacheInfoPtr&,int,int)";
constexpr const char* kContextMenu = "2ContextMenuClicked(Geocaches::IGeocacheInfoPtr&)";
constexpr const char* kOnContextMenu = "1OnDetailsContextMenu(Geocaches::IGeocacheInfoPtr&)";
constexpr const char* kDelete = "2DeleteCache(Geocaches::IGeocacheInfoPtr&)";
constexpr const char* kOnDelete = "1OnDeleteCache(Geocaches::IGeocacheInfoPtr&)";

}  // namespace

// Keeps the settings objects alive while the screen lives.
class GeocacheOptionsScreen::SettingsHold {
public:
    SettingsHold() { GetSettingsRef(); }
    ~SettingsHold() { ReleaseSettingsRef(); }
    SettingsHold(const SettingsHold&) = delete;
    SettingsHold& operator=(const SettingsHold&) = delete;
};

GeocacheOptionsScreen::GeocacheOptionsScreen(Geocaches::IGeocacheInfoPtr geocache, int routingMethod, QObject* owner,
                                             QWidget* parent, ICommonSettings* settings)
    : TescaBaseScreen(owner, parent, true), m_hold(std::make_unique<SettingsHold>()), m_routingMethod(routingMethod),
      m_geocache(std::move(geocache)), m_settings(settings)
{
}

GeocacheOptionsScreen::~GeocacheOptionsScreen() = default;

ICommonSettings* GeocacheOptionsScreen::Settings() const
{
    return m_settings != nullptr ? m_settings : GetCommonSettings();
}

void GeocacheOptionsScreen::OnLayoutLoaded()
{
    CreateGeocacheHeaders(this, m_geocache.data());
    const bool maps = GetSettingsServices().GetMapDisplayState() != 0;
    if (auto* indicator = findChild<CvnStatusIndicator*>(QStringLiteral("statRoutingMethod")))
        indicator->setStatus(maps ? m_routingMethod + 1 : 1);
    if (auto* path = findChild<CvnTextArea*>(QStringLiteral("txtPath"))) {
        // The path is the user's file name: shown as typed, never as markup.
        UseGeocacheSafeDocument(path);
        path->setHtml(m_geocache ? m_geocache->GetFilePath().left(kMaxPath).toHtmlEscaped() : QString());
    }
    auto* type = findChild<CvnComboBox*>(QStringLiteral("cmbRouteType"));
    auto* method = findChild<CvnComboBox*>(QStringLiteral("cmbRouteMethod"));
    if (!maps) {
        for (CvnComboBox* combo : {type, method}) {
            if (combo != nullptr)
                combo->hide();
        }
    } else if (ICommonSettings* settings = Settings()) {
        FillComboBox(type, settings->GetRoutingMethodNames(), settings->GetRoutingMethod());
        FillComboBox(method, settings->GetVehicleRoutingNames(), settings->GetVehicleRouting());
        if (type != nullptr && method != nullptr)
            method->setVisible(type->currentIndex() == kVehicle);
    }
    // After the filling, so that filling emits no change.
    ConnectClicked(this, QStringLiteral("btnRouteOptions"), this, SLOT(OnRouteOptionsClicked()));
    ConnectWidget(this, QStringLiteral("cmbRouteType"), SIGNAL(currentIndexChanged(int)), this,
                  SLOT(OnRouteTypeChanged(int)));
    ConnectWidget(this, QStringLiteral("cmbRouteMethod"), SIGNAL(currentIndexChanged(int)), this,
                  SLOT(OnRouteMethodChanged(int)));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenu()));
    ConnectClicked(this, QStringLiteral("btnDelete"), this, SLOT(OnDeleteClicked()));
    if (QObject* flow = Owner()) {
        connect(this, kGlobalOptions, flow, kOnGlobalOptions);
        connect(this, kTypeMethod, flow, kOnTypeMethod);
        connect(this, kContextMenu, flow, kOnContextMenu);
        connect(this, kDelete, flow, kOnDelete);
        ConnectClicked(this, QStringLiteral("btnBack"), flow, SIGNAL(BackFromSubScreen()));
        ConnectClicked(this, QStringLiteral("btnGo"), flow, SLOT(OnGoClicked()));
        ConnectClicked(this, QStringLiteral("subTitle"), flow, SIGNAL(BackFromSubScreen()));
    }
}

void GeocacheOptionsScreen::OnLayoutUnloading()
{
    if (QObject* flow = Owner()) {
        disconnect(this, kGlobalOptions, flow, kOnGlobalOptions);
        disconnect(this, kTypeMethod, flow, kOnTypeMethod);
        disconnect(this, kContextMenu, flow, kOnContextMenu);
        disconnect(this, kDelete, flow, kOnDelete);
    }
}

void GeocacheOptionsScreen::OnRouteTypeChanged(int index)
{
    auto* type = findChild<CvnComboBox*>(QStringLiteral("cmbRouteType"));
    auto* method = findChild<CvnComboBox*>(QStringLiteral("cmbRouteMethod"));
    if (type == nullptr || method == nullptr)
        return;
    method->setVisible(index == kVehicle);
    if (auto* indicator = findChild<CvnStatusIndicator*>(QStringLiteral("statRoutingMethod")))
        indicator->setStatus(index + 1);
    // The route method goes with it, also while its box is hidden.
    emit RouteTypeMethodChanged(m_geocache, type->currentIndex(), method->currentIndex());
}

void GeocacheOptionsScreen::OnRouteMethodChanged(int)
{
    auto* type = findChild<CvnComboBox*>(QStringLiteral("cmbRouteType"));
    auto* method = findChild<CvnComboBox*>(QStringLiteral("cmbRouteMethod"));
    if (type != nullptr && method != nullptr)
        emit RouteTypeMethodChanged(m_geocache, type->currentIndex(), method->currentIndex());
}

void GeocacheOptionsScreen::OnRouteOptionsClicked()
{
    auto* type = findChild<CvnComboBox*>(QStringLiteral("cmbRouteType"));
    auto* method = findChild<CvnComboBox*>(QStringLiteral("cmbRouteMethod"));
    if (type != nullptr && method != nullptr)
        emit GlobalRouteOptionsInvoked(type->currentIndex(), method->currentIndex());
}

void GeocacheOptionsScreen::OnContextMenu()
{
    emit ContextMenuClicked(m_geocache);
}

void GeocacheOptionsScreen::OnDeleteClicked()
{
    emit DeleteCache(m_geocache);
}
