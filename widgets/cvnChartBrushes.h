// The default brushes the chart plot and the simple graph view share: the series' fill, the
// start flag and the chequered end flag.
#pragma once

#include <QBrush>
#include <QColor>
#include <QConicalGradient>
#include <QLinearGradient>

namespace cvnChartBrushes {

inline QBrush DefaultForeground()
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(175, 125, 0));
    gradient.setColorAt(1, QColor(49, 34, 0));
    return QBrush(gradient);
}

inline QBrush DefaultStartFlagBrush()
{
    const QColor green(0, 225, 132);
    QLinearGradient gradient(0, 0, 1, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, green.darker(200));
    gradient.setColorAt(1, green.lighter(150));
    return QBrush(gradient);
}

// A chequered flag.
inline QBrush DefaultEndFlagBrush()
{
    QConicalGradient gradient(0.5, 0.5, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(0.249, Qt::white);
    gradient.setColorAt(0.25, Qt::black);
    gradient.setColorAt(0.499, Qt::black);
    gradient.setColorAt(0.5, Qt::white);
    gradient.setColorAt(0.749, Qt::white);
    gradient.setColorAt(0.75, Qt::black);
    gradient.setColorAt(1, Qt::black);
    return QBrush(gradient);
}

}  // namespace cvnChartBrushes
