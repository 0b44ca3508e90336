#include "DashboardMenuScreen.h"

#include "CvnPushButton.h"

#include <QFocusEvent>
#include <QString>

#include <iterator>

namespace {

struct ButtonSlot {
    const char* button;
    const char* slot;
};
// Slot texts as connect takes them.
constexpr ButtonSlot kButtons[] = {
    {"btnCompass", "1OnCtxMenuCompass()"},
    {"btnRoadCompass", "1OnCtxMenuRoadCompass()"},
    {"btnStripCompass", "1OnCtxMenuStripCompass()"},
    {"btnSatellite", "1OnCtxMenuSatelliteInfo()"},
    {"btnBarometer", "1OnCtxMenuBarometer()"},
    {"btnAltimeter", "1OnCtxMenuAltimeter()"},
    {"btnDashboard", "1OnCtxMenuDashboard()"},
    {"btnDataFields", "1OnCtxMenuNavFieldsOnly()"},
    {"btnProfiles", "1OnCtxMenuProfiles()"},
    {"btnBack", "1backFromMenu()"},
    {"btnContextMenu", "1OnDashboardBarometerMenu()"},
};

// Buttons further from the middle than this never take the focus.
constexpr int kFocusReach = 1000;

}  // namespace

DashboardMenuScreen::DashboardMenuScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, false) {}

void DashboardMenuScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    if (flow == nullptr)
        return;
    for (const ButtonSlot& entry : kButtons) {
        auto* button = findChild<CvnPushButton*>(QString::fromLatin1(entry.button));
        if (button == nullptr)
            continue;
        // Once, however often the layout is built.
        disconnect(button, SIGNAL(clicked()), flow, entry.slot);
        connect(button, SIGNAL(clicked()), flow, entry.slot);
    }
}

void DashboardMenuScreen::focusInEvent(QFocusEvent* event)
{
    TescaBaseScreen::focusInEvent(event);
    const QPoint middle = geometry().center();
    CvnPushButton* nearest = nullptr;
    int nearestDistance = kFocusReach;
    for (CvnPushButton* button : findChildren<CvnPushButton*>()) {
        const int distance = (button->geometry().center() - middle).manhattanLength();
        // On a tie the button found first keeps the focus.
        if (distance < nearestDistance) {
            nearest = button;
            nearestDistance = distance;
        }
    }
    if (nearest != nullptr)
        nearest->setFocus();
}
