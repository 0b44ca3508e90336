// The named widgets the settings screens fill, found by name among the screen's children.
#pragma once

#include "CvnTextBox.h"

#include <QComboBox>
#include <QLatin1String>
#include <QString>
#include <QWidget>

// Sets the text box's content, where the layout has it.
inline void SetScreenText(QWidget* screen, const char* name, const QString& text)
{
    if (auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name)))
        box->setContent(text);
}

// The named list box; null where the layout has none.
inline QComboBox* ScreenCombo(const QWidget* screen, const char* name)
{
    return screen->findChild<QComboBox*>(QLatin1String(name));
}
