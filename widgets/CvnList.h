// A list whose rows are widgets, scrolled by pixels under the finger. It paints nothing of its
// own; a tap on a row calls the row widget's onListItemClicked() (or that of its first list
// button), and the page indicators ask it which page of how many is showing.
#pragma once

#include <QListWidget>
#include <QModelIndex>

#include "Kinetic.h"

class CvnList : public QListWidget, public Kinetic {
    Q_OBJECT

public:
    explicit CvnList(QWidget* parent = nullptr);
    ~CvnList() override;

    // Appends a row showing the widget, which the list then owns, at its present size.
    QModelIndex AddWidgetItem(QWidget* row);
    QModelIndex itemIndex(QListWidgetItem* item) const;
    // The height of the first row ever added; 0 before.
    int itemHeight() const { return m_rowHeight; }
    // Whether the last press was in the left fifth of the list.
    bool IsLeftSidePressed() const;
    QPoint GetPointPressed() const { return QPoint(m_pressX, m_pressY); }
    // Page and pages from 1; a list of no height is on page 1 of 1.
    void GetListPageInfo(int& page, int& pages) const;
    // The action key: activates the current row.
    void onKeyAction();

public slots:
    void onScrollPage(int nPageCount);
    void onItemClicked(QListWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    QPoint KineticCurrentPosition() const override;
    void KineticClick(const QPoint& position) override;
    void KineticStart(const QPoint& position) override;
    bool KineticScroll(const QPoint& position) override;
    void KineticStop(const QPoint& position) override;

private:
    int m_kineticY = 0;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_rowHeight = 0;
    int m_releaseX = 0;
    int m_releaseY = 0;
    int m_valueAtStart = 0;
    int m_valueAtStop = 0;
};
