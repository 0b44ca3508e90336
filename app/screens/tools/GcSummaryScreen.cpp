#include "GcSummaryScreen.h"

#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "GeocacheInterfaces.h"
#include "GcSummaryProvider.h"
#include "Qt4Values.h"
#include "ScrollButtonsWidget.h"
#include "TescaContextMenu.h"
#include "ToolsFlowMngr.h"
#include "UiHelpers.h"

#include <QPixmap>
#include <QScrollBar>
#include <QVariant>

namespace {

constexpr int kYes = 4;
// Question icon with Yes and No.
constexpr unsigned short kResetQuestionFlags = 8204;
// Yes and No, no icon.
constexpr unsigned short kClearQuestionFlags = 12;
// Info icon with the keyboard-style OK.
constexpr unsigned short kClearedInfoFlags = 16400;
constexpr unsigned kClearedInfoMs = 1700;

using Getter = QString (Geocaches::IGcSummaryProvider::*)();

struct CounterRow {
    const char* title;
    const char* icon;
    Getter value;
};

const CounterRow kCounterRows[] = {
    {QT_TRANSLATE_NOOP("GcSummaryScreen", "Total on Unit"), ":/Icons/i_GeocacheIcons.mif",
     &Geocaches::IGcSummaryProvider::GetTotal},
    {QT_TRANSLATE_NOOP("GcSummaryScreen", "Lifetime Found"), ":/Icons/i_PaneBtn_FoundIt.mif",
     &Geocaches::IGcSummaryProvider::GetFoundCount},
    {QT_TRANSLATE_NOOP("GcSummaryScreen", "Lifetime not Found"), ":/Icons/i_PaneBtn_DidntFoundIt.mif",
     &Geocaches::IGcSummaryProvider::GetNotFoundCount},
    {QT_TRANSLATE_NOOP("GcSummaryScreen", "Not Attempted"), ":/Icons/i_PaneBtn_NotAttempted.mif",
     &Geocaches::IGcSummaryProvider::GetNotAttemptedCount},
    {QT_TRANSLATE_NOOP("GcSummaryScreen", "Need Maintenance"), ":/Icons/i_PaneBtn_NeedsMaintenance.mif",
     &Geocaches::IGcSummaryProvider::GetNeedsMaintenanceCount},
    {QT_TRANSLATE_NOOP("GcSummaryScreen", "Avg. Time to Find"), ":/Icons/i_AveragetimetoFind25x21.mif",
     &Geocaches::IGcSummaryProvider::GetAverageTimeToFind},
};

}  // namespace

GcSummaryItem::GcSummaryItem(QWidget* parent) : AppScreen(parent)
{
    // Without a meta-object of its own the class name would be the base's.
    SetLayoutName(QStringLiteral("GcSummaryItem"));
    LoadLayout();
}

GcSummaryItem::~GcSummaryItem() = default;

void GcSummaryItem::SetContent(QWidget* row, const QPixmap& image, const QString& title, const QString& value)
{
    if (row == nullptr)
        return;
    if (auto* icon = row->findChild<CvnIcon*>(QStringLiteral("iconPicture")))
        icon->setImage(image);
    TescaBaseScreen::SetWidgetText(row, QStringLiteral("textTitle"), title);
    TescaBaseScreen::SetWidgetText(row, QStringLiteral("textValue"), value);
}

GcSummaryScreen::GcSummaryScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true) {}

GcSummaryScreen::~GcSummaryScreen() = default;

void GcSummaryScreen::InstallMaker()
{
    SetToolsScreenMaker(ToolsScreenKind::GeocacheSummary,
                        [](QWidget* flow) -> TescaBaseScreen* { return new GcSummaryScreen(flow, flow); });
}

void GcSummaryScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), Owner(), SLOT(OnGeocacheSummaryBackClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenu()));
    if (auto* list = findChild<CvnList*>(QStringLiteral("listSummaryItems"))) {
        SetupScrollButtons(this, list);
        if (QScrollBar* bar = list->verticalScrollBar()) {
            connect(bar, &QScrollBar::valueChanged, this, &GcSummaryScreen::OnScrollValueChanged);
            OnScrollValueChanged(0);
        }
    }
    // Once: the provider is kept until the screen goes.
    if (m_provider.isNull() && Owner() != nullptr)
        InvokeBySignature(Owner(), "1QueryInterface(Geocaches::IGcSummaryProviderPtr*)",
                          Q_ARG(Geocaches::IGcSummaryProviderPtr*, &m_provider));
}

bool GcSummaryScreen::FillSummary()
{
    if (m_provider.isNull())
        return false;
    auto* list = findChild<CvnList*>(QStringLiteral("listSummaryItems"));
    if (list == nullptr)
        return true;
    // The rows the focus may point to are about to go.
    SetFocusedWidget(nullptr);
    list->clear();
    for (const CounterRow& row : kCounterRows) {
        auto* item = new GcSummaryItem(list);
        GcSummaryItem::SetContent(item, QPixmap(QLatin1String(row.icon)), tr(row.title), (m_provider.data()->*row.value)());
        list->AddWidgetItem(item);
    }
    SetWidgetText(this, QStringLiteral("labelNumber"), QString::number(list->count()));
    // The page count follows the new rows even when the scroll bar did not move.
    OnScrollValueChanged(0);
    return true;
}

void GcSummaryScreen::OnScrollValueChanged(int value)
{
    (void)value;
    auto* label = findChild<CvnTextBox*>(QStringLiteral("labelPage"));
    if (label == nullptr)
        return;
    auto* list = findChild<CvnList*>(QStringLiteral("listSummaryItems"));
    if (list == nullptr) {
        label->setContent(QString());
        return;
    }
    int page = 1;
    int pages = 1;
    list->GetListPageInfo(page, pages);
    label->setContent(QStringLiteral("%1 / %2").arg(page).arg(pages));
}

void GcSummaryScreen::OnContextMenu()
{
    auto* menu = new TescaContextMenu(qobject_cast<QWidget*>(Owner()));
    menu->AddItem(QPixmap(Qt4::ResourcePath(QStringLiteral(":Icons/i_MenuIcon_ResetLifeTimeCount.mif"))),
                  tr("Reset History"), this, "1OnResetGcHistoryClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void GcSummaryScreen::OnResetGcHistoryClicked()
{
    ExecMessageBoxFlow(tr("Erase all Lifetime counts?"), tr("Erase"), kResetQuestionFlags, QString(), this,
                       "1ProcessResetGcHistory(int)", QVariant(), 0);
}

void GcSummaryScreen::ProcessResetGcHistory(int result)
{
    if (result != kYes || m_provider.isNull())
        return;
    if (m_provider->ResetHistory())
        FillSummary();
}

void GcSummaryScreen::OnClearAllFavoritesClicked()
{
    ExecMessageBoxFlow(tr("Remove all Geocaches from Favorites?"), tr("Remove"), kClearQuestionFlags, QString(), this,
                       "1ProcessClearAllFavorites(int)", QVariant(), 0);
}

void GcSummaryScreen::ProcessClearAllFavorites(int result)
{
    if (result != kYes || m_provider.isNull())
        return;
    const int cleared = m_provider->ClearFavorites();
    if (cleared >= 0)
        ExecMessageBoxFlow(tr("%1 favorite(s) cleared.").arg(cleared), tr("Info"), kClearedInfoFlags, QString(),
                           kClearedInfoMs);
}
