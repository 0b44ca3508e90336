// The details of one media file: date, time, name, format, for sounds and videos the duration
// and size, and the position in the primary and secondary coordinate formats, over the image
// the screen it came from had grabbed of its picture area.
#pragma once

#include "TescaBaseScreen.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

class MediaDetailsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // returnTo: the screen to show again on back (not owned); null when the flow handles the
    // way back.
    MediaDetailsScreen(QObject* ownerFlow, QWidget* parent, const QString& path, QWidget* returnTo);
    ~MediaDetailsScreen() override;

    const QString& FilePath() const { return m_path; }
    // A null pixmap is ignored.
    void SetGrabImage(const QPixmap& pixmap);

    void OnLayoutLoaded() override;

public slots:
    void OnBackClicked();

private:
    void ApplyGrabImage();

    QString m_path;
    QPointer<QWidget> m_returnTo;
    QPixmap m_grab;
};
