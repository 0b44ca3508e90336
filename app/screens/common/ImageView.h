// The flicking view of the picture browser: a window of 240 x 400 scene pixels over at most
// three pictures side by side, at x = 30, 300 and 570. A drag moves the window with the finger;
// on release the window glides on to the neighbouring place (a drag of more than 30 pixels) or
// back to where it started, slowing by one pixel per 20 ms step, and rests exactly on a place.
// Resting on another place than at the start reports the move (-1 or +1).
//
// The steps and the speed samples take their time from the kinetic scrolling's time base, so a
// test steps them by hand.
#pragma once

#include <QGraphicsView>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <memory>

namespace CorvanaControls {
class IKineticTicker;
}

class ImageView : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int kWindowWidth = 240;
    static constexpr int kWindowHeight = 400;
    // The scene x of the previous, current and next place; one place every kPlaceStep pixels.
    static constexpr int kPreviousX = 30;
    static constexpr int kCurrentX = 300;
    static constexpr int kNextX = 570;
    static constexpr int kPlaceStep = 270;
    static constexpr int kStepMs = 20;

    enum State { Idle = 0, Pressed = 1, Dragging = 2, Animating = 3 };

    ImageView(QGraphicsScene* scene, int sceneWidth, QWidget* parent);
    ~ImageView() override;

    // Moves the window's left edge to p.x, within [0, maximum position].
    void ScrollTo(QPoint p);
    int Position() const { return m_x; }
    int MaximumPosition() const { return m_maxPosition; }
    int CurrentState() const { return m_state; }
    // One place on (forward) or back, gliding; only while resting exactly on a place.
    void Navigate(bool forward);

    // -1, 0 or +1: the place within 30 pixels of x (0 when neither outer place is).
    static int PlaceOf(int x);

signals:
    void viewMoved(int places);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Tick();
    void StartAnimation();

    int m_maxPosition;
    int m_state = Idle;
    int m_threshold = 10;
    QPoint m_pressPoint;
    QPoint m_position;
    QPoint m_lastSample;
    // Pixels per step; positive x moves towards the previous picture.
    QPoint m_speed;
    int m_startPlace = 0;
    std::unique_ptr<CorvanaControls::IKineticTicker> m_ticker;
    qint64 m_sampleTime = 0;
    int m_x = 0;
};

// The picture of the file (a host or resource path) decoded no larger than the box, keeping
// its aspect ratio: a large photo is scaled while it is read, never held at full size. Smaller
// pictures keep their size. A null image when the file does not read.
QImage ReadPictureWithin(const QString& path, const QSize& box);
