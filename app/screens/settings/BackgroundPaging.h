// What the screen and compass background choosers share: one entry of a list at a time, paged
// with the arrows (buttons or keys), the entry's page, number and name in the labels, the mark
// of the entry in use, and the keypad's OK key that selects wherever the arrows left the focus.
// Each chooser keeps its own list, names, preview and what OK stores.
#pragma once

#include "TescaBaseScreen.h"

#include <QPixmap>
#include <QString>
#include <QStringList>

class QKeyEvent;

class BackgroundPagingScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    BackgroundPagingScreen(QObject* ownerFlow, QWidget* parent);
    ~BackgroundPagingScreen() override;

    // The list as the screen holds it, for its owner and tests.
    const QStringList& Files() const { return files; }
    int ActiveIndex() const { return activeIndex; }
    int ShownIndex() const { return shownIndex; }

    virtual void UpdateView() = 0;

protected:
    // The entries the arrows page through, from 0.
    virtual int EntryCount() const = 0;

    // One entry on or back; nothing at either end.
    void PageNext();
    void PagePrevious();

    // The labels, the in-use mark and the arrows of the shown entry.
    void ShowPage(const QString& page, const QString& number, const QString& name);
    // The flow may hold updates off while it switches screens: the shown entry paints now.
    void RepaintNow();

    // The keypad's OK key: down on press; on release it clicks the OK button (true: the release
    // is used up), and the arrows page.
    void PressOkKey(const QKeyEvent* event);
    bool ReleasePagingKey(const QKeyEvent* event);

    QStringList files;
    QString current;
    int prefixLength = -1;
    int activeIndex = 0;
    int shownIndex = 0;
    int count = 0;
    QPixmap preview;
};
