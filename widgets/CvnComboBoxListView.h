// The kinetic list of the combo box's popup: a tap on a row chooses it and closes the popup,
// a drag only scrolls. Internal to the library.
#pragma once

#include "CvnVirtualList.h"

class CvnComboBox;

class CvnComboBoxListView : public CvnVirtualList {
    Q_OBJECT

public:
    // No parent: the box puts the list into its popup window.
    explicit CvnComboBoxListView(CvnComboBox* box);
    ~CvnComboBoxListView() override;

    // True while the list is being scrolled by the finger.
    bool moved() const { return m_moved; }
    void setMoved(bool on) { m_moved = on; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    bool KineticScroll(const QPoint& position) override;
    void KineticStop(const QPoint& position) override;

protected slots:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void repaintCurrentRow();

    CvnComboBox* m_box;
    bool m_moved = false;
};
