// Page buttons beside a list for touch use: a held button pages faster and faster (1 page at
// a time five times, then 10, 20, 40 ... up to 1000 pages a step, the repeat interval halving
// every five steps) and a release starts again at one page. Hidden while the list has nothing
// to scroll; never made with keypad navigation, where the keys move through the list.
#pragma once

#include "AppScreen.h"

#include <QPointer>

#include "CvnPushButton.h"

class ScrollButtonsWidget : public AppScreen {
    Q_OBJECT
public:
    static constexpr int kStepsPerSpeed = 5;
    static constexpr int kFirstFastPages = 10;
    static constexpr int kMaxPages = 1000;

    // A child of the screen's placeholder, paging the list (a CvnList or CvnVirtualList).
    ScrollButtonsWidget(QWidget* placeholder, QWidget* list);

    int PagesPerStep() const { return m_pagesPerStep; }

    Q_INVOKABLE void DoPageDown();
    Q_INVOKABLE void DoPageUp();

signals:
    // Pages to scroll, negative upward.
    void scrollPage(int pages);
    void clicked(const QString& name);

public slots:
    void onPageDown();
    void onPageUp();
    void onMouseButtonRelease();
    void onMouseButtonPress();
    void onRangeChanged(int minimum, int maximum);

private:
    void Step(CvnPushButton* button, int direction);

    QPointer<CvnPushButton> m_pageUp;
    QPointer<CvnPushButton> m_pageDown;
    int m_pressRepeats = 0;
    int m_initialInterval = 0;
    int m_pagesPerStep = 1;
};

// Puts page buttons into the plain widget "ScrollButtonsWidget" of the screen's layout; false
// with keypad navigation, without that placeholder or without a list.
bool SetupScrollButtons(QWidget* screen, QWidget* list);
