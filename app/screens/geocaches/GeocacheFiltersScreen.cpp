#include "GeocacheFiltersScreen.h"

#include "GeocacheDisplayHelpers.h"
#include "GeocacheFilterSortBy.h"
#include "GeocacheFilterSummary.h"
#include "ScrollButtonsWidget.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"

#include "CvnTextBox.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QStackedWidget>

namespace {

struct FilterRow {
    const char* button;
    const char* ownerSlot;  // as connect takes it
};

// In the focus row numbering.
constexpr FilterRow kRows[] = {
    {"btnStatus", "1OnStatusClicked()"},   {"btnType", "1OnTypeClicked()"}, {"btnSize", "1OnSizeClicked()"},
    {"btnTerrain", "1OnTerrainClicked()"}, {"btnDiff", "1OnDiffClicked()"}, {"btnSort", "1OnSortClicked()"},
};

struct SummaryBox {
    const char* box;
    int kind;
};

constexpr SummaryBox kSummaries[] = {
    {"txtStatuses", GcFilterStatus}, {"txtTypes", GcFilterType},       {"txtSizes", GcFilterSize},
    {"txtDiffs", GcFilterDifficulty}, {"txtTerrains", GcFilterTerrain},
};

}  // namespace

GeocacheFiltersScreen::GeocacheFiltersScreen(Geocaches::IGeocachesSSProviderPtr provider, QObject* owner,
                                             QWidget* parent, int focusRow)
    : TescaBaseScreen(owner, parent, true), m_provider(std::move(provider)), m_focusRow(focusRow)
{
    // Up and Down walk the rows; Left and Right still reach the bottom bar.
    SetUpDownInScrollAreaOnly(true);
}

GeocacheFiltersScreen::~GeocacheFiltersScreen() = default;

void GeocacheFiltersScreen::EnterFilterMode()
{
    m_filterMode = true;
    if (IsLayoutLoaded())
        ShowNextPage();
    disconnect(this, SIGNAL(NameEntered()), this, SIGNAL(Back()));
    disconnect(this, SIGNAL(NameEntered()), this, SIGNAL(Done()));
    connect(this, SIGNAL(NameEntered()), this, SIGNAL(Done()));
}

void GeocacheFiltersScreen::ShowNextPage()
{
    auto* stack = findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
    auto* page = findChild<QWidget*>(QStringLiteral("pageNext"));
    if (stack != nullptr && page != nullptr && stack->indexOf(page) >= 0)
        stack->setCurrentWidget(page);
}

void GeocacheFiltersScreen::OnLayoutLoaded()
{
    FitAboveBottomBar(this, findChild<QWidget*>(QStringLiteral("scrollArea")));
    SetupScrollButtons(this, findChild<QWidget*>(QStringLiteral("scrollArea")));
    for (int row = 0; row < int(std::size(kRows)); ++row) {
        auto* button = findChild<QAbstractButton*>(QLatin1String(kRows[row].button));
        if (button == nullptr)
            continue;
        if (Owner() != nullptr)
            connect(button, SIGNAL(clicked()), Owner(), kRows[row].ownerSlot);
        if (row == m_focusRow)
            SetFocusedWidget(button);
    }
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SIGNAL(Back()));
    if (QObject* flow = parent())
        connect(this, SIGNAL(FilterUpdated()), flow, SLOT(OnFilterUpdated()));
    if (auto* search = findChild<QAbstractButton*>(QStringLiteral("btnSearch")))
        connect(search, SIGNAL(clicked()), this, SLOT(OnSearchByName()));
    if (auto* menu = findChild<QAbstractButton*>(QStringLiteral("btnContextMenu")))
        connect(menu, SIGNAL(clicked()), this, SLOT(OnContextMenu()));
    if (auto* next = findChild<QAbstractButton*>(QStringLiteral("btnNext")))
        connect(next, SIGNAL(clicked()), this, SIGNAL(Done()));
    // In filter mode the relay to Done() was made when the mode began.
    if (m_filterMode)
        ShowNextPage();
    else
        connect(this, SIGNAL(NameEntered()), this, SIGNAL(Back()), Qt::UniqueConnection);
    if (m_provider != nullptr)
        RefreshSummaries();
}

void GeocacheFiltersScreen::OnLayoutUnloading()
{
    if (QObject* flow = parent())
        disconnect(this, SIGNAL(FilterUpdated()), flow, SLOT(OnFilterUpdated()));
    disconnect(this, SIGNAL(NameEntered()), this, SIGNAL(Back()));
}

void GeocacheFiltersScreen::RefreshSummaries()
{
    if (m_provider == nullptr)
        return;
    for (const SummaryBox& summary : kSummaries) {
        if (auto* box = findChild<CvnTextBox*>(QLatin1String(summary.box))) {
            box->setContent(GeocacheFilterSummaryText(GeocacheFilterMask(m_provider.data(), summary.kind),
                                                      GeocacheFilterAllValue(summary.kind), summary.kind));
        }
    }
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtSorts")))
        box->setContent(GeocacheFilterSortBy::GetSortByText(m_provider));
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtShows")))
        box->setContent(GeocacheFilterShowScreen::GetShowText(m_provider));
}

void GeocacheFiltersScreen::OnSearchByName()
{
    // The entry runs its own event loop: the object is held here and the screen guarded, should
    // either go meanwhile.
    const Geocaches::IGeocachesSSProviderPtr provider = m_provider;
    if (provider == nullptr)
        return;
    QString name;
    if (!provider->GetName(name))
        name.clear();
    auto* flow = qobject_cast<QWidget*>(Owner());
    QPointer<GeocacheFiltersScreen> self(this);
    if (!TescaMessageBox::ShowTextInput(flow != nullptr ? flow : parentWidget(), tr("Enter Name or ID"), name, 0))
        return;
    provider->SetName(name);
    if (self == nullptr)
        return;
    RefreshSummaries();
    emit FilterUpdated();
    if (self != nullptr)
        emit NameEntered();
}

void GeocacheFiltersScreen::OnContextMenu()
{
    auto* host = qobject_cast<QWidget*>(Owner());
    auto* menu = new TescaContextMenu(host != nullptr ? host : this);
    menu->AddItem(QPixmap(), tr("Set Default Values"), this, "1OnClearFilter()", 0, false);
    menu->UpdateGeometry();
    menu->Show();
}

void GeocacheFiltersScreen::OnClearFilter()
{
    if (m_provider == nullptr)
        return;
    m_provider->Reset();
    RefreshSummaries();
    emit FilterUpdated();
}
