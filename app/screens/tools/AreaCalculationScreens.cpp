#include "AreaCalculationScreens.h"

#include "CvnPushButton.h"
#include "ToolsFlowMngr.h"

#include <QCoreApplication>
#include <QEvent>

AreaCaclulateScreen::AreaCaclulateScreen(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, true)
{
}

AreaCaclulateScreen::~AreaCaclulateScreen() = default;

void AreaCaclulateScreen::InstallMaker()
{
    SetToolsScreenMaker(ToolsScreenKind::AreaCalculation,
                        [](QWidget* flow) -> TescaBaseScreen* { return new AreaCaclulateScreen(flow, flow); });
}

void AreaCaclulateScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnAreaCalculationBack()));
    ConnectWidget(this, QStringLiteral("btnWalkAround"), SIGNAL(clicked()), flow, SLOT(OnWalkAroundClicked()));
    ConnectWidget(this, QStringLiteral("btnSelectPoints"), SIGNAL(clicked()), flow, SLOT(OnSelectPointsClicked()));
    ConnectWidget(this, QStringLiteral("btnSelectValueUnit"), SIGNAL(clicked()), flow, SLOT(OnSelectValueUnitClicked()));
}

AreaCalcScreen::AreaCalcScreen(QWidget* parent) : CvnPopupHandler(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

AreaCalcScreen::~AreaCalcScreen()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool AreaCalcScreen::eventFilter(QObject*, QEvent* event)
{
    // The pop-up base acts on releases (Escape closes, Return clicks), so both halves go.
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

void AreaCalcScreen::OnLayoutLoaded()
{
    auto* close = findChild<CvnPushButton*>(QStringLiteral("btnClose"));
    auto* no = findChild<CvnPushButton*>(QStringLiteral("btnCancel"));
    auto* yes = findChild<CvnPushButton*>(QStringLiteral("btnStartTracking"));
    for (CvnPushButton* button : {close, no, yes}) {
        if (button != nullptr)
            connect(button, SIGNAL(clicked()), this, SLOT(close()));
    }
    if (yes != nullptr)
        connect(yes, SIGNAL(clicked()), this, SLOT(OnYesBtnClicked()));
    if (no != nullptr)
        connect(no, SIGNAL(clicked()), this, SLOT(OnNoBtnClicked()));
}

void AreaCalcScreen::OnYesBtnClicked()
{
    emit sigStartTracking(true);
}

void AreaCalcScreen::OnNoBtnClicked()
{
    emit sigStartTracking(false);
}
