// The open context menu, the open modal message box and the open brightness pop-up,
// process-wide: a screen that takes the focus gives it on to them. Each is set by its own code
// while it shows and cleared after.
#pragma once

class QWidget;

void SetOpenContextMenu(QWidget* menu);
QWidget* OpenContextMenu();
void SetOpenMessageBox(QWidget* box);
QWidget* OpenMessageBox();
void SetShownBrightnessPopup(QWidget* popup);
QWidget* ShownBrightnessPopup();
