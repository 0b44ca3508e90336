// Paints the rows of the combo box's popup from its row pictures, the text fitted to the row.
// Internal to the library.
#pragma once

#include <QItemDelegate>

class CvnComboBox;

class CvnComboBoxDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit CvnComboBoxDelegate(CvnComboBox* box);

    // While a finger is down on the list: the current row shows its pressed picture.
    void setPressed(bool on) { m_pressed = on; }
    bool isPressed() const { return m_pressed; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The row picture's size.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CvnComboBox* m_box;
    bool m_pressed = false;
};
