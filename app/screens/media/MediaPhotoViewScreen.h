// The frame around the picture viewer program: the viewer draws its thumbnail grid or one
// picture into the free picture area; the screen holds the buttons and options menus and
// carries out deleting, attaching, the slide show, saving a rotation, picking pictures for
// another area and making a picture the wallpaper. The media flow creates it and forwards
// the viewer's events to it through its signals.
#pragma once

#include "TescaBaseScreen.h"

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class CPhotosClient;

namespace cvnHost {
class NamedEvent;
}

class MediaPhotoViewScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    static constexpr int kGridView = 0;
    static constexpr int kSingleView = 1;
    // The scroll buttons show from this many files on.
    static constexpr int kScrollFromFiles = 16;
    static constexpr uint32_t kSelectionBufferBytes = 1024;
    // A needed size above this is not believed (the viewer's answer is outside input).
    static constexpr uint32_t kMaxSelectionBytes = 1024 * 1024;
    static constexpr int kWallpaperCount = 3;
    static constexpr char16_t kWallpaperEventName[] = u"SetWallPaper";

    MediaPhotoViewScreen(QObject* ownerFlow, QWidget* parent);
    ~MediaPhotoViewScreen() override;

    int ViewMode() const { return m_viewMode; }
    bool InSelectMode() const { return m_selectMode; }
    bool WallpaperPending() const { return m_wallpaperPending; }
    // The picture area as last grabbed for a pop-up over it.
    QPixmap GrabbedImage() const;

    // The number of the next wallpaper file (1 to 3), process-wide.
    static int NextWallpaperNumber();
    // Tests: the waits around the viewer's wallpaper preparation (10000 and 500 ms).
    static void SetWallpaperWaits(uint32_t eventMs, uint32_t settleMs);
    static void ResetWallpaperCounter();

    void OnLayoutLoaded() override;

signals:
    void onBackAndClose();
    void onMediaSelected(QStringList& files, int kind);
    void OnAttachto(int kind, QString& path);

public slots:
    void onEnterSelectMode(QStringList& files);
    void OnConfirmSelection();
    void OnRotate();
    void OnScrollDown();
    void OnScrollUp();
    void setImageFullScr(bool on);
    void switchSingleImageUi(bool single);
    void onBackClicked();
    void OnAttachto(int kind);
    void OnMediaPhotoViewContextMenuClicked();
    void OnMediaPhotoSlideShow();
    void OnMediaPhotoSetAsWallpaper();
    void OnMediaPhotoDelete();
    void OnMediaThumbnailViewContextMenuClicked();
    void OnContextMenuDestroyed();
    void OnPopupShown(bool shown);
    void OnSettingChanged(int setting);
    void OnSaveJpegRotation();
    void updateFileNum(int count);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static CPhotosClient* Photos();
    void ShowPages(int viewMode);
    void SaveWallpaper();
    void Inform(const QString& text);

    int m_viewMode = kGridView;
    bool m_selectMode = false;
    bool m_popupShown = false;
    bool m_wallpaperPending = false;
    bool m_rotationSaved = false;
    std::unique_ptr<cvnHost::NamedEvent> m_wallpaperEvent;
};
