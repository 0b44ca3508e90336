// The area calculation: its entry screen offers walking around the perimeter, selecting points
// and choosing the area unit, each handed to the tools flow; the walk-around first asks in a
// pop-up whether the active track may be cleared. (The entry screen's class name is spelled as
// its layout is.)
#pragma once

#include "CvnPopupHandler.h"
#include "TescaBaseScreen.h"

class AreaCaclulateScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    AreaCaclulateScreen(QObject* ownerFlow, QWidget* parent);
    ~AreaCaclulateScreen() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

    static void InstallMaker();
};

// "Clear Active Track?": Yes and No close the pop-up and report the answer, the close button
// closes it without one. No key reaches the program while it is open.
class AreaCalcScreen : public CvnPopupHandler {
    Q_OBJECT
public:
    explicit AreaCalcScreen(QWidget* parent);
    ~AreaCalcScreen() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

signals:
    void sigStartTracking(bool clear);

public slots:
    void OnYesBtnClicked();
    void OnNoBtnClicked();
};
