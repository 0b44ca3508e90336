// The frame of every pop-up: a panel centred in the widget, drawn from a top picture, a tiled
// fill and a bottom picture, over a background that is a tiled brush or a screenshot of the
// screen behind (dimmed by the brush when one is set).
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

class CvnPopup : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap imageTop READ imageTop WRITE setImageTop)
    Q_PROPERTY(QPixmap imageFill READ imageFill WRITE setImageFill)
    Q_PROPERTY(QPixmap imageBottom READ imageBottom WRITE setImageBottom)
    Q_PROPERTY(QPixmap imageBkgndBrush READ imageBkgndBrush WRITE setImageBkgndBrush)
    Q_PROPERTY(int clientAreaHeight READ clientAreaHeight WRITE setClientAreaHeight)
    Q_PROPERTY(int verticalMargins READ verticalMargins WRITE setVerticalMargins)
    Q_PROPERTY(int m_nFooterShift READ GetFooterShift WRITE SetFooterShift)

public:
    explicit CvnPopup(QWidget* parent = nullptr);

    // Store the picture; the first of the three set gives the panel its width.
    void setImageTop(const QPixmap& picture);
    void setImageFill(const QPixmap& picture);
    void setImageBottom(const QPixmap& picture);
    void setImageBkgndBrush(const QPixmap& picture) { m_imageBkgndBrush = picture; }
    const QPixmap& imageTop() const { return m_imageTop; }
    const QPixmap& imageFill() const { return m_imageFill; }
    const QPixmap& imageBottom() const { return m_imageBottom; }
    const QPixmap& imageBkgndBrush() const { return m_imageBkgndBrush; }

    int clientAreaHeight() const { return m_clientAreaHeight; }
    // At most clientMaxHeight; neither repaints nor resizes.
    void setClientAreaHeight(int height);
    int verticalMargins() const { return m_verticalMargins; }
    void setVerticalMargins(int margins) { m_verticalMargins = margins; }
    // How far the bottom picture reaches up over the client area.
    int GetFooterShift() const { return m_footerShift; }
    void SetFooterShift(int shift) { m_footerShift = shift; }

    // The tallest client area the widget's height leaves room for.
    int clientMaxHeight() const;
    // Where the pop-up's content goes: the panel less its top, its bottom and the margins.
    QRect clientRect() const;
    // The panel rectangle of the last paint.
    QRect popupRect() const { return m_popupRect; }

    // Paints a screenshot of the source's window, at the source's place, as the background.
    // The first screenshot stays: a second call keeps it.
    void UseScreenshotBkgd(QWidget* source);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect panelRect() const;
    void prepareScreenshot();
    void takeWidth(const QPixmap& picture);

    int m_footerShift = 12;
    QPixmap m_imageTop;
    QPixmap m_imageFill;
    QPixmap m_imageBottom;
    QPixmap m_imageBkgndBrush;
    QPixmap m_screenshot;
    int m_clientAreaHeight = 0;
    int m_popupWidth = 0;
    QRect m_popupRect{0, 0, 0, 0};
    QPointer<QWidget> m_screenshotSource;
    bool m_useScreenshot = false;
    int m_verticalMargins = 12;
};
