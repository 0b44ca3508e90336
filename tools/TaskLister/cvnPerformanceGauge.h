// One bar gauge of the performance page: program memory, storage memory or processor load in
// ten segments. It draws into a picture of its own when it prepares itself and on each tick of
// its timer while the page is shown; painting only copies that picture.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>

class cvnTaskSampler;

class cvnPerformanceGauge : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Memory, Storage, Cpu };
    static constexpr int kStartPeriodMs = 1000;

    // pageShown: whether the performance page is the current one.
    cvnPerformanceGauge(Kind kind, cvnTaskSampler& sampler, std::function<bool()> pageShown, QWidget* parent);

    // Lit segments of a percentage: tens, one more when the rest is above 5.
    static int LitSegments(int percent);

    // Restarts the timer with the period, prepared or not; a gauge that prepares itself later
    // (its first tick, at the latest its first showing) starts again at the start period.
    void SetPeriod(int ms);
    // Takes the first figures, draws and starts the timer at the start period; once only.
    void Prepare();
    int Period() const { return m_timer.interval(); }
    bool Prepared() const { return m_prepared; }
    const QPixmap& Picture() const { return m_picture; }
    // The gauge's tick, as its timer gives it.
    void Tick();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void TakeFigures(bool first);
    void Draw();

    const Kind m_kind;
    cvnTaskSampler& m_sampler;
    std::function<bool()> m_pageShown;
    QTimer m_timer;
    QPixmap m_picture;
    bool m_prepared = false;
    // The figures of the last reading.
    uint64_t m_total = 0;
    uint64_t m_used = 0;
    int m_percent = 0;
};
