// The geocache summary: six counters of the user's geocaching (on the unit, found, not found,
// not attempted, needing maintenance, the average time to find) from a summary provider that
// the owner flow hands out, with a context menu that erases the lifetime history.
#pragma once

#include "AppScreen.h"
#include "TescaBaseScreen.h"

#include <QSharedPointer>
#include <QString>

class QPixmap;

namespace Geocaches {
class IGcSummaryProvider;
using IGcSummaryProviderPtr = QSharedPointer<IGcSummaryProvider>;
}  // namespace Geocaches

// One counter row.
class GcSummaryItem : public AppScreen {
public:
    explicit GcSummaryItem(QWidget* parent);
    ~GcSummaryItem() override;

    // Each part only where the row has its child.
    static void SetContent(QWidget* row, const QPixmap& image, const QString& title, const QString& value);
};

class GcSummaryScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    GcSummaryScreen(QObject* owner, QWidget* parent);
    ~GcSummaryScreen() override;

    // The tools flow's maker for this screen.
    static void InstallMaker();

    // The six rows anew; false without a provider.
    bool FillSummary();
    // What the tools flow calls each time it shows the screen.
    Q_INVOKABLE void FillList() { FillSummary(); }

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

public slots:
    void OnContextMenu();
    void OnResetGcHistoryClicked();
    void ProcessResetGcHistory(int result);
    void OnClearAllFavoritesClicked();
    void ProcessClearAllFavorites(int result);
    void OnScrollValueChanged(int value);

private:
    Geocaches::IGcSummaryProviderPtr m_provider;
};
