// A plain panel that paints one background picture at its top-left corner, unscaled; the
// screen layouts put it behind groups of controls.
#pragma once

#include <QPixmap>
#include <QWidget>

class CvnWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap Background READ Background WRITE setBackground)

public:
    explicit CvnWidget(QWidget* parent = nullptr);

    const QPixmap& Background() const { return m_background; }
    // Stores the picture; the next paint shows it.
    void setBackground(const QPixmap& picture) { m_background = picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_background;
};
