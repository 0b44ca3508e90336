#include "CorvanaControls.h"

#include <QObject>
#include <QPointer>

namespace CorvanaControls {
namespace {

// Interface thread only, as every widget: nothing here is locked.
QString g_verticalScrollBarStyleSheet;
QString g_horizontalScrollBarStyleSheet;
QString g_progressBarStyleSheet;
// Guarded, so that a manager destroyed before the last widget reads as none.
QPointer<QObject> g_soundManager;
bool g_keypadNavigation = false;

}  // namespace

void SetVerticalScrollBarStyleSheet(const QString& sheet)
{
    g_verticalScrollBarStyleSheet = sheet;
}

void SetHorizontalScrollBarStyleSheet(const QString& sheet)
{
    g_horizontalScrollBarStyleSheet = sheet;
}

void SetProgressBarStyleSheet(const QString& sheet)
{
    g_progressBarStyleSheet = sheet;
}

const QString& GetVerticalScrollBarStyleSheet()
{
    return g_verticalScrollBarStyleSheet;
}

const QString& GetHorizontalScrollBarStyleSheet()
{
    return g_horizontalScrollBarStyleSheet;
}

const QString& GetProgressBarStyleSheet()
{
    return g_progressBarStyleSheet;
}

void SetSoundManager(QObject* manager)
{
    g_soundManager = manager;
}

QObject* GetSoundManager()
{
    return g_soundManager.data();
}

void SetKeypadNavigation(bool on)
{
    g_keypadNavigation = on;
}

bool IsKeypadNavigation()
{
    return g_keypadNavigation;
}

}  // namespace CorvanaControls
