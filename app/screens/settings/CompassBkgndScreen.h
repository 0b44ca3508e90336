// The compass dial chooser of keypad models: the default dial first, then the dial pictures the
// settings offer, one at a time in the compass frame, paged with the arrows; OK stores the
// whole path and, after a moment with the choice shown, goes back. With awards a twelve-key
// sequence, and a nine-key sequence followed by a chord of two keys held together, ask the
// flow to unlock the award dials.
#pragma once

#include "BackgroundPaging.h"

#include <QString>

class ISystemSettings;

class CompassBkgndScreen : public BackgroundPagingScreen {
    Q_OBJECT
public:
    // The hidden sequences and the chord that completes the antique one.
    static const QList<int>& CompassAntiqueKeys();
    static const QList<int>& CompassFuturisticKeys();
    static constexpr int kChordFirstKey = Qt::Key_Plus;
    static constexpr int kChordSecondKey = Qt::Key_Minus;
    // Not an arrow: a focused button takes the arrow presses for its focus moves.
    static constexpr int kChordThirdKey = Qt::Key_F1;
    // The chord's state lives for the process, across screens; tests start it afresh.
    static void ResetChordForTest();
    static bool IsChordArmed();

    CompassBkgndScreen(QObject* ownerFlow, QWidget* parent);
    ~CompassBkgndScreen() override;

    // Not owned. Every time the flow opens the screen: the list and the setting again.
    void Init(ISystemSettings* systemSettings);
    void LoadList();
    void UpdateView() override;

    // The path of an entry: 0 the default dial, i the file i - 1; empty outside.
    QString PathAt(int index) const;
    QString DisplayName(int index) const;
    // The resource manager's default dial.
    static QString DefaultPath();

signals:
    void sigAwardsSequenceDetected();

public slots:
    void OnNextBtnClicked();
    void OnPrevBtnClicked();
    void OnSelectSetBackground();
    void OnCompassAntiqueKeySequenceDetected();

protected:
    int EntryCount() const override { return count + 1; }
    void OnLayoutLoaded() override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Emits sigAwardsSequenceDetected when the press completes the armed chord.
    void FollowChordPress(const QKeyEvent* event);
    void FollowChordRelease(const QKeyEvent* event);

    ISystemSettings* settings = nullptr;
};
