#include "BackgroundPaging.h"

#include "CorvanaControls.h"
#include "SettingsWidgets.h"

#include <QAbstractButton>
#include <QKeyEvent>

BackgroundPagingScreen::BackgroundPagingScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

BackgroundPagingScreen::~BackgroundPagingScreen() = default;

void BackgroundPagingScreen::PageNext()
{
    if (shownIndex < EntryCount() - 1) {
        ++shownIndex;
        UpdateView();
    }
}

void BackgroundPagingScreen::PagePrevious()
{
    if (shownIndex > 0) {
        --shownIndex;
        UpdateView();
    }
}

void BackgroundPagingScreen::ShowPage(const QString& page, const QString& number, const QString& name)
{
    SetScreenText(this, "labelPage", page);
    SetScreenText(this, "labelNumber", number);
    SetScreenText(this, "labelName", name);
    SetWidgetVisible(this, QStringLiteral("ActiveIcon"), shownIndex == activeIndex);
    const bool previous = shownIndex > 0;
    const bool next = shownIndex < EntryCount() - 1;
    SetWidgetVisible(this, QStringLiteral("btnPrev"), previous);
    SetWidgetVisible(this, QStringLiteral("btnNext"), next);
    if (CorvanaControls::IsKeypadNavigation()) {
        SetWidgetVisible(this, QStringLiteral("iconPrev"), previous);
        SetWidgetVisible(this, QStringLiteral("iconNext"), next);
    }
}

void BackgroundPagingScreen::RepaintNow()
{
    const bool updates = updatesEnabled();
    setUpdatesEnabled(true);
    repaint();
    setUpdatesEnabled(updates);
}

void BackgroundPagingScreen::PressOkKey(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return && !event->isAutoRepeat()) {
        auto* ok = findChild<QAbstractButton*>(QStringLiteral("btnOK"));
        if (ok != nullptr && ok->isVisible())
            ok->setDown(true);
    }
}

bool BackgroundPagingScreen::ReleasePagingKey(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return: {
        // The key that went down on OK selects, wherever the arrows left the focus.
        auto* ok = findChild<QAbstractButton*>(QStringLiteral("btnOK"));
        if (ok != nullptr && ok->isDown() && !event->isAutoRepeat()) {
            ok->setDown(false);
            ClearPendingKey();
            ok->click();
            return true;
        }
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Up:
        PagePrevious();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        PageNext();
        break;
    default:
        break;
    }
    return false;
}
