// The frame around the picture browser program showing the thumbnails of all videos: back,
// options menu, scroll buttons once the videos do not fit, and in select mode a confirm button
// that hands the marked videos to the area that asked for them. The media flow makes it, starts
// the browser in video mode for it and relays the browser's events to it.
#pragma once

#include "TescaBaseScreen.h"

#include <QPixmap>
#include <QStringList>

#include <cstdint>

class CMediaAppsManager;
class CPhotosClient;

class MediaVideoThumbScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The scroll buttons show above this many videos.
    static constexpr int kVideosWithoutScrolling = 15;
    static constexpr uint32_t kSelectionBufferBytes = 1024;
    // A needed size above this is not believed (the browser's answer is outside input).
    static constexpr uint32_t kMaxSelectionBytes = 1024 * 1024;

    // The apps manager is not owned; it may be null (then no program is used).
    MediaVideoThumbScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps);
    ~MediaVideoThumbScreen() override;

    bool InSelectMode() const { return m_bSelectMode; }
    QPixmap GrabbedImage() const;

    void OnLayoutLoaded() override;

signals:
    void onMediaSelected(QStringList& files, int kind);

public slots:
    void onEnterSelectMode(QStringList& files);
    void OnConfirmSelection();
    void OnScrollDown();
    void OnScrollUp();
    void OnContextMenuClicked();
    void OnPopupShown(bool shown);
    void OnSettingChanged(int kind);
    void updateFileNum(int count);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowPage();

    CPhotosClient* m_pPhotos;
    bool m_bSelectMode = false;
};
