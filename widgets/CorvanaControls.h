// Settings the whole widget library shares, one copy in the process: the application fills
// them once at start-up and each widget reads them while it is built (the keypad flag also
// when an image setter or the painting runs). No setter reaches widgets that already exist.
// The strings the library keeps as constants sit here too.
#pragma once

#include <QString>

class QObject;

namespace CorvanaControls {

// Style sheets: the vertical one for the scroll bars of the lists, scroll and text areas,
// the horizontal one for the text area's, the progress-bar one for progress bars.
void SetVerticalScrollBarStyleSheet(const QString& sheet);
void SetHorizontalScrollBarStyleSheet(const QString& sheet);
void SetProgressBarStyleSheet(const QString& sheet);
const QString& GetVerticalScrollBarStyleSheet();
const QString& GetHorizontalScrollBarStyleSheet();
const QString& GetProgressBarStyleSheet();

// The object whose slot onPlayWidgetSound(const QString&) plays click sounds (not owned);
// null clears it. Clickable widgets built while it is set connect their clicked(QString),
// which carries their object name, to that slot. Null once the object is destroyed.
void SetSoundManager(QObject* manager);
QObject* GetSoundManager();

// True when the device is driven by keys rather than touch; false until set.
void SetKeypadNavigation(bool on);
bool IsKeypadNavigation();

// A keyboard library's layout name is its base name followed by this.
inline constexpr char kKeyboardLayoutSuffix[] = "Container";

// The strip compass's scale labels, by scale index.
inline constexpr int kScaleLabelCount = 4;
inline constexpr const char* kScaleLabels[kScaleLabelCount] = {"0.5x", "1x", "2x", "4x"};

}  // namespace CorvanaControls
