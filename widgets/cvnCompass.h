// The compass instrument: a rose (ring, degree labels, cardinal badges, the heading needle and
// icons for bearing, sun, moon and awards) or a heading strip of 50 degrees either side with
// the same icons and arrows when the destination lies off the strip. In overlay mode (the
// default) it is drawn at 75 % opacity over what lies beneath and turned by the map's rotation
// instead of the heading. Everything it shows comes from an ICompassDataProvider.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>

#include "ICompassDataProvider.h"
#include "cvnColorArrow.h"

class cvnCompass : public cvnColorArrow {
    Q_OBJECT
    Q_PROPERTY(QPixmap IconBearing READ getIconBearing WRITE setIconBearing DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap IconSun READ getIconSun WRITE setIconSun DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap IconMoon READ getIconMoon WRITE setIconMoon DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap IconGcAwardsRegular READ getIconGcAwardsRegular WRITE setIconGcAwardsRegular DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap IconGcAwardsApe READ getIconGcAwardsApe WRITE setIconGcAwardsApe DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap compassRing READ compassRing WRITE setCompassRing DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap signN READ signN WRITE setSignN DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap signE READ signE WRITE setSignE DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap signS READ signS WRITE setSignS DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap signW READ signW WRITE setSignW DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(qreal ringAngle READ ringAngle WRITE setRingAngle RESET resetRingAngle DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(qreal needleAngle READ needleAngle WRITE setNeedleAngle RESET resetNeedleAngle DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool northUpFlag READ northUpFlag WRITE setNorthUpFlag DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int textRadius READ textRadius WRITE setTextRadius DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPoint textCenter READ textCenter WRITE setTextCenter DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool bDrawLabels READ getDrawLabels WRITE setDrawLabels DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(bool bDrawCardinal READ getDrawCardinal WRITE setDrawCardinal DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QString strCardinalNorth READ getStrCardinalNorth WRITE setStrCardinalNorth DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QString strCardinalSouth READ getStrCardinalSouth WRITE setStrCardinalSouth DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QString strCardinalWest READ getStrCardinalWest WRITE setStrCardinalWest DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QString strCardinalEast READ getStrCardinalEast WRITE setStrCardinalEast DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap stripBkgd READ getStripBkgd WRITE setStripBkgd DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap leftArrow READ getLeftArrow WRITE setLeftArrow DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap rightArrow READ getRightArrow WRITE setRightArrow DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(QPixmap headArrow READ getHeadArrow WRITE setHeadArrow DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int stripSunVertPos READ getStripSunVertPos WRITE setStripSunVertPos DESIGNABLE true SCRIPTABLE true STORED true)
    Q_PROPERTY(int stripMoonVertPos READ getStripMoonVertPos WRITE setStripMoonVertPos DESIGNABLE true SCRIPTABLE true STORED true)

public:
    explicit cvnCompass(QWidget* parent = nullptr);
    ~cvnCompass() override;

    // Connects the provider's notification to OnUpdate; the previous one is left as it is.
    ICompassDataProvider* SetCompassInterface(ICompassDataProvider* provider);
    ICompassDataProvider* GetCompassInterface() const { return m_provider; }
    void SetAwardsIconsVisibility(int& regular, int& ape);
    int RegularAwardShown() const { return m_regularAwardShown; }
    int ApeAwardShown() const { return m_apeAwardShown; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    void SetStripCompassIndicator(bool strip) { m_stripMode = strip; }
    bool IsStripCompass() const { return m_stripMode; }
    // False makes the next paint render the badges again (after a change of language).
    void SetCardinalsCreated(bool created) { m_cardinalsCreated = created; }

    // The sign with the text centred on it, bold at 70 % of its height; the caller owns it.
    QPixmap* CreateeCardinalIcon(QString& text, QPixmap& sign, bool whiteText);
    // Turned with its angle, its centre W/2 - 10 (small) or W/2 - 25 from the centre.
    void displayIcon(QPainter& painter, QPixmap& pixmap, const double& angle, bool small);
    // Upright, its centre W/2 - 70 from the centre.
    void displayAwardIcon(QPainter& painter, QPixmap& pixmap, const double& angle, int);

    QPixmap getIconBearing() const { return m_iconBearing; }
    void setIconBearing(const QPixmap& p) { m_iconBearing = p; }
    QPixmap getIconSun() const { return m_iconSun; }
    void setIconSun(const QPixmap& p) { m_iconSun = p; }
    QPixmap getIconMoon() const { return m_iconMoon; }
    void setIconMoon(const QPixmap& p) { m_iconMoon = p; }
    QPixmap getIconGcAwardsRegular() const { return m_iconAwardsRegular; }
    void setIconGcAwardsRegular(const QPixmap& p) { m_iconAwardsRegular = p; }
    QPixmap getIconGcAwardsApe() const { return m_iconAwardsApe; }
    void setIconGcAwardsApe(const QPixmap& p) { m_iconAwardsApe = p; }
    QPixmap compassRing() const { return m_compassRing; }
    // Centres the ring in the widget as it is sized now.
    void setCompassRing(const QPixmap& p);
    QPixmap signN() const { return m_signN; }
    void setSignN(const QPixmap& p) { m_signN = p; }
    QPixmap signE() const { return m_signE; }
    void setSignE(const QPixmap& p) { m_signE = p; }
    QPixmap signS() const { return m_signS; }
    void setSignS(const QPixmap& p) { m_signS = p; }
    QPixmap signW() const { return m_signW; }
    void setSignW(const QPixmap& p) { m_signW = p; }
    qreal ringAngle() const { return m_ringAngle; }
    void setRingAngle(qreal angle) { m_ringAngle = static_cast<float>(angle); }
    void resetRingAngle() { m_ringAngle = 1.0; }
    qreal needleAngle() const { return m_needleAngle; }
    void setNeedleAngle(qreal angle) { m_needleAngle = static_cast<float>(angle); }
    void resetNeedleAngle() { m_needleAngle = 0; }
    bool northUpFlag() const { return m_northUp; }
    void setNorthUpFlag(bool northUp) { m_northUp = northUp; }
    int textRadius() const { return m_textRadius; }
    void setTextRadius(int radius) { m_textRadius = radius; }
    QPoint textCenter() const { return m_textCenter; }
    void setTextCenter(const QPoint& centre);
    bool getDrawLabels() const { return m_drawLabels; }
    void setDrawLabels(const bool& draw) { m_drawLabels = draw; }
    bool getDrawCardinal() const { return m_drawCardinal; }
    void setDrawCardinal(const bool& draw) { m_drawCardinal = draw; }
    QString getStrCardinalNorth() const { return m_strNorth; }
    void setStrCardinalNorth(const QString& s) { m_strNorth = s; }
    QString getStrCardinalSouth() const { return m_strSouth; }
    void setStrCardinalSouth(const QString& s) { m_strSouth = s; }
    QString getStrCardinalWest() const { return m_strWest; }
    void setStrCardinalWest(const QString& s) { m_strWest = s; }
    QString getStrCardinalEast() const { return m_strEast; }
    void setStrCardinalEast(const QString& s) { m_strEast = s; }
    QPixmap getStripBkgd() const { return m_stripBkgd; }
    void setStripBkgd(const QPixmap& p) { m_stripBkgd = p; }
    QPixmap getLeftArrow() const { return m_leftArrow; }
    void setLeftArrow(const QPixmap& p) { m_leftArrow = p; }
    QPixmap getRightArrow() const { return m_rightArrow; }
    void setRightArrow(const QPixmap& p) { m_rightArrow = p; }
    QPixmap getHeadArrow() const { return m_headArrow; }
    void setHeadArrow(const QPixmap& p) { m_headArrow = p; }
    int getStripSunVertPos() const { return m_stripSunVertPos; }
    void setStripSunVertPos(int y) { m_stripSunVertPos = y; }
    int getStripMoonVertPos() const { return m_stripMoonVertPos; }
    void setStripMoonVertPos(int y) { m_stripMoonVertPos = y; }

    // Each also centres the needles in the widget; the needle set last decides.
    void setGreenNeedle(const QPixmap& needle) override;
    void setYellowNeedle(const QPixmap& needle) override;
    void setRedNeedle(const QPixmap& needle) override;
    void setBlueNeedle(const QPixmap& needle) override;

public slots:
    // The sun and moon provider pushes the azimuths here, connected by the slot's text.
    void onSunMoonPos(cvnSunMoonAzEl_t position);

protected slots:
    // Overlay mode repaints the parent too: the compass is drawn over it.
    void OnUpdate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void DrawCompass(QPainter& painter);
    void DrawStripCompass(QPainter& painter);
    void DrawTicks(QPainter& painter);
    void drawTexts(QPainter* painter, bool);

    static float normalizeDegree(float x);
    // One step each way: an angle of exactly 360 stays.
    static double wrapDegree(double a);
    // x inside the window from lo clockwise to hi.
    static bool isIconVisible(float lo, float hi, float x);
    // Degrees from lo clockwise to x.
    static float degreeDifference(float lo, float hi, float x);

private:
    void CentreNeedle(const QPixmap& needle);
    void DeleteBadges();

    ICompassDataProvider* m_provider = nullptr;
    bool m_transparent = true;
    bool m_drawLabels = true;
    bool m_drawCardinal = true;
    bool m_stripMode = false;
    QPixmap* m_north = nullptr;
    QPixmap* m_south = nullptr;
    QPixmap* m_east = nullptr;
    QPixmap* m_west = nullptr;
    bool m_cardinalsCreated = false;
    QPixmap m_compassRing;
    QPixmap m_signN, m_signE, m_signS, m_signW;
    QPixmap m_iconBearing, m_iconSun, m_iconMoon, m_iconAwardsRegular, m_iconAwardsApe;
    QPixmap m_stripBkgd, m_leftArrow, m_rightArrow, m_headArrow;
    // The device's real-number type is single precision: the angles keep only float's digits.
    float m_ringAngle = 0;
    float m_needleAngle = 0;
    QPoint m_ringPosition;
    QPoint m_needlePosition;
    bool m_northUp = true;
    int m_textRadius = 70;
    QPoint m_textCenter;
    QString m_strNorth, m_strWest, m_strSouth, m_strEast;
    int m_regularAwardShown = 0;
    int m_apeAwardShown = 0;
    int m_stripSunVertPos = 0;
    int m_stripMoonVertPos = 0;
};
