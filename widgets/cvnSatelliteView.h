// The satellite screen's instrument: a sky disc with the four cardinal letters and each
// satellite at its azimuth and elevation, drawn with the picture of its signal state, and
// below it one signal bar per satellite in the state's colour. Everything is drawn into a
// picture when the data or the size changed; other paints copy the picture.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <cstdint>

struct cvnSatelliteDetails {
    uint8_t prn;
    uint16_t azimuth;   // degrees clockwise from north
    uint8_t elevation;  // degrees above the horizon, 90 the zenith
    uint16_t snr;       // dB-Hz
    uint8_t used;       // zero: drawn without signal
};

struct cvnSatellites {
    static constexpr int kMaxSatellites = 14;
    uint8_t listLength;
    uint8_t satCount;  // filled entries of sats
    uint8_t list[kMaxSatellites];
    uint8_t present[kMaxSatellites];  // nonzero: sats[i] is drawn
    cvnSatelliteDetails sats[kMaxSatellites];
};

class cvnSatelliteView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap WeakSat READ pxWeakSat WRITE setWeakSat)
    Q_PROPERTY(QPixmap MedSat READ pxMedSat WRITE setMedSat)
    Q_PROPERTY(QPixmap StrongSat READ pxStrongSat WRITE setStrongSat)
    Q_PROPERTY(QPixmap NoSat READ pxNoSat WRITE setNoSat)
    Q_PROPERTY(QPixmap SBASWeakSat READ pxSBASWeakSat WRITE setSBASWeakSat)
    Q_PROPERTY(QPixmap SBASMedSat READ pxSBASMedSat WRITE setSBASMedSat)
    Q_PROPERTY(QPixmap SBASStrongSat READ pxSBASStrongSat WRITE setSBASStrongSat)
    Q_PROPERTY(QPixmap SBASNoSat READ pxSBASNoSat WRITE setSBASNoSat)
    Q_PROPERTY(QColor clrCircle READ clrCircle WRITE setclrCircle)
    Q_PROPERTY(QColor clrStrongSignal READ clrStrongSignal WRITE setclrStrongSignal)
    Q_PROPERTY(QColor clrMedSignal READ clrMedSignal WRITE setclrMedSignal)
    Q_PROPERTY(QColor clrWeakSignal READ clrWeakSignal WRITE setclrWeakSignal)
    Q_PROPERTY(QColor clrNoSignal READ clrNoSignal WRITE setclrNoSignal)
    Q_PROPERTY(QColor clrCenterGradient READ clrCenterGradient WRITE setclrCenterGradient)
    Q_PROPERTY(QColor clrEdgeGradient READ clrEdgeGradient WRITE setclrEdgeGradient)
    Q_PROPERTY(QColor clrBackground READ clrBackground WRITE setclrBackground)

public:
    explicit cvnSatelliteView(QWidget* parent = nullptr);

    // Copies the record (at most 14 satellites whatever its count says) and repaints at once;
    // null is ignored.
    void setData(const cvnSatellites* satellites);

    // The setters only store: the new value shows at the next redraw of the picture.
    QPixmap pxWeakSat() const { return m_weak; }
    void setWeakSat(const QPixmap& p) { m_weak = p; }
    QPixmap pxMedSat() const { return m_medium; }
    void setMedSat(const QPixmap& p) { m_medium = p; }
    QPixmap pxStrongSat() const { return m_strong; }
    void setStrongSat(const QPixmap& p) { m_strong = p; }
    QPixmap pxNoSat() const { return m_none; }
    void setNoSat(const QPixmap& p) { m_none = p; }
    QPixmap pxSBASWeakSat() const { return m_sbasWeak; }
    void setSBASWeakSat(const QPixmap& p) { m_sbasWeak = p; }
    QPixmap pxSBASMedSat() const { return m_sbasMedium; }
    void setSBASMedSat(const QPixmap& p) { m_sbasMedium = p; }
    QPixmap pxSBASStrongSat() const { return m_sbasStrong; }
    void setSBASStrongSat(const QPixmap& p) { m_sbasStrong = p; }
    QPixmap pxSBASNoSat() const { return m_sbasNone; }
    void setSBASNoSat(const QPixmap& p) { m_sbasNone = p; }
    QColor clrCircle() const { return m_circle; }
    void setclrCircle(const QColor& c) { m_circle = c; }
    QColor clrStrongSignal() const { return m_strongSignal; }
    void setclrStrongSignal(const QColor& c) { m_strongSignal = c; }
    QColor clrMedSignal() const { return m_mediumSignal; }
    void setclrMedSignal(const QColor& c) { m_mediumSignal = c; }
    QColor clrWeakSignal() const { return m_weakSignal; }
    void setclrWeakSignal(const QColor& c) { m_weakSignal = c; }
    QColor clrNoSignal() const { return m_noSignal; }
    void setclrNoSignal(const QColor& c) { m_noSignal = c; }
    QColor clrCenterGradient() const { return m_centreGradient; }
    void setclrCenterGradient(const QColor& c) { m_centreGradient = c; }
    QColor clrEdgeGradient() const { return m_edgeGradient; }
    void setclrEdgeGradient(const QColor& c) { m_edgeGradient = c; }
    QColor clrBackground() const { return m_background; }
    void setclrBackground(const QColor& c) { m_background = c; }

protected:
    enum class SignalState { None, Weak, Medium, Strong };

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    static SignalState StateOf(const cvnSatelliteDetails& satellite);
    static bool IsSbas(uint8_t prn);
    static QString NumberText(uint8_t prn);
    // In the sky an SBAS satellite is a "W"; under its bar it keeps its number.
    static QString SkyLabel(uint8_t prn);
    // The bar's height in a cell of the height.
    static int BarHeight(int cellHeight, uint16_t snr);
    // Steps the font's point size to the largest that fits the text in the width (factor
    // times its width); a pixel-sized font stays as it is.
    static void FitFont(QFont& font, const QString& text, int width, double factor);
    QPoint SkyPosition(const cvnSatelliteDetails& satellite) const;
    void DrawPicture();

    QPixmap m_weak, m_medium, m_strong, m_none;
    QPixmap m_sbasWeak, m_sbasMedium, m_sbasStrong, m_sbasNone;
    QRect m_outer, m_sky, m_barCell, m_labelCell, m_barArea;
    QRect m_letterW, m_letterE, m_letterS, m_letterN;
    int m_letterSide = 0;
    QFont m_numbersFont;
    QFont m_lettersFont;
    cvnSatellites m_data{};
    QColor m_circle{0, 0, 0};
    QColor m_strongSignal{0, 255, 0};
    QColor m_mediumSignal{255, 255, 0};
    QColor m_weakSignal{255, 0, 0};
    QColor m_noSignal{255, 255, 255};
    QColor m_centreGradient{0, 0, 96};
    QColor m_edgeGradient{0, 0, 255};
    QColor m_background{200, 200, 255};
    QPixmap m_picture;
    bool m_dirty = false;
};
