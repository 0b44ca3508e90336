// A picture drawn centred in its widget, unscaled; it may also be turned by an angle about the
// widget's centre. The screens' icons and the input field's adjust arrows.
#pragma once

#include <QPixmap>
#include <QWidget>

class CvnIcon : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap image READ image WRITE setImage)

public:
    explicit CvnIcon(QWidget* parent = nullptr);

    const QPixmap& image() const { return m_image; }
    // Neither resizes nor repaints.
    void setImage(const QPixmap& image) { m_image = image; }

    // To the picture's size; 0 x 0 without one.
    void resizeToImage();
    // The picture scaled to the widget, aspect ignored.
    void resizeImageToIcon();
    // The first call grows the widget to a square that holds the picture at any angle, keeping
    // the picture where it was.
    void rotate(float angle);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    float m_angle = 0.0f;
    bool m_rotatable = false;
};
