// The screen background chooser of keypad models: one candidate picture at a time, shown over
// the whole screen, paged with the arrows; OK stores the picture (by its file name) and, after
// a moment with the choice shown, hands back to the settings flow. With awards two hidden key
// sequences ask the flow to unlock the award backgrounds.
#pragma once

#include "BackgroundPaging.h"

#include <QString>

class CKeySequenceHandler;
class ISystemSettings;

class SettingsBackgroundScreen : public BackgroundPagingScreen {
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
    void UpdateView() override;

    // What the name label shows for a path of the list.
    QString DisplayName(int index) const;

public slots:
    void OnBackgroundNextClicked();
    void OnBackgroundPrevClicked();
    void OnSelectSetBackground();

protected:
    int EntryCount() const override { return count; }
    void OnLayoutLoaded() override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void PutDefaultFirst();
    void InstallSequence(const QList<int>& keys, const char* ownerSlot);

    ISystemSettings* settings = nullptr;
};
