// Base of the heading instruments: four needle pictures, and the needle whose colour says how
// far the heading is off the bearing to the target. Green on course, blending into yellow at
// 90 degrees off and into red at 180; blue while there is no target. The derived instrument
// fills heading, bearing and the target flag before it paints and calls drawArrow.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

class QPainter;

class cvnColorArrow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap greenNeedle READ greenNeedle WRITE setGreenNeedle DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap yellowNeedle READ yellowNeedle WRITE setYellowNeedle DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap redNeedle READ redNeedle WRITE setRedNeedle DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap blueNeedle READ blueNeedle WRITE setBlueNeedle DESIGNABLE true SCRIPTABLE true STORED true)

public:
    explicit cvnColorArrow(QWidget* parent = nullptr);
    ~cvnColorArrow() override;

    QPixmap greenNeedle() const { return m_greenNeedle; }
    QPixmap yellowNeedle() const { return m_yellowNeedle; }
    QPixmap redNeedle() const { return m_redNeedle; }
    QPixmap blueNeedle() const { return m_blueNeedle; }

    // The instruments override these to follow a new needle (their pictures depend on it).
    virtual void setGreenNeedle(const QPixmap& needle);
    virtual void setYellowNeedle(const QPixmap& needle);
    virtual void setRedNeedle(const QPixmap& needle);
    virtual void setBlueNeedle(const QPixmap& needle);

    // For the instruments whose screen gives the state rather than a data provider.
    void SetSteering(bool active, int heading, int bearing)
    {
        m_steeringActive = active;
        m_heading = heading;
        m_bearing = bearing;
    }
    bool IsSteering() const { return m_steeringActive; }

protected:
    // The needle for the current state, its top-left corner at position. Folds heading and
    // bearing above 180 into -180..180 in place.
    void drawArrow(QPainter& painter, QPoint& position);

    bool m_steeringActive = false;
    int m_heading = 0;
    int m_bearing = 0;

private:
    // The angle between heading and bearing, 0 to 180.
    int steering();
    // Base, then overlay with its opacity scaled by alpha / 255, both at position.
    void mixArrows(QPixmap& base, QPixmap& overlay, int alpha, QPainter& painter, QPoint& position);

    QPixmap m_greenNeedle;
    QPixmap m_yellowNeedle;
    QPixmap m_redNeedle;
    QPixmap m_blueNeedle;
};
