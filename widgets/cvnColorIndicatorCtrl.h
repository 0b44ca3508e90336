// Colour swatches. The plain one fills its colour inside a margin; the selectable one of the
// colour palette is a rounded, shaded tile with a drop shadow over a yellow frame while it is
// selected. The palette's swatches share one cache of the pixmaps they have in common, so that
// the shadow and the frames are drawn once per size.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QWidget>

class QPainter;

class cvnColorIndicatorCtrl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ getColorProperty WRITE setColorPropery DESIGNABLE true SCRIPTABLE true STORED true)

public:
    explicit cvnColorIndicatorCtrl(QWidget* parent = nullptr);
    cvnColorIndicatorCtrl(uint rgb, QWidget* parent = nullptr);
    ~cvnColorIndicatorCtrl() override;

    uint color() const { return m_color; }
    int margin() const { return m_margin; }

    // Always opaque, whatever the stored alpha.
    QColor getColorProperty() const { return QColor(qRgb(qRed(m_color), qGreen(m_color), qBlue(m_color))); }
    void setColorPropery(const QColor& color) { setColor(color.rgb()); }

    // Both store and repaint; setMargin always succeeds.
    virtual bool setMargin(int margin);
    virtual void setColor(uint rgb);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Fills the rectangle inside the margin; nothing without a painter.
    virtual void DrawColor(QPainter* painter);
    // Stores both without a repaint.
    void Init(uint rgb, int margin);

private:
    uint m_color = 0xFF000000u;
    int m_margin = 0;
};

// What the swatches of one palette have in common, built once per size.
class CPaletteCache {
public:
    // The drop shadow for the widget size; kept while size, width and margin stay (the radius
    // follows the tile's height, which the three fix).
    QPixmap GetIndicatorShadow(QSize size, const QRect& rect, int shadowWidth, int radius, int margin);
    // The selection frames, kept while the size stays; null below 30 pixels, asked again then.
    QPixmap GetSelectionPixmap(const QSize& size);
    QPixmap GetSemiTransSelectionPixmap(const QSize& size);

private:
    QPixmap m_shadow;
    QPixmap m_selection;
    QPixmap m_semiTransSelection;
    QSize m_shadowSize;
    int m_shadowWidth = 0;
    int m_shadowRadius = 0;
    int m_shadowMargin = 0;
};

class cvnActiveColorIndicatorCtrl : public cvnColorIndicatorCtrl {
    Q_OBJECT

public:
    enum EHiliteState { eHiliteNone = 0, eHiliteOn = 1, eHiliteOff = 2 };

    // Without a cache the swatch makes and owns one of its own.
    explicit cvnActiveColorIndicatorCtrl(QWidget* parent = nullptr, CPaletteCache* cache = nullptr);
    cvnActiveColorIndicatorCtrl(uint rgb, QWidget* parent = nullptr, CPaletteCache* cache = nullptr);
    ~cvnActiveColorIndicatorCtrl() override;

    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    // Overrides the selected look while the user presses a swatch.
    void setHilited(EHiliteState state);
    void resetHilite() { setHilited(eHiliteNone); }
    int userData() const { return m_userData; }
    void setUserData(int value) { m_userData = value; }

    // Rebuilds the tile when the margin changes; always succeeds.
    bool setMargin(int margin) override;
    void setGeometryAndMargin(QRect rect, int margin);

    static int GetMinimalIndicatorSize() { return 30; }
    static int GetDefaultMargin(const QSize&) { return 5; }
    static bool IsValidMargin(const QSize& size, int margin)
    {
        return margin >= 0 && size.width() - 2 * margin > 30 && size.height() - 2 * margin > 30;
    }
    static QPixmap CreateSelectionPixmap(const QSize& size, bool semiTransparent);
    // Shadow of a rounded rectangle, cast by s pixels down and right, fading outwards.
    static void DrawShadow(QPainter* painter, QRect rect, int shadowWidth, int radius);

signals:
    void sigBeginSelect(cvnActiveColorIndicatorCtrl* indicator);
    void sigEndSelect(cvnActiveColorIndicatorCtrl* indicator, bool bSelected);
    void sigSelected(cvnActiveColorIndicatorCtrl* indicator);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Room for the shaded tile inside the margin; else the swatch is a plain fill.
    bool IsValidSize() const { return width() - 2 * margin() > 15 && height() - 2 * margin() > 15; }
    void CreateIndicatorPixmap();

private:
    void Init(CPaletteCache* cache);

    int m_userData = 0;
    QPixmap m_indicator;
    QPixmap m_selection;
    bool m_selected = false;
    EHiliteState m_hilite = eHiliteNone;
    bool m_ownsCache = false;
    CPaletteCache* m_cache = nullptr;
};
