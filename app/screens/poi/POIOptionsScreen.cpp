#include "POIOptionsScreen.h"

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "HeaderItems.h"
#include "ICommonSettings.h"
#include "POIDetailScreen.h"
#include "SettingsServices.h"
#include "UiHelpers.h"

#include <QMetaType>

using namespace PoiDetailPages;

namespace {

ICommonSettings* AskCommonSettings(QObject* flow)
{
    ICommonSettings* settings = nullptr;
    if (flow == nullptr)
        return nullptr;
    qRegisterMetaType<ICommonSettings**>("ICommonSettings**");
    InvokeBySignature(flow, "1QueryInterface(ICommonSettings**)", Q_ARG(ICommonSettings**, &settings));
    return settings;
}

}  // namespace

POIOptionsScreen::POIOptionsScreen(QObject* flow, QWidget* parent)
    : TescaBaseScreen(flow, parent, true), m_object(AskMapObject(flow)), m_settings(AskCommonSettings(flow))
{
}

POIOptionsScreen::~POIOptionsScreen() = default;

void POIOptionsScreen::OnLayoutLoaded()
{
    m_header = CreateHeader(this);
    FillHeader(m_header, m_object);

    m_routeType = findChild<CvnComboBox*>(QStringLiteral("cmbRouteType"));
    m_routeMethod = findChild<CvnComboBox*>(QStringLiteral("cmbRouteMethod"));
    // activated(): only the user's choices, never the filling below.
    if (m_routeType != nullptr)
        connect(m_routeType, SIGNAL(activated(int)), this, SLOT(OnSelectRouteType(int)), Qt::UniqueConnection);
    if (m_routeMethod != nullptr)
        connect(m_routeMethod, SIGNAL(activated(int)), this, SLOT(OnSelectVehicleRouteMethod(int)),
                Qt::UniqueConnection);
    if (m_settings != nullptr)
        FillComboBoxes();

    ConnectButtons(this, Owner(),
                   {{"btnSubtitle", SLOT(OnBackClicked())},
                    {"btnBack", SLOT(OnBackClicked())},
                    {"btnGo", SLOT(OnGoClicked())},
                    {"btnContextMenu", SLOT(OnContextMenuClicked())},
                    {"btnMap", SLOT(OnPreviewOnMapClicked())},
                    {"tbnRouteOptions", SLOT(OnRouteOptions())}});
}

void POIOptionsScreen::FillComboBoxes()
{
    if (GetSettingsServices().GetMapDisplayState() == 0) {
        for (CvnComboBox* combo : {m_routeType.data(), m_routeMethod.data()}) {
            if (combo != nullptr)
                combo->hide();
        }
        return;
    }
    if (m_routeType != nullptr) {
        const int method = m_settings->GetRoutingMethod();
        FillComboBox(m_routeType, m_settings->GetRoutingMethodNames(), method);
        if (m_routeMethod == nullptr)
            return;
        m_routeMethod->setVisible(method == kVehicleOnRoad);
    }
    if (m_routeMethod != nullptr)
        FillComboBox(m_routeMethod, m_settings->GetVehicleRoutingNames(), m_settings->GetVehicleRouting());
}

void POIOptionsScreen::OnSelectRouteType(int index)
{
    if (m_routeMethod != nullptr)
        m_routeMethod->setVisible(index == kVehicleOnRoad);
    if (m_settings != nullptr)
        m_settings->SetRoutingMethod(index);
}

void POIOptionsScreen::OnSelectVehicleRouteMethod(int index)
{
    if (m_settings != nullptr)
        m_settings->SetVehicleRouting(index);
}
