#include "CScrollInfoDisp.h"

#include "CvnList.h"
#include "CvnTextBox.h"
#include "CvnVirtualList.h"

#include <QScrollBar>

CScrollInfoDisp::CScrollInfoDisp(QObject* parent) : QObject(parent) {}

bool CScrollInfoDisp::Attach(QWidget* screen, const QString& pageTextName, const QString& countTextName,
                             const QString& listName)
{
    if (screen == nullptr)
        return false;
    if (auto* virtualList = screen->findChild<CvnVirtualList*>(listName)) {
        m_list = virtualList;
        m_rowHeight = virtualList->itemHeight();
    } else if (auto* list = screen->findChild<CvnList*>(listName)) {
        m_list = list;
        m_rowHeight = list->itemHeight();
    } else {
        return false;
    }
    m_pageText = screen->findChild<CvnTextBox*>(pageTextName);
    m_countText = screen->findChild<CvnTextBox*>(countTextName);
    QScrollBar* bar = m_list->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &CScrollInfoDisp::OnListScrolled);
    connect(bar, &QScrollBar::rangeChanged, this, &CScrollInfoDisp::OnListRangeChanged);
    Update();
    return true;
}

void CScrollInfoDisp::OnListScrolled(int)
{
    Update();
}

void CScrollInfoDisp::OnListRangeChanged(int, int)
{
    Update();
}

void CScrollInfoDisp::GetPageInfo(int& page, int& pages) const
{
    page = 1;
    pages = 1;
    if (m_list == nullptr)
        return;
    const int h = m_list->height();
    // Both ways below divide by the height: a list of no height has one page.
    if (h <= 0)
        return;
    const QScrollBar* bar = m_list->verticalScrollBar();
    const int range = bar != nullptr ? bar->maximum() - bar->minimum() : 0;
    if (range > 0 && bar->isVisible()) {
        pages = (range + h + h - 1) / h;
        page = bar->value() == bar->maximum() ? pages : (bar->value() + h) / h;
        return;
    }
    if (m_rowHeight >= 1 && m_list->model() != nullptr) {
        const float exact = static_cast<float>(h) / static_cast<float>(m_rowHeight);
        int rowsPerPage = static_cast<int>(exact);
        if (exact - static_cast<float>(rowsPerPage) >= 0.5f)
            ++rowsPerPage;
        if (rowsPerPage == 0)
            rowsPerPage = 1;
        const int rows = m_list->model()->rowCount();
        pages = (rows + rowsPerPage - 1) / rowsPerPage;
    }
}

void CScrollInfoDisp::Update()
{
    int page = 1;
    int pages = 1;
    GetPageInfo(page, pages);
    if (m_pageText != nullptr)
        m_pageText->setContent(QStringLiteral("%1/%2").arg(page).arg(pages));
    if (m_list != nullptr && m_list->model() != nullptr && m_countText != nullptr)
        m_countText->setContent(QStringLiteral("%1").arg(m_list->model()->rowCount()));
}
