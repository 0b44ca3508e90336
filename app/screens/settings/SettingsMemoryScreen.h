// The "Memory" area of the device settings: how much of the internal storage the application,
// the maps and the user data take and how much is free, summed by a worker of this screen while
// it is open; the use of the SD card for external storage; and the destructive actions, each
// after a question: the three restart requests to the shell and the formatting of the SD card.
//
// The worker is this screen's alone: a new layout load stops the one before, and back, unload
// and destruction stop and join it (bounded). Formatting checks each storage step, warns when
// one fails and then announces the card by the state it is really in.
#pragma once

#include "TescaBaseScreen.h"

#include <memory>

class ISystemSettings;
class SettingsMemoryWorker;

class SettingsMemoryScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // Restart reasons the shell is given.
    static constexpr int kRestoreFactoryReason = 8;
    static constexpr int kClearDeviceReason = 2;
    static constexpr int kClearSdCardReason = 4;
    // The longest back, unload or destruction waits for the walk to end.
    static constexpr unsigned long kStopWaitMs = 3000;

    SettingsMemoryScreen(QObject* ownerFlow, QWidget* parent);
    ~SettingsMemoryScreen() override;

    void Init(ISystemSettings* settings);
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    // A walk is under way.
    bool IsWalking() const;

public slots:
    void OnMemoryBackClicked();
    void OnUseSDCardClicked();
    void OnRestoreSettingsClicked();
    void OnClearMemoryDeviceClicked();
    void OnClearMemorySDCardClicked();
    void OnFormatSDCardClicked();

private slots:
    void OnFolderSize(int folder, quint64 bytes);
    void OnVolume(quint64 totalBytes, quint64 freeBytes);

private:
    void StartWalk();
    void StopWalk();
    void AskRestart(const QString& title, const QString& question, int reason, bool refocus);

    ISystemSettings* settings = nullptr;
    std::unique_ptr<SettingsMemoryWorker> m_worker;
};
