// The media settings: one 32-bit word, the common setting MEDIA, read and written field by field,
// with the translated choice lists of the settings screen.
//
// A field holds the chosen list index plus 1, so that 0 (nothing chosen) reads as the field's
// default; the save-to fields hold the index itself. A view is short-lived: its owner makes one
// when it needs a value and deletes it right after; the settings screen keeps one for its life.
// Every setter writes the word at once, over the word as the settings hold it then, so views that
// live at the same time never undo each other's choices, and destruction writes nothing.
#pragma once

#include <QObject>
#include <QStringList>

#include <cstdint>

class ICommonSettings;

class MediaSettingsImp : public QObject {
public:
    MediaSettingsImp();
    ~MediaSettingsImp() override;
    MediaSettingsImp(const MediaSettingsImp&) = delete;
    MediaSettingsImp& operator=(const MediaSettingsImp&) = delete;

    // Getters give a list index: the default when nothing was chosen or when the stored value
    // lies past the list (a word written by another version). Setters take an index of the
    // list; one outside it is ignored, and -1 clears the field so that the default applies.
    int GetPhotoSize();
    void SetPhotoSize(int index);
    int GetPhotoQuality();
    void SetPhotoQuality(int index);
    int GetPhotoSortBy();
    void SetPhotoSortBy(int index);
    int GetPhotoSaveTo();
    void SetPhotoSaveTo(int index);
    int GetVideoSize();
    void SetVideoSize(int index);
    int GetVideoDisplay();
    void SetVideoDisplay(int index);
    int GetVideoSortBy();
    void SetVideoSortBy(int index);
    int GetVideoSaveTo();
    void SetVideoSaveTo(int index);
    int GetMemoTime();
    void SetMemoTime(int index);
    int GetMemoDisplay();
    void SetMemoDisplay(int index);
    int GetMemoSortBy();
    void SetMemoSortBy(int index);
    int GetMemoSaveTo();
    void SetMemoSaveTo(int index);

    // The word now against the word when this view was made.
    int ChangedBits();

    // Translated in the context "QObject". Sort order and save-to serve all three kinds,
    // progress display video and voice memos.
    static QStringList PhotoSizeNames();
    static QStringList PhotoQualityNames();
    static QStringList SortByNames();
    static QStringList SaveToNames();
    static QStringList VideoSizeNames();
    static QStringList DisplayNames();
    static QStringList MemoTimeNames();

    // The field layout of the word, by field.
    struct Field {
        int shift;
        int bits;
        int count;         // choices in the list
        int defaultIndex;
        bool holdsIndex;   // save-to: the index itself, not index + 1
    };

private:
    int Get(const Field& field);
    void Set(const Field& field, int index);
    uint32_t ReadWord();

    ICommonSettings* m_settings = nullptr;
    uint32_t m_word = 0;
    uint32_t m_initialWord = 0;
};
