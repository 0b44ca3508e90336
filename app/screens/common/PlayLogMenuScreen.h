// Replays a recorded receiver log: the log files as rows (a check mark on the one playing), the
// Play button for another file, and while playing the back, forward, restart and stop controls.
// The settings interface sends the commands and keeps the state; the screen shows it.
#pragma once

#include "TescaBaseScreen.h"

#include <QModelIndex>
#include <QStringList>

class IPlayRecLogSettings;
class QListWidgetItem;

class PlayLogMenuScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    PlayLogMenuScreen(QObject* ownerFlow, QWidget* parent);
    ~PlayLogMenuScreen() override;

    // Before each showing; not owned.
    void SetPlayRecLogSettings(IPlayRecLogSettings* settings);

    void OnLayoutLoaded() override;

signals:
    void sigStartPlayLog(QString file);
    void sigStopPlayLog();

public slots:
    void OnFileClicked(QListWidgetItem* item);
    void OnStartPlayFileClicked();
    void OnStopPlayFileClicked();
    void OnChkAutoPlayChanged(bool checked);
    void OnChkRePlayChanged(bool checked);
    void OnGoBackPlayFileClicked();
    void OnGoForwardPlayFileClicked();
    void OnRestartPlayFileClicked();
    void OnUpdate();

private:
    int FillList(bool playing);
    void ShowPlayControls(bool on);
    void UpdatePlayButton();
    void SetMark(const QModelIndex& row, bool on);

    IPlayRecLogSettings* m_settings = nullptr;
    QStringList m_files;
    QString m_playLogName;
    QString m_selectedFile;
    int m_prefixLength = -1;
    QModelIndex m_playingRow;
    QModelIndex m_selectedRow;
};
