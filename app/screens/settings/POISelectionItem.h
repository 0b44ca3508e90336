// One row of the POI checklist: the check mark with the category's icon and name, and the arrow
// of a category that has sub-categories. The list paints every row from one such widget.
#pragma once

#include "AppScreen.h"

#include <QPixmap>
#include <QString>
#include <QStyle>

class POISelectionItem : public AppScreen {
    Q_OBJECT
public:
    explicit POISelectionItem(QWidget* parent = nullptr);
    ~POISelectionItem() override;

    void SetData(bool checked, const QPixmap& icon, const QString& text, bool arrow);
    // The list row's style state (selected, focused) drawn on the check mark.
    void SetState(QStyle::State flags);
};
