// A list over a model whose rows a delegate paints, for the long lists. It scrolls under the
// finger once its row height is set, lets a delegate take presses and releases first (the
// processed flag), and while Up or Down is held it moves eight single rows, then jumps 20
// rows every 20 ms.
#pragma once

#include <QListView>

#include "Kinetic.h"

class QTimer;

class CvnVirtualList : public QListView, public Kinetic {
    Q_OBJECT

public:
    // Single steps of one hold before the jumps begin.
    static constexpr int kSingleSteps = 8;
    static constexpr int kJumpRows = 20;
    static constexpr int kRepeatMs = 20;

    explicit CvnVirtualList(QWidget* parent = nullptr);
    ~CvnVirtualList() override;

    void enableActionKey(bool enable) { m_actionKeyEnabled = enable; }
    // The action key: activates the current row.
    void onKeyAction();
    // Page and pages from 1; an empty model is on page 0 (of 1), a list of no height on 1 of 1.
    void GetListPageInfo(int& page, int& pages) const;
    // The row height; 0 keeps the list from scrolling under the finger.
    void SetItemHeight(int height) { m_rowHeight = height; }
    int itemHeight() const { return m_rowHeight; }

signals:
    // A receiver that handles the event sets bProcessed.
    void ListMouseButtonPress(QMouseEvent* pEvent, bool& bProcessed);
    void ListMouseButtonRelease(QMouseEvent* pEvent, bool& bProcessed);
    void ListStartKineticScroll();
    void ListStopKineticScroll();
    void clicked(const QString& strObjName);

public slots:
    void onScrollPage(int nPageCount);
    void OnRepeatKeyTimer();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    QPoint KineticCurrentPosition() const override;
    void KineticClick(const QPoint& position) override;
    void KineticStart(const QPoint& position) override;
    bool KineticScroll(const QPoint& position) override;
    void KineticStop(const QPoint& position) override;

private:
    // Whether the held key can move the current row further.
    bool CanMove() const;
    void StopRepeat();

    int m_kineticY = 0;
    int m_rowHeight = 0;
    QTimer* m_repeatTimer = nullptr;
    int m_lastKey = -1;
    bool m_actionKeyEnabled = true;
};
