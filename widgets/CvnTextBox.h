// The library's label. It keeps its content apart from what it shows and fits the content to
// the box, by the first that applies: as an edit field (right-aligned while too long, so the
// end stays visible), on one line compressed and shrunk (scaledContents set), elided at the
// right (ellipsis), or, word-wrapped, shrunk until it fits the height. A clickable box paints
// a rounded gradient that lights up while it is pressed, and emits clicked.
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

class CvnTextBox : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)
    Q_PROPERTY(bool ellipsis READ ellipsis WRITE setEllipsis)
    Q_PROPERTY(bool editBox READ editBox WRITE setEditBox)
    Q_PROPERTY(bool isClickable READ isClickable WRITE setIsClickable)
    Q_PROPERTY(QString content READ content WRITE setContent)
    Q_PROPERTY(int minFontPixelSize READ minFontPixelSize WRITE setMinFontPixelSize)
    Q_PROPERTY(int maxFontStretch READ maxFontStretch WRITE setMaxFontStretch)

public:
    explicit CvnTextBox(QWidget* parent = nullptr);

    QString content() const { return m_content; }

    int fontPixelSize() const { return m_fontPixelSize; }
    // The application font's family at this pixel size becomes the box's font; the content
    // is fitted again.
    void setFontPixelSize(int pixelSize);
    bool ellipsis() const { return m_ellipsis; }
    void setEllipsis(bool on);
    bool editBox() const { return m_editBox; }
    void setEditBox(bool on);
    bool isClickable() const { return m_isClickable; }
    // With a sound manager set, also connects the click to it (once, however often called).
    void setIsClickable(bool on);
    // The fitting limits: the smallest pixel size and the lowest horizontal stretch (percent).
    // They take effect at the next fitting.
    int minFontPixelSize() const { return m_minFontPixelSize; }
    void setMinFontPixelSize(int pixelSize) { m_minFontPixelSize = pixelSize; }
    int maxFontStretch() const { return m_maxFontStretch; }
    void setMaxFontStretch(int stretch) { m_maxFontStretch = stretch; }

    // Applies the font, without bold while the library's language has no bold faces.
    void setFont(const QFont& font);

public slots:
    void setContent(const QString& text);

signals:
    void clicked();
    void clicked(const QString& strObjName);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The configured font again after a fitting changed its size or stretch.
    void restoreFont();
    void updateText();
    void fitWrapped();
    QSize wrappedTextSize() const;
    bool isInside(const QMouseEvent& event) const;

    int m_fontPixelSize = -1;
    int m_minFontPixelSize = 13;
    int m_maxFontStretch = 70;
    bool m_ellipsis = false;
    // What the box shows is a shortened form of the content.
    bool m_elided = false;
    bool m_editBox = false;
    bool m_isClickable = false;
    bool m_pressed = false;
    QString m_content;
};
