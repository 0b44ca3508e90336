// The trip summary: one row per statistic of the current trip (distances, elevation, times,
// speeds, the average time to find) and, when the user symbols are there, where and when the
// trip started and ended. The owner flow hands out the trail statistics it keeps; the rows are
// rebuilt from them each time the screen is opened.
#pragma once

#include "AppScreen.h"
#include "TescaBaseScreen.h"

#include <QString>

class CScrollInfoDisp;
class QPixmap;
class UIFlowMngr;

// One row: page 0 a title and value, page 1 a title, position and date.
class TripSummaryItem : public AppScreen {
public:
    TripSummaryItem(QWidget* parent, const QString& title, const QString& value, const QString& iconPath);
    TripSummaryItem(QWidget* parent, const QString& title, const QString& position, const QString& date,
                    const QString& iconPath);
    ~TripSummaryItem() override;

    // Into both icons, each sized to it.
    void SetImage(const QPixmap& image);

private:
    void Load(int page);
};

class TripSummaryScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    TripSummaryScreen(QObject* owner, QWidget* parent);
    ~TripSummaryScreen() override;

    // The tools flow's maker for this screen.
    static void InstallMaker();

    // Rows from the statistics the flow answers; the rows stay when it answers none.
    void FillSummary(QObject* flow);

    Q_INVOKABLE void ReInit(UIFlowMngr* flow);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

    // The symbols' pictures of the place rows.
    static constexpr int kSymbolSize = 38;

private:
    CScrollInfoDisp* m_scrollInfo;
};
