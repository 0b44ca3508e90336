// A colour swatch cut to the shape of an alpha picture, with a decoration drawn over it.
#pragma once

#include <QPixmap>

#include "cvnColorIndicatorCtrl.h"

class cvnDecoratedColorIndicator : public cvnColorIndicatorCtrl {
    Q_OBJECT
    Q_PROPERTY(QPixmap bkgAlphaImage READ bkgAlphaImage WRITE setBkgAlphaImage)
    Q_PROPERTY(QPixmap decorateImage READ decorateImage WRITE setDecorateImage)

public:
    using cvnColorIndicatorCtrl::cvnColorIndicatorCtrl;

    const QPixmap& bkgAlphaImage() const { return m_alpha; }
    // The swatch takes the picture's size, fixed; the picture is applied at the next colour
    // change or resize.
    void setBkgAlphaImage(const QPixmap& picture);
    const QPixmap& decorateImage() const { return m_decoration; }
    void setDecorateImage(const QPixmap& picture);

    void setColor(uint rgb) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void GenerateImage();

private:
    QPixmap m_alpha;
    QPixmap m_generated;
    QPixmap m_decoration;
};
