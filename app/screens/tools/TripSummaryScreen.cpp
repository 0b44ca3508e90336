#include "TripSummaryScreen.h"

#include "CScrollInfoDisp.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "MapServiceLinks.h"
#include "ProductConfig.h"
#include "ScrollButtonsWidget.h"
#include "ToolsFlowMngr.h"
#include "TrackInterfaces.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"

#include <QByteArray>
#include <QPixmap>
#include <QStackedWidget>

namespace {

// The user symbol table that holds the route's start and finish flags.
constexpr int kRouteSymbolTable = 5;

using Getter = QString (Tracks::ITrackStatistics::*)();

struct ValueRow {
    const char* title;
    const char* icon;
    Getter value;
    // The model kind that leaves the row out; -1 for none.
    int hiddenOnKind;
};

const ValueRow kValueRows[] = {
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Distance Traveled"), ":/Icons/i_DistanceTravelled.mif",
     &Tracks::ITrackStatistics::GetDistanceTraveled, -1},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Straight Line Distance"), ":/Icons/i_DistanceTravelled.mif",
     &Tracks::ITrackStatistics::GetStraightLineDistance, 3},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Elevation Change"), ":/Icons/i_Elevation.mif",
     &Tracks::ITrackStatistics::GetElevationChange, 2},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Total Descent"), ":/Icons/i_TotalDescent.mif",
     &Tracks::ITrackStatistics::GetTotalDescent, 2},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Total Ascent"), ":/Icons/i_TotalAscent.mif",
     &Tracks::ITrackStatistics::GetTotalAscent, 2},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Total Descent & Ascent"), ":/Icons/i_TotalDescent_TotalAscent.mif",
     &Tracks::ITrackStatistics::GetTotalDescentAndAscent, 2},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Duration"), ":/Icons/i_TimeTraveled.mif",
     &Tracks::ITrackStatistics::GetDuration, -1},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Moving Time"), ":/Icons/i_movingTime.mif",
     &Tracks::ITrackStatistics::GetMovingTime, -1},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Stopped Time"), ":/Icons/i_stoptime.mif",
     &Tracks::ITrackStatistics::GetStoppedTime, -1},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Avg Speed"), ":/Icons/i_AverageSpeed.mif",
     &Tracks::ITrackStatistics::GetAvgSpeed, -1},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Avg Moving Speed"), ":/Icons/i_averageMovingSpeed.mif",
     &Tracks::ITrackStatistics::GetAvgMovingSpeed, -1},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Max Speed"), ":/Icons/i_MaxSpeed.mif",
     &Tracks::ITrackStatistics::GetMaxSpeed, -1},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Avg. Ascent Speed"), ":/Icons/i_AverageSpeedOfAscent.mif",
     &Tracks::ITrackStatistics::GetAvgAscentSpeed, -1},
    {QT_TRANSLATE_NOOP("TripSummaryScreen", "Avg. Descent Speed"), ":/Icons/i_AverageSpeedOfDescent.mif",
     &Tracks::ITrackStatistics::GetAvgDescentSpeed, -1},
};

uint16_t FindRouteSymbol(const char* name)
{
    IUserDataStoreLink* store = GetUserDataStoreLink();
    return store != nullptr ? store->FindSymbolByName(kRouteSymbolTable, QByteArray(name)) : 0;
}

QPixmap RouteSymbolImage(uint16_t symbol)
{
    IIconResourcesLink* icons = GetIconResourcesLink();
    return icons != nullptr ? icons->SymbolIcon(kRouteSymbolTable, symbol, TripSummaryScreen::kSymbolSize,
                                                TripSummaryScreen::kSymbolSize)
                            : QPixmap();
}

void SetIcon(QWidget* row, const char* name, const QPixmap& image)
{
    if (auto* icon = row->findChild<CvnIcon*>(QLatin1String(name))) {
        icon->setImage(image);
        icon->resizeToImage();
    }
}

}  // namespace

TripSummaryItem::TripSummaryItem(QWidget* parent, const QString& title, const QString& value, const QString& iconPath)
    : AppScreen(parent)
{
    Load(0);
    TescaBaseScreen::SetWidgetText(this, QStringLiteral("txtTitle"), title);
    TescaBaseScreen::SetWidgetText(this, QStringLiteral("txtValue"), value);
    if (!iconPath.isEmpty())
        SetImage(QPixmap(iconPath));
}

