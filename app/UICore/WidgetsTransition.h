// Animated showing and hiding of child widgets of one parent: a picture of the parent as it
// looks now and a picture of the widgets as they will look are blended or moved into each
// other on a widget that lies over the parent, for a fixed time; the real widgets are shown
// when the animation ends. Input that reaches the transition meanwhile is swallowed.
//
// The process-wide switch: the product configuration turns the animations on for the touch
// model and off for the keypad models; with them off every transition is a plain show() or
// hide().
#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QPainter;
class QTimeLine;

namespace WidgetsTransitionSettings {

// Off until the product configuration sets it.
void SetAnimationsEnabled(bool on);
bool AnimationsEnabled();

}  // namespace WidgetsTransitionSettings

class WidgetsTransition : public QWidget {
    Q_OBJECT
public:
    // The transition's length and frame range.
    static constexpr int kDefaultDurationMs = 400;
    static constexpr int kLastLevel = 255;
    // Qt 4 time-line curve shapes.
    static constexpr int kEaseInOut = 2;
    static constexpr int kLinear = 3;

    // Made on first use as a child of the main frame (again after the frame went).
    static WidgetsTransition* Instance();

    // With animations on: the effect (0 ... 10; others cross-fade), the time line's curve and
    // duration. Nothing with animations off.
    void SetEffect(int effect, int curve, int durationMs);
    // Ends a running transition at once, lies over the whole parent (taken when it changes),
    // hidden, and takes the widgets (not owned) and whether they are shown now.
    void Setup(QWidget* parent, const QList<QWidget*>& widgets, bool shown);

    // The flows' way to bring a screen in, to take it away, and to end any transition when a
    // flow returns to the map.
    static void Start(QWidget* widget, int effect, int durationMs);
    static void StartHide(QWidget* widget, int effect, int durationMs);
    static void ShowMainFrame();

    QTimeLine* TimeLine() const { return m_timeLine; }
    int Level() const { return m_level; }
    int Effect() const { return m_effect; }
    bool IsShown() const { return m_shown; }
    bool IsRunning() const;
    const QList<QWidget*>& Widgets() const { return m_widgets; }

    // Paints the effect at the level from the two pictures (the transition's frame).
    static void PaintFrame(QPainter& painter, int effect, int level, const QPixmap& from, const QPixmap& to);

public slots:
    void Show(bool animate);
    void Show() { Show(true); }
    void Hide(bool animate);
    void Hide() { Hide(true); }
    void Switch(bool animate);
    void Switch() { Switch(true); }
    void setChildOpacity(int frame);
    void setChildVisibility();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit WidgetsTransition(QWidget* parent);
    void TakePictures();

    QTimeLine* m_timeLine;
    QList<QWidget*> m_widgets;
    int m_level = 0;
    QPixmap m_fromPicture;
    QPixmap m_toPicture;
    bool m_shown = false;
    int m_effect = 0;
};
