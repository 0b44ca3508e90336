// The row template of the field-note screen's emotion list: the list's painter fills one row
// per entry, with a picture and a name or with an abbreviation and a name. Filling stops at the
// first part the row lacks; an empty name leaves the row as it was.
#pragma once

#include "AppScreen.h"

#include <QStyle>

class QPixmap;

class EmotionSymbolsListItem : public AppScreen {
public:
    // Built at once from the layout "EmotionSymbolsListItem".
    explicit EmotionSymbolsListItem(QWidget* parent);
    ~EmotionSymbolsListItem() override;

    // Hides "abbr"; the row's first icon shows the picture, "text" the name, and the first list
    // button takes the state.
    static void FillImageEntry(QWidget* row, const QString& name, const QPixmap& picture, QStyle::State state);
    // Hides the first icon; "abbr" shows the abbreviation (hidden when empty), "text" the name.
    static void FillTextEntry(QWidget* row, const QString& name, const QString& abbreviation, QStyle::State state);
};
