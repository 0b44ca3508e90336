// The pictures attached to a point of interest. The screen does not draw them: it writes them
// into a folder of its own below the device media folder and has the photo pad program show
// them in a window over the screen's middle. The pad goes full screen after five seconds
// without a touch, reports its gestures back (on the media client thread, handed on queued),
// and is hidden while any pop-up is shown. Leaving the screen deletes the files it wrote, and
// only those, and then its folder.
//
// What goes into a file path is the screen's own: the folder is made new (never one that
// exists), the names are numbered, and the extension comes from a fixed list, so that neither
// the object's name nor the attachment's type text can lead a write anywhere else.
#pragma once

#include "PlaceSearchObjects.h"
#include "TescaBaseScreen.h"

#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <memory>

class CMediaAppsManager;
class CPhotoPadClient;
class CPopupStateTracker;
class QTimer;

class POIPicturesScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    static constexpr int kFullScreenTimeoutMs = 5000;
    // The wait for the photo pad before a picture is shown: kReadyWaits times kReadyWaitMs.
    static constexpr int kReadyWaits = 22;
    static constexpr int kReadyWaitMs = 100;
    // A picture larger than this is not written.
    static constexpr int kMaxPictureBytes = 32 * 1024 * 1024;
    // The photo pad's events.
    static constexpr int kPadToggleFullScreen = 2330;
    static constexpr int kPadLeaveFullScreen = 2331;
    static constexpr int kPadStep = 2332;

    POIPicturesScreen(const ns_PlaceSearch::ISearchableMapObject_Ptr& object, QObject* flow, QWidget* parent);
    ~POIPicturesScreen() override;

    // The files written, in attachment order, and the folder that holds them (empty when none
    // could be made).
    const QStringList& Files() const { return m_files; }
    const QString& Folder() const { return m_folder; }
    int CurrentIndex() const { return m_index; }
    bool IsFullScreen() const { return m_fullScreen; }

    // The extension a picture of that type text is written with: its lower-case form when it
    // is one of the picture types, else "dat" (written, never shown).
    static QString FileExtensionFor(const QString& typeText);

signals:
    void sigServerEventNotify(int event, int arg1, int arg2);
    void sigPopupGone(bool gone);

public slots:
    void OnServerEventNotify(int event, int arg1, int arg2);
    void switchMediaWindows(bool show);
    void nextMedia();
    void prevMedia();
    void PhotoPadFullScreenTimeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void OnLayoutLoaded() override {}
    void OnLayoutUnloading() override {}

private:
    void WritePictures();
    bool MakeFolder();
    bool WritePicture(const QString& path, const void* data, int size);
    void DeleteFiles();
    void StartPhotoPad();
    void ShowPicture(int index);
    void RestartTimeout(bool on);
    void SetFullScreen(bool full);
    bool IsPicture(int index) const;

    static int32_t OnPadEvent(uint32_t message, std::uintptr_t wParam, std::intptr_t lParam, void* user);
    static int32_t OnPadData(uint32_t id, uint32_t size, const void* data, void* user);

    ns_PlaceSearch::ISearchableMapObject_Ptr m_object;
    QStringList m_files;
    QString m_folder;
    int m_index = -1;
    QTimer* m_timer = nullptr;
    bool m_fullScreen = false;
    bool m_padReady = false;
    CMediaAppsManager* m_apps = nullptr;
    CPhotoPadClient* m_photoPad = nullptr;
    std::unique_ptr<CPopupStateTracker> m_popups;
};
