// The screen background chooser of keypad models: one candidate picture at a time, shown over
// the whole screen, paged with the arrows; OK stores the picture (by its file name) and, after
// a moment with the choice shown, hands back to the settings flow. With awards two hidden key
// sequences ask the flow to unlock the award backgrounds.
#pragma once

#include "TescaBaseScreen.h"

#include <QPixmap>
#include <QString>
#include <QStringList>

class CKeySequenceHandler;
class ISystemSettings;

class SettingsBackgroundScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The hidden sequences; the flow is told of each as it is typed.
    static const QList<int>& MapAntiqueKeys();
    static const QList<int>& MapTreasureKeys();

    SettingsBackgroundScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsBackgroundScreen() override;

    // Not owned. Every time the flow opens the screen: the list and the setting again.
    void Init(ISystemSettings* systemSettings);
    void LoadList();
    void UpdateView();

    // The list as the screen holds it, for its owner and tests.
    const QStringList& Files() const { return files; }
    int ActiveIndex() const { return activeIndex; }
    int ShownIndex() const { return shownIndex; }

    // What the name label shows for a path of the list.
    QString DisplayName(int index) const;

public slots:
    void OnBackgroundNextClicked();
    void OnBackgroundPrevClicked();
    void OnSelectSetBackground();

protected:
    void OnLayoutLoaded() override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void InstallSequence(const QList<int>& keys, const char* ownerSlot);

    ISystemSettings* settings = nullptr;
    QStringList files;
    QString current;
    int prefixLength = -1;
    int activeIndex = 0;
    int shownIndex = 0;
    int count = 0;
    QPixmap preview;
};
