#include "OpenPopups.h"

#include <QPointer>
#include <QWidget>

namespace {
// Interface thread only.
QPointer<QWidget> g_contextMenu;
QPointer<QWidget> g_messageBox;
QPointer<QWidget> g_brightnessPopup;
}  // namespace

void SetOpenContextMenu(QWidget* menu)
{
    g_contextMenu = menu;
}

QWidget* OpenContextMenu()
{
    return g_contextMenu;
}

void SetOpenMessageBox(QWidget* box)
{
    g_messageBox = box;
}

QWidget* OpenMessageBox()
{
    return g_messageBox;
}

void SetShownBrightnessPopup(QWidget* popup)
{
    g_brightnessPopup = popup;
}

QWidget* ShownBrightnessPopup()
{
    return g_brightnessPopup;
}