TripSummaryItem::TripSummaryItem(QWidget* parent, const QString& title, const QString& position, const QString& date,
                                 const QString& iconPath)
    : AppScreen(parent)
{
    Load(1);
    TescaBaseScreen::SetWidgetText(this, QStringLiteral("txtTitleCoord"), title);
    TescaBaseScreen::SetWidgetText(this, QStringLiteral("txtCoords"), position);
    TescaBaseScreen::SetWidgetText(this, QStringLiteral("txtDate"), date);
    if (!iconPath.isEmpty())
        SetImage(QPixmap(iconPath));
}

TripSummaryItem::~TripSummaryItem() = default;

void TripSummaryItem::Load(int page)
{
    // One row layout whatever the object is called.
    SetLayoutName(QStringLiteral("TripSummaryItem"));
    LoadLayout();
    if (auto* pages = findChild<QStackedWidget*>(QStringLiteral("stackedWidget")))
        pages->setCurrentIndex(page);
}

void TripSummaryItem::SetImage(const QPixmap& image)
{
    SetIcon(this, "icon1", image);
    SetIcon(this, "icon2", image);
}

TripSummaryScreen::TripSummaryScreen(QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_scrollInfo(new CScrollInfoDisp(this))
{
}

TripSummaryScreen::~TripSummaryScreen() = default;

void TripSummaryScreen::InstallMaker()
{
    SetToolsScreenMaker(ToolsScreenKind::TripSummary,
                        [](QWidget* flow) -> TescaBaseScreen* { return new TripSummaryScreen(flow, flow); });
}

void TripSummaryScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), Owner(), SLOT(OnTripSummaryBackClicked()));
    if (auto* list = findChild<CvnList*>(QStringLiteral("lstSummary")))
        SetupScrollButtons(this, list);
    FillSummary(Owner());
    m_scrollInfo->Attach(this, QStringLiteral("txtCurPage"), QStringLiteral("txtNumOfCaches"),
                         QStringLiteral("lstSummary"));
}

void TripSummaryScreen::ReInit(UIFlowMngr* flow)
{
    FillSummary(flow);
}

void TripSummaryScreen::FillSummary(QObject* flow)
{
    // The rows the focus may point to are about to go.
    SetFocusedWidget(nullptr);
    Tracks::ITrailStatistics_Ptr statistics;
    if (flow == nullptr ||
        !InvokeBySignature(flow, "1QueryInterface(Tracks::ITrailStatistics_Ptr*)",
                           Q_ARG(Tracks::ITrailStatistics_Ptr*, &statistics)) ||
        statistics.isNull())
        return;
    auto* list = findChild<CvnList*>(QStringLiteral("lstSummary"));
    if (list == nullptr)
        return;
    list->clear();
    const int kind = ProductConfig::GetModelKind();
    for (const ValueRow& row : kValueRows) {
        if (row.hiddenOnKind == kind)
            continue;
        const QString value = (statistics.data()->*row.value)();
        list->AddWidgetItem(new TripSummaryItem(list, tr(row.title), value, QLatin1String(row.icon)));
    }
    const QString timeToFind = statistics->GetAvgTimeToFind();
    if (!timeToFind.isEmpty())
        list->AddWidgetItem(new TripSummaryItem(list, tr("Avg. Time to Find"), timeToFind,
                                                QStringLiteral(":/Icons/i_AveragetimetoFind.mif")));
    if (kind != 3) {
        const Tracks::StatisticsPosition start = statistics->GetStartPosition();
        const Tracks::StatisticsPosition end = statistics->GetEndPosition();
        const uint16_t startSymbol = FindRouteSymbol("ROUTE_START");
        const uint16_t finishSymbol = FindRouteSymbol("ROUTE_FINISH");
        if (startSymbol != 0 && finishSymbol != 0) {
            auto* first = new TripSummaryItem(list, tr("Start"), start.positionText, start.dateTimeText, QString());
            first->SetImage(RouteSymbolImage(startSymbol));
            list->AddWidgetItem(first);
            auto* last = new TripSummaryItem(list, tr("End"), end.positionText, end.dateTimeText, QString());
            last->SetImage(RouteSymbolImage(finishSymbol));
            list->AddWidgetItem(last);
        }
    }
    m_scrollInfo->OnListScrolled(0);
}
