// A screen stand-in for the coordinate entry: the slot its layout reaches through
// connectSlotsByName, counting the calls.
#pragma once

#include <QWidget>

class CoordEntryTarget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    int settingsClicks = 0;

public slots:
    void on_btnSettings_clicked() { ++settingsClicks; }
};
