// One picture through the photo pad program, whose window the screen places over its free
// picture area; the screen offers attaching the picture to a user object, its details,
// deleting it and the photo pad settings. The media flow makes one for a path.
#pragma once

#include "TescaBaseScreen.h"

#include <QPixmap>
#include <QString>

class CMediaAppsManager;
class CPhotoPadClient;

class MediaPhotoPadScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The apps manager is not owned; it may be null.
    MediaPhotoPadScreen(QObject* ownerFlow, QWidget* parent, CMediaAppsManager* apps, const QString& path);
    ~MediaPhotoPadScreen() override;

    const QString& PicturePath() const { return m_path; }
    QPixmap GrabbedImage() const;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

public slots:
    void setImageFullScr(bool on);
    void onBackClicked();
    void OnContextMenuClicked();
    void OnCenterBtnClicked();
    void OnPopupShown(bool shown);
    void OnAttachto(int kind);
    void OnDelete();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static CPhotoPadClient* PhotoPad();
    void LetGoOfPhotoPad();

    CMediaAppsManager* m_apps;
    QString m_path;
    bool m_acquired = false;
};
