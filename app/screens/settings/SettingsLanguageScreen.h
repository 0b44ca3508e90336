// The "Language" area: every interface language, each row in the font of its own script, and
// a question before the switch. The first start of the device uses the screen too (mode 1):
// without back button and title bar, and without the note about index updates, since nothing
// has been indexed yet.
//
// The flow makes the screen each time it opens it and deletes it on back, except in mode 1.
#pragma once

#include "TescaBaseScreen.h"

class QListWidgetItem;

class SettingsLanguageScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    enum TLanguageSelectionMode { kFromSettings = 0, kFirstStart = 1 };

    SettingsLanguageScreen(QObject* ownerFlow, QWidget* parent, TLanguageSelectionMode mode);
    ~SettingsLanguageScreen() override;

    void OnLayoutLoaded() override;

    void ApplyMode();
    void FillList();

    // Rows of the resource manager's language list; -1 for none.
    int CurrentIndex() const { return currentIndex; }
    int ChosenIndex() const { return chosenIndex; }
    TLanguageSelectionMode Mode() const { return mode; }

signals:
    void ItemSelected(int row);
    void next();

public slots:
    void OnItemClicked(QListWidgetItem* item);
    void OnChangeConfirmed(int result);

private:
    // back() in mode 0, next() in mode 1.
    void Leave();

    int currentIndex = -1;
    int chosenIndex = -1;
    TLanguageSelectionMode mode;
};
