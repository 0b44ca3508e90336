// Helpers of the simple graph view tests: series one point per pixel column, a provider
// that records what it is asked, and a view on the test screen with its drawing area set.
#pragma once

#include <QPaintEvent>
#include <QTest>
#include <utility>
#include <vector>

#include "cvnScreenTest.h"
#include "cvnSimpleGraphView.h"
#include "cvnWidgetTesting.h"

namespace cvnGraphTesting {

// Points at x = first, first + step, ... up to last, all at height y.
inline cvnPointData Flat(int first, int last, int y, int step = 1)
{
    cvnPointData points;
    for (int x = first; x <= last; x += step)
        points.append(QPoint(x, y));
    return points;
}

struct RecordingProvider : IGraphViewData {
    std::vector<int> starts, ends;
    std::vector<std::pair<int, int>> ranges;
    std::vector<std::pair<int, int>> cursors;  // index, y
    QString first = QStringLiteral("1234 m"), second = QStringLiteral("12.5 km");

    QString GetStartText(int index) override
    {
        starts.push_back(index);
        return QStringLiteral("start");
    }
    QString GetEndText(int index) override
    {
        ends.push_back(index);
        return QStringLiteral("end");
    }
    QString GetRangeText(int a, int b) override
    {
        ranges.emplace_back(a, b);
        return QStringLiteral("range");
    }
    void GetCursorTexts(int index, int y, QString& a, QString& b) override
    {
        cursors.emplace_back(index, y);
        a = first;
        b = second;
    }
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The view with its text layer's hook counted: one call per layer build.
class CountingView : public cvnSimpleGraphView {
public:
    using cvnSimpleGraphView::cvnSimpleGraphView;
    int layerBuilds = 0;

protected:
    void DrawTextLayer(QPainter&) override { ++layerBuilds; }
};

class GraphTest : public cvnWidgetTesting::ScreenTest {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        view = new CountingView(&Screen());
        view->setObjectName(QStringLiteral("profile"));
        view->setGeometry(0, 0, kWidth, kHeight);
        view->setDrawingArea(QRect(0, 0, kWidth, kHeight));
        view->show();
    }

    // The chart 400 pixels wide: twice the view.
    void SetWide(int y = 50) { view->setData({Flat(0, 399, y)}); }

    QImage Shown() { return cvnWidgetTesting::Render(*view); }

    void Press(int x, int y = 50) { QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    void Move(int x, int y = 50) { QTest::mouseMove(view, QPoint(x, y)); }
    void Release(int x, int y = 50) { QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
    void Drag(int from, int to)
    {
        Press(from);
        Move(to);
        Release(to);
    }

    CountingView* view = nullptr;
};

inline bool Near(const QColor& shown, const QColor& want, int tolerance = 30)
{
    return std::abs(shown.red() - want.red()) < tolerance && std::abs(shown.green() - want.green()) < tolerance &&
           std::abs(shown.blue() - want.blue()) < tolerance;
}

// Pixels near the colour in the box.
inline int CountNear(const QImage& image, QRect box, const QColor& want, int tolerance = 30)
{
    int n = 0;
    box &= image.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += Near(image.pixelColor(x, y), want, tolerance);
    return n;
}

}  // namespace cvnGraphTesting
