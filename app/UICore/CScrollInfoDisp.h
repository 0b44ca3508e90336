// The page indicator of a list screen: keeps a "page/pages" text and a row-count text up to
// date while the list scrolls. A list of no height is on page 1 of 1.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CvnTextBox;
class QAbstractItemView;

class CScrollInfoDisp : public QObject {
    Q_OBJECT
public:
    explicit CScrollInfoDisp(QObject* parent = nullptr);

    // The list (a CvnVirtualList, else a CvnList) and the two text boxes (either may be
    // missing) among the screen's children; false without the list.
    bool Attach(QWidget* screen, const QString& pageTextName, const QString& countTextName, const QString& listName);
    // Page and pages as the texts show them.
    void GetPageInfo(int& page, int& pages) const;

public slots:
    void OnListScrolled(int value);
    void OnListRangeChanged(int minimum, int maximum);

private:
    void Update();

    QPointer<CvnTextBox> m_pageText;
    QPointer<CvnTextBox> m_countText;
    QPointer<QAbstractItemView> m_list;
    int m_rowHeight = 0;
};
