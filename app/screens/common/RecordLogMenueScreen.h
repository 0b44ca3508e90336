// Records the receiver stream into a log file: Record, Pause and Stop by the record state, the
// file that is (or will be) written, and the automatic-record switch for the next start.
#pragma once

#include "TescaBaseScreen.h"

class IPlayRecLogSettings;

class RecordLogMenueScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // Record states as the settings keep them.
    static constexpr int kNotRecording = 0;
    static constexpr int kRecording = 1;
    static constexpr int kPaused = 2;

    RecordLogMenueScreen(QObject* ownerFlow, QWidget* parent);
    ~RecordLogMenueScreen() override;

    // Before each showing; not owned.
    void SetPlayRecLogSettings(IPlayRecLogSettings* settings);

    void OnLayoutLoaded() override;

signals:
    void sigStartRecordLog(QString file);
    void sigStopRecordLog();
    void sigPauseRecordLog();

public slots:
    void OnStartRecordFileClicked();
    void OnStopRecordFileClicked();
    void OnPauseRecordFileClicked();

private:
    void ShowFileName();
    void UpdateByState();

    IPlayRecLogSettings* m_settings = nullptr;
    QString m_recordFileName;
    int m_recordState = kNotRecording;
};
