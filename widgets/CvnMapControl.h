// The widget the map screens show the map in. It paints what its IMapView renders for the
// repainted area (with the keypad cursor under keypad navigation) and passes keys, touches,
// its size and visibility on to it. Of its own it repeats a held arrow key every 100 ms and
// turns a press held still for 701 ms into a long press that shows a round magnifier over the
// finger until the release.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

#include "CvnControlTimer.h"

class IMapView;

class CvnMapControl : public QWidget {
    Q_OBJECT

public:
    explicit CvnMapControl(QWidget* parent = nullptr);
    ~CvnMapControl() override;

    void setCursorImage(const QPixmap& image) { m_cursorImage = image; }
    void setPanCursorImage(const QPixmap& image) { m_panCursorImage = image; }

signals:
    void clicked(QString strObjName);

public slots:
    // Detaches the view set before; null detaches only.
    void SetMapViewInterface(IMapView* mapView);
    void OnRepeatKeyTimer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The magnifier's diameter for the control's size.
    int LensDiameter() const;
    void OnLongPressTimer();
    void DrawMagnifier(QPainter& painter, const QPixmap& picture);

    IMapView* m_view = nullptr;
    bool m_pressed = false;
    bool m_stillTap = false;
    QPoint m_pressPos;
    QPoint m_currentPos;
    std::unique_ptr<CorvanaControls::IControlTimer> m_longPressTimer;
    bool m_magnifying = false;
    QPixmap m_zoomPixmap;
    QPixmap m_rimPixmap;
    QPixmap m_cursorImage;
    QPixmap m_panCursorImage;
    bool m_clickPending = false;
    // Only when keypad navigation was on at construction.
    std::unique_ptr<CorvanaControls::IControlTimer> m_repeatTimer;
    int m_repeatKey = -1;
};
