// A scroll area that moves its child widget vertically under the finger.
#pragma once

#include <QScrollArea>

#include "Kinetic.h"

class CvnScrollArea : public QScrollArea, public Kinetic {
    Q_OBJECT

public:
    explicit CvnScrollArea(QWidget* parent = nullptr);

    void scrollToTop();
    void scrollToBottom();

public slots:
    void onScrollPage(int nPageCount);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    QPoint KineticCurrentPosition() const override;
    void KineticClick(const QPoint& position) override;
    void KineticStart(const QPoint& position) override;
    bool KineticScroll(const QPoint& position) override;
    void KineticStop(const QPoint& position) override;

private:
    int m_kineticY = 0;
};
