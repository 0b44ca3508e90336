// The screen background chooser of keypad models: one candidate picture at a time, shown over
// the whole screen, paged with the arrows; OK stores the picture (by its file name) and, after
// a moment with the choice shown, hands back to the settings flow. With awards two hidden key
// sequences ask the flow to unlock the award backgrounds.
#pragma once

#include "BackgroundPaging.h"

#include <QString>
#include <QStringList>

class CKeySequenceHandler;
class ISystemSettings;

class SettingsBackgroundScreen : public BackgroundPagingScreen {
    Q_OBJECT
public:
    // The hidden sequences; the flow is told of each as it is typed.
    static const QList<int>& MapAntiqueKeys();
    static const QList<int>& MapTreasureKeys();
    // The settings' list leaves the backgrounds folder's default picture out; the choosers offer
    // it first, where picture 0 stands for the built-in background and an empty or "Default.png"
    // setting finds it. The folder's length when the picture was added, else -1.
    static int PutDefaultFirst(QStringList& files);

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
    void InstallSequence(const QList<int>& keys, const char* ownerSlot);

    ISystemSettings* settings = nullptr;
};
