#include "CoordSettingsFlowMngr.h"

#include "SettingsAccessors.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

CoordSettingsPageMakers& Makers()
{
    static CoordSettingsPageMakers makers;
    return makers;
}

QWidget* MakePage(const std::function<QWidget*(QWidget*, QObject*)>& maker, QWidget* flow)
{
    return maker ? maker(flow, flow) : nullptr;
}

}  // namespace

void SetCoordSettingsPageMakers(CoordSettingsPageMakers makers)
{
    Makers() = std::move(makers);
}

CoordSettingsFlowMngr::CoordSettingsFlowMngr(QWidget* parent) : UIFlowMngr(parent)
{
    GetSettingsRef();
}

CoordSettingsFlowMngr::~CoordSettingsFlowMngr()
{
    ReleaseSettingsRef();
}

void CoordSettingsFlowMngr::Start()
{
    OnNavigationClicked();
}

void CoordSettingsFlowMngr::OnNavigationClicked()
{
    if (m_navigation == nullptr) {
        m_navigation = MakePage(Makers().navigation, this);
        if (m_navigation == nullptr)
            return;
    }
    if (Makers().setupNavigation)
        Makers().setupNavigation(m_navigation, GetCommonSettings());
    m_navigation->show();
}

void CoordSettingsFlowMngr::OnNavigationBackClicked()
{
    if (m_navigation != nullptr)
        m_navigation->hide();
    emit backFromNavSettings();
    close();
}

void CoordSettingsFlowMngr::OnUserGridClicked(bool primary)
{
    if (m_navigation != nullptr)
        m_navigation->hide();
    if (m_userGrid == nullptr) {
        m_userGrid = MakePage(Makers().userGrid, this);
        if (m_userGrid == nullptr)
            return;
    }
    if (Makers().setupUserGrid)
        Makers().setupUserGrid(m_userGrid, primary ? GetPrimaryUserGridSettings() : GetSecondaryUserGridSettings());
    m_userGrid->show();
}

void CoordSettingsFlowMngr::OnUserGridBackClicked()
{
    if (m_userGrid != nullptr)
        m_userGrid->hide();
    if (m_navigation != nullptr)
        m_navigation->show();
}

void CoordSettingsFlowMngr::OnUserDatumClicked(bool primary)
{
    if (m_navigation != nullptr)
        m_navigation->hide();
    if (m_userDatum == nullptr) {
        m_userDatum = MakePage(Makers().userDatum, this);
        if (m_userDatum == nullptr)
            return;
    }
    if (Makers().setupUserDatum)
        Makers().setupUserDatum(m_userDatum,
                                primary ? GetPrimaryUserDatumSettings() : GetSecondaryUserDatumSettings());
    m_userDatum->show();
}

void CoordSettingsFlowMngr::OnUserDatumBackClicked()
{
    if (m_userDatum != nullptr)
        m_userDatum->hide();
    if (m_navigation != nullptr)
        m_navigation->show();
}

void CoordSettingsFlowMngr::showSettingsNavigationScreen()
{
    OnNavigationClicked();
    if (m_navigation == nullptr)
        return;
    if (auto* scroll = m_navigation->findChild<QScrollArea*>(QStringLiteral("scrollArea"))) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        scroll->repaint();
    }
    if (auto* altimeter = m_navigation->findChild<QWidget*>(QStringLiteral("comboAltimeterSrc")))
        altimeter->setFocus();
}

UIFlowMngr* CreateCoordSettingsFlow()
{
    return new CoordSettingsFlowMngr;
}

void RegisterCoordSettingsFlow()
{
    RegisterFlowFactory(QStringLiteral("CoordSettingsFlow"), CreateCoordSettingsFlow);
}
