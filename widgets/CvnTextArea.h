// Read-only plain or rich text that scrolls both ways under the finger, can sit centred
// vertically, and reports a tap (released within 7 px of the press) as clicked().
#pragma once

#include <QTextEdit>

#include "Kinetic.h"

class CvnTextArea : public QTextEdit, public Kinetic {
    Q_OBJECT
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)
    Q_PROPERTY(bool alignVCenter READ alignVCenter WRITE setAlignVCenter)
    Q_PROPERTY(bool alignHCenter READ alignHCenter WRITE setAlignHCenter)

public:
    // How far a release may lie from the press, along each axis, to count as a tap.
    static constexpr int kTapTolerance = 7;

    explicit CvnTextArea(QWidget* parent = nullptr);

    // The text edit's own mouse handling runs as well from now on (no way back).
    void enableStandartMouseProcessing() { m_standardMouse = true; }

    // True only for centred both ways (0x84).
    bool alignHCenter() const;
    // Centred both ways, or left-aligned.
    void setAlignHCenter(bool center);
    bool alignVCenter() const { return m_alignVCenter; }
    // Takes effect at the next show or centring.
    void setAlignVCenter(bool center) { m_alignVCenter = center; }
    // Puts the text in the middle of the height when alignVCenter is set; forced without it,
    // takes the margins away again.
    void centerVertically(bool force);

    // Without bold while the library's language has no bold face.
    void setFont(const QFont& font);
    int fontPixelSize() const;
    // The application font's family at that size, without antialiasing.
    void setFontPixelSize(int pixelSize);

signals:
    void clicked();
    void clicked(const QString& strObjName);

public slots:
    // Both keep the alignment the area had.
    void setPlainText(const QString& text);
    // Rich text that brings its own alignment keeps it in a left-aligned area.
    void setHtml(const QString& text);
    void onClicked();
    void onScrollPage(int nPageCount);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QPoint KineticCurrentPosition() const override;
    void KineticClick(const QPoint& position) override;
    void KineticStart(const QPoint& position) override;
    bool KineticScroll(const QPoint& position) override;
    void KineticStop(const QPoint& position) override;

private:
    // The alignment over the whole text, not only the paragraph under the cursor.
    void applyAlignment(Qt::Alignment alignment);

    QPoint m_position;
    bool m_standardMouse = false;
    bool m_alignVCenter = false;
};
