// The horizontal compass of the strip and road screens: a strip of the 100 degrees around the
// heading (a tick every 10, a number every 30, the cardinal pictures every 90), the goal on the
// strip or an arrow at the side when it lies more than 50 degrees off, sun and moon over their
// azimuths, and the base class's needle below. A new heading turns the strip the shorter way in
// an ease-in-out motion whose length is proportional to the angle; headings queue.
//
// Marine mode puts a road picture in place of the needle and draws on it, in perspective, the
// path to the next point and the leg to the destination, with the zoom label.
#pragma once

#include <QBrush>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

#include "cvnColorArrow.h"

class QTimeLine;

class cvnStripCompass : public cvnColorArrow {
    Q_OBJECT
    Q_PROPERTY(QPixmap stripBkgd READ stripBkgd WRITE setStripBkgd DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap roadBkgd READ roadBkgd WRITE setRoadBkgd DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap leftArrow READ leftArrow WRITE setLeftArrow DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap rightArrow READ rightArrow WRITE setRightArrow DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap headArrow READ headArrow WRITE setHeadArrow DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap destArrow READ destArrow WRITE setDestArrow DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap destIcon READ destIcon WRITE setDestIcon DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap moonIcon READ moonIcon WRITE setMoonIcon DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap sunIcon READ sunIcon WRITE setSunIcon DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap compassW READ compassW WRITE setCompassW DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap compassN READ compassN WRITE setCompassN DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap compassE READ compassE WRITE setCompassE DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap compassS READ compassS WRITE setCompassS DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(qreal heading READ heading WRITE setHeading DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(qreal goalHeading READ goalHeading WRITE setGoalHeading DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(qreal moonAz READ moonAz WRITE setMoonAz DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(qreal sunAz READ sunAz WRITE setSunAz DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool interrupt READ interrupt WRITE setInterrupt DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int rotationSpeed READ rotationSpeed WRITE setRotationSpeed RESET resetRotationSpeed DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int needleVertPosCorrection READ needleVertPosCorrection WRITE setNeedleVertPosCorrection DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int targetVertPosCorrection READ targetVertPosCorrection WRITE setTargetVertPosCorrection DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int headVertPosCorrection READ headVertPosCorrection WRITE setHeadVertPosCorrection DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int roadBkgdVertPosCorrection READ roadBkgdVertPosCorrection WRITE setRoadBkgdVertPosCorrection DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int needleHorPosCorrection READ needleHorPosCorrection WRITE setNeedleHorPosCorrection DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int targetHorPosCorrection READ targetHorPosCorrection WRITE setTargetHorPosCorrection DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int destIconHorPosCorrection READ destIconHorPosCorrection WRITE setDestIconHorPosCorrection DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int destIconVertPosCorrection READ destIconVertPosCorrection WRITE setDestIconVertPosCorrection DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int roadBkgdStripBkgdGap READ roadBkgdStripBkgdGap WRITE setRoadBkgdStripBkgdGap DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool isMarineCompassMode READ isMarineCompassMode WRITE setMarineCompassMode DESIGNABLE true SCRIPTABLE true STORED true)

public:
    static constexpr int kDefaultRotationSpeed = 7200;
    static constexpr int kMaxZoom = 3;

    explicit cvnStripCompass(QWidget* parent = nullptr);
    ~cvnStripCompass() override;

    // Set directly by the compass screens: true while there is a goal.
    bool goalVisible = false;
    QBrush goalBrush{Qt::yellow};

    QPixmap stripBkgd() const { return m_stripBkgd; }
    void setStripBkgd(const QPixmap& p);
    QPixmap roadBkgd() const { return m_roadBkgd; }
    // Scaled to the widget's width as it is now.
    void setRoadBkgd(const QPixmap& p);
    QPixmap leftArrow() const { return m_leftArrow; }
    void setLeftArrow(const QPixmap& p) { m_leftArrow = p; }
    QPixmap rightArrow() const { return m_rightArrow; }
    void setRightArrow(const QPixmap& p) { m_rightArrow = p; }
    QPixmap headArrow() const { return m_headArrow; }
    void setHeadArrow(const QPixmap& p) { m_headArrow = p; }
    QPixmap destArrow() const { return m_destArrow; }
    void setDestArrow(const QPixmap& p) { m_destArrow = p; }
    QPixmap destIcon() const { return m_destIcon; }
    void setDestIcon(const QPixmap& p) { m_destIcon = p; }
    QPixmap moonIcon() const { return m_moonIcon; }
    void setMoonIcon(const QPixmap& p) { m_moonIcon = p; }
    QPixmap sunIcon() const { return m_sunIcon; }
    void setSunIcon(const QPixmap& p) { m_sunIcon = p; }
    QPixmap compassW() const { return m_compassW; }
    void setCompassW(const QPixmap& p) { m_compassW = p; }
    QPixmap compassN() const { return m_compassN; }
    void setCompassN(const QPixmap& p) { m_compassN = p; }
    QPixmap compassE() const { return m_compassE; }
    void setCompassE(const QPixmap& p) { m_compassE = p; }
    QPixmap compassS() const { return m_compassS; }
    void setCompassS(const QPixmap& p) { m_compassS = p; }

    // The heading shown; during a turn it may lie outside 0..360.
    qreal heading() const { return m_stripHeading; }
    // Queues the heading and turns to it when the strip is free.
    void setHeading(qreal value);
    qreal goalHeading() const { return m_goalHeading; }
    void setGoalHeading(qreal value) { m_goalHeading = normalizeDegree(static_cast<float>(value)); }
    qreal moonAz() const { return m_moonAz; }
    void setMoonAz(qreal value) { m_moonAz = normalizeDegree(static_cast<float>(value)); }
    qreal sunAz() const { return m_sunAz; }
    void setSunAz(qreal value) { m_sunAz = normalizeDegree(static_cast<float>(value)); }
    bool interrupt() const { return m_interrupt; }
    void setInterrupt(bool on) { m_interrupt = on; }
    int rotationSpeed() const { return m_rotationSpeed; }
    void setRotationSpeed(int msPerTurn) { m_rotationSpeed = msPerTurn; }
    void resetRotationSpeed() { m_rotationSpeed = kDefaultRotationSpeed; }

    int needleVertPosCorrection() const { return m_needleVertPosCorrection; }
    void setNeedleVertPosCorrection(int v) { m_needleVertPosCorrection = v; }
    int targetVertPosCorrection() const { return m_targetVertPosCorrection; }
    void setTargetVertPosCorrection(int v) { m_targetVertPosCorrection = v; }
    int headVertPosCorrection() const { return m_headVertPosCorrection; }
    void setHeadVertPosCorrection(int v) { m_headVertPosCorrection = v; }
    int roadBkgdVertPosCorrection() const { return m_roadBkgdVertPosCorrection; }
    void setRoadBkgdVertPosCorrection(int v) { m_roadBkgdVertPosCorrection = v; }
    int needleHorPosCorrection() const { return m_needleHorPosCorrection; }
    void setNeedleHorPosCorrection(int v) { m_needleHorPosCorrection = v; }
    int targetHorPosCorrection() const { return m_targetHorPosCorrection; }
    void setTargetHorPosCorrection(int v) { m_targetHorPosCorrection = v; }
    int destIconHorPosCorrection() const { return m_destIconHorPosCorrection; }
    void setDestIconHorPosCorrection(int v) { m_destIconHorPosCorrection = v; }
    int destIconVertPosCorrection() const { return m_destIconVertPosCorrection; }
    void setDestIconVertPosCorrection(int v) { m_destIconVertPosCorrection = v; }
    int roadBkgdStripBkgdGap() const { return m_roadBkgdStripBkgdGap; }
    void setRoadBkgdStripBkgdGap(int v) { m_roadBkgdStripBkgdGap = v; }
    bool isMarineCompassMode() const { return m_isMarineCompassMode; }
    void setMarineCompassMode(bool on) { m_isMarineCompassMode = on; }

    // Marine distances and angles; stored only, the next paint uses them.
    void setBaseDistance(double d) { m_baseDistance = static_cast<float>(d); }
    void setDistanceToNext(double d) { m_distanceToNext = static_cast<float>(d); }
    void setXTE(double d) { m_xte = static_cast<float>(d); }
    void setOriginToDestAngle(double a) { m_originToDestAngle = static_cast<float>(a); }
    void setOriginToDestDistance(double d) { m_originToDestDistance = static_cast<float>(d); }

    void zoomIn();
    void zoomOut();
    int zoom() const { return m_zoom; }

    // Pixels per degree of the strip picture.
    float compassStep() const;
    // Into [0, 360).
    static float normalizeDegree(float x);

    void setGreenNeedle(const QPixmap& needle) override;
    void setYellowNeedle(const QPixmap& needle) override;
    void setRedNeedle(const QPixmap& needle) override;
    void setBlueNeedle(const QPixmap& needle) override;

signals:
    // No queued heading waits.
    void ready();

public slots:
    void setRotation(qreal progress);
    void startRotation();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void computeLayout();
    void drawTicks(QPainter& painter);
    void drawMarinePaths(QPainter& painter);
    // In the window of 50 degrees either side of the heading, and degrees from its left end.
    bool isVisible(float lo, float hi, float x) const;
    float offset(float lo, float hi, float x) const;

    QPixmap m_stripBkgd, m_roadBkgd, m_destIcon, m_leftArrow, m_rightArrow, m_destArrow, m_headArrow;
    QPixmap m_compassW, m_compassN, m_compassE, m_compassS, m_moonIcon, m_sunIcon;
    QPointF m_stripPos, m_needlePos, m_leftArrowPos, m_rightArrowPos, m_roadPos, m_headPos;
    float m_stripHeading = 0, m_goalHeading = 0, m_rotationFrom = 0, m_rotationTo = 0, m_moonAz = 0, m_sunAz = 0;
    float m_originToDestAngle = 0, m_originToDestDistance = 0;
    QVector<float> m_rotationQueue;
    QTimeLine* m_timeLine = nullptr;
    int m_needleVertPosCorrection = 0, m_targetVertPosCorrection = 0, m_headVertPosCorrection = 0;
    int m_roadBkgdVertPosCorrection = 0, m_needleHorPosCorrection = 0, m_targetHorPosCorrection = 0;
    int m_destIconHorPosCorrection = 0, m_destIconVertPosCorrection = 0, m_roadBkgdStripBkgdGap = 0;
    bool m_interrupt = false;
    int m_rotationSpeed = kDefaultRotationSpeed;
    bool m_isMarineCompassMode = false;
    bool m_layoutValid = false;
    QPolygonF m_pathPolygon = QPolygonF(10);
    QPolygonF m_legPolygon = QPolygonF(6);
    float m_distanceToNext = 0, m_xte = 0, m_baseDistance = 0;
    int m_zoom = 1;
};
