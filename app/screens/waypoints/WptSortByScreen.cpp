#include "WptSortByScreen.h"

#include "CvnPushRadioButton.h"
#include "CvnTextBox.h"

namespace {

// The radio buttons of the sort modes 1 .. 4.
const char* const kSortButtons[] = {"btnNearestSort", "btnDateCreatedSort", "btnTypeSort", "btnNameSort"};
const char* const kSortSlots[] = {SLOT(OnWptSortByNearestButtonClick()), SLOT(OnWptSortByDateCreatedButtonClick()),
                                  SLOT(OnWptSortByTypeButtonClick()), SLOT(OnWptSortByNameButtonClick())};
constexpr int kDefaultSortMode = 4;

}  // namespace

WptSortByScreen::WptSortByScreen(QObject* owner, QWidget* parent, Waypoints::IWaypointsSSProviderPtr provider)
    : TescaBaseScreen(owner, parent, true), m_provider(std::move(provider))
{
}

WptSortByScreen::~WptSortByScreen() = default;

bool WptSortByScreen::IsChildList() const
{
    return m_provider && m_provider->HasParentFilter();
}

void WptSortByScreen::OnLayoutLoaded()
{
    SetWidgetVisible(this, QStringLiteral("btnNext"), false);
    QObject* flow = Owner();
    if (flow == nullptr)
        return;
    ConnectClicked(this, QStringLiteral("btnBack"), flow, SLOT(OnWptSortByBackClick()));
    ConnectClicked(this, QStringLiteral("btnNext"), flow, SLOT(FilterMode_OnFilterScreenNext()));
    for (int n = 0; n < 4; ++n)
        ConnectClicked(this, QLatin1String(kSortButtons[n]), flow, kSortSlots[n]);
    // A geocache's child waypoints are neither filtered nor searched.
    if (IsChildList()) {
        SetWidgetVisible(this, QStringLiteral("btnFilter"), false);
        SetWidgetVisible(this, QStringLiteral("btnSearch"), false);
        return;
    }
    ConnectClicked(this, QStringLiteral("btnFilter"), flow, SLOT(OnWptSortByFilterClick()));
    ConnectClicked(this, QStringLiteral("btnSearch"), flow, SLOT(OnWptSortBySearchButtonClicked()));
}

void WptSortByScreen::Refresh()
{
    UpdateFilterLabel();
    UpdateSortButtons();
}

void WptSortByScreen::UpdateFilterLabel()
{
    bool favorites = false;
    if (m_provider)
        m_provider->GetFavoritesOnly(&favorites);
    auto* label = findChild<CvnTextBox*>(QStringLiteral("lblWptFilter"));
    if (label == nullptr)
        return;
    label->setContent(favorites ? tr("Favorites") : tr("All"));
    // The value follows the title's own width, whatever the language.
    if (auto* title = findChild<CvnTextBox*>(QStringLiteral("lblWptFilterTitle"))) {
        title->adjustSize();
        label->move(title->x() + title->width() + kFilterLabelGap, label->y());
    }
}

void WptSortByScreen::UpdateSortButtons()
{
    CvnPushRadioButton* buttons[4] = {};
    for (int n = 0; n < 4; ++n) {
        buttons[n] = findChild<CvnPushRadioButton*>(QLatin1String(kSortButtons[n]));
        if (buttons[n] == nullptr)
            continue;
        // An exclusive button cannot be unchecked by itself.
        const bool exclusive = buttons[n]->autoExclusive();
        buttons[n]->setAutoExclusive(false);
        buttons[n]->setChecked(false);
        buttons[n]->setAutoExclusive(exclusive);
    }
    int mode = kDefaultSortMode;
    if (m_provider) {
        int read = 0;
        if (m_provider->GetSortKind(&read))
            mode = read;
    }
    if (mode >= 1 && mode <= 4 && buttons[mode - 1] != nullptr)
        buttons[mode - 1]->setChecked(true);
    for (CvnPushRadioButton* button : buttons)
        if (button != nullptr)
            button->update();
}

void WptSortByScreen::EnterFilterMode()
{
    SetWidgetVisible(this, QStringLiteral("btnNext"), true);
    QObject* flow = Owner();
    auto* back = findChild<QWidget*>(QStringLiteral("btnBack"));
    if (flow == nullptr || back == nullptr)
        return;
    disconnect(back, SIGNAL(clicked()), flow, SLOT(OnWptSortByBackClick()));
    // Once, however often the flow enters the mode.
    disconnect(back, SIGNAL(clicked()), flow, SLOT(FilterMode_OnFilterScreenBack()));
    connect(back, SIGNAL(clicked()), flow, SLOT(FilterMode_OnFilterScreenBack()));
}
