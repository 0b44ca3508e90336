// The map screens' north indicator: a fixed north image in the middle and an arrow that
// circles it at the map's angle. The arrow layer is cached and drawn again only when the
// angle has moved more than 10 degrees round the circle, so that small wobbles cost nothing.
#pragma once

#include <QPixmap>
#include <QWidget>

class CvnNorthUpWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap north READ north WRITE setNorth)
    Q_PROPERTY(QPixmap arrow READ arrow WRITE setArrow)
    Q_PROPERTY(int angle READ angle WRITE setAngle)

public:
    explicit CvnNorthUpWidget(QWidget* parent = nullptr);

    QPixmap north() const { return m_north; }
    void setNorth(const QPixmap& image);
    QPixmap arrow() const { return m_arrow; }
    void setArrow(const QPixmap& image);
    int angle() const { return m_angle; }
    // Degrees clockwise; schedules a repaint.
    void setAngle(int degrees);
    void invalidate() { m_cacheValid = false; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_north;
    QPixmap m_arrow;
    // The arrow's distance from the centre: half the north image's larger side.
    int m_radius = 0;
    int m_angle = 0;
    int m_drawnAngle = 0;
    QPixmap m_cache;
    bool m_cacheValid = false;
};
