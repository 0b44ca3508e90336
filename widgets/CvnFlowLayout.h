// Places its items left to right in their preferred sizes and starts a new row when the next
// one would cross the right edge; answers height-for-width so that the owner can ask how tall
// the rows become. Internal to the library.
#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

class CvnFlowLayout : public QLayout {
public:
    // -1 spacings leave the gaps to the style; margin goes to all four sides.
    explicit CvnFlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~CvnFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

private:
    // The height the rows reach in the rectangle; moves the items only when asked to.
    int doLayout(const QRect& rect, bool move) const;
    int spacingFor(int stored, QStyle::PixelMetric metric, Qt::Orientation orientation, const QLayoutItem& item) const;

    QList<QLayoutItem*> m_items;
    int m_hSpacing;
    int m_vSpacing;
};
