// The media settings of one kind at a time, camera (pictures), video or voice memo, chosen in
// the mode box at the top: four boxes for size or recording time, quality or progress display,
// sort order and storage medium. Every choice is written to the MEDIA word at once; the card
// chosen while no card answers is stored all the same, with a warning. When the user leaves,
// the media flow asks for the bits of the word that changed and deletes the screen.
#pragma once

#include "TescaBaseScreen.h"

class MediaSettingsImp;

class MediaSettingsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // mode: 0 camera, 1 video, 2 voice memo; returnScreen is not owned (the flow shows it again).
    MediaSettingsScreen(QObject* ownerFlow, QWidget* parent, int mode, QWidget* returnScreen);
    // Writes the word back.
    ~MediaSettingsScreen() override;

    void OnLayoutLoaded() override;

    // The bits of the MEDIA word that differ from the word read when the screen was made.
    int GetChangedBits();
    int Mode() const { return m_nMode; }
    QWidget* ReturnScreen() const { return m_pReturnScreen; }

public slots:
    void OnSelectedMode(int mode);
    void OnSelectedSizeTime(int index);
    void OnSelectedQualityDisplay(int index);
    void OnSelectedSortBy(int index);
    void OnSelectedSaveTo(int index);

private:
    QWidget* m_pReturnScreen;
    MediaSettingsImp* m_pSettings;
    int m_nMode;
};
