#include "cvnTaskListerDialog.h"

#include "cvnHost.h"
#include "cvnHostHardware.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScreen>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kWidth = 280;
constexpr int kHeight = 220;
// The width the tabs and the list take in the full-width dialog, and the gauges' span.
constexpr int kContentWidth = 260;
constexpr int kMargin = 7;
constexpr int kNormalPeriodMs = 1000;
constexpr uint32_t kCreateStorePages = 64;

QString Text(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A small box centred over the dialog's client area, never left or above it.
void CentreOver(QWidget* box, QWidget* dialog)
{
    const int dx = std::max(0, (dialog->width() - box->width()) / 2);
    const int dy = std::max(0, (dialog->height() - box->height()) / 2);
    box->move(dialog->pos() + QPoint(dx, dy));
}

class DetailBox : public QDialog {
public:
    DetailBox(const QString& line, QWidget* parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("Detail"));
        setWindowTitle(QStringLiteral("Detail"));
        setFixedSize(240, 100);
        auto* label = new QLabel(line, this);
        label->setObjectName(QStringLiteral("line"));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(rect());
    }
};

// The tabs of a narrowed dialog: less room beside each tab's text, so that all four still fit.
class NarrowTabsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

}  // namespace

cvnTaskListerDialog::cvnTaskListerDialog(cvnITaskSource& source, QWidget* parent)
    : QDialog(parent), m_sampler(source)
{
    setObjectName(QStringLiteral("TaskLister"));
    setWindowTitle(QStringLiteral("TaskLister"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    // Centred on the screen; a screen narrower than the dialog (the receiver's is 240 pixels
    // wide) would put its left edge off the screen and cut both sides: the dialog then takes
    // the screen's width, and what it holds narrows with it.
    const int width = screen.width() > 0 ? std::min(kWidth, screen.width()) : kWidth;
    m_contentWidth = kContentWidth - (kWidth - width);
    setGeometry(screen.x() + (screen.width() - width) / 2, screen.y() + std::max(0, (screen.height() - kHeight) / 2),
                width, kHeight);
    setFixedSize(width, kHeight);

    m_menu = new QMenuBar(this);
    m_menu->setGeometry(0, 0, width, 22);
    const auto add = [this](QMenu* menu, const char* text, int id) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        connect(action, &QAction::triggered, this, [this, id] { Command(id); });
        m_actions[id] = action;
        return action;
    };
    QMenu* process = m_menu->addMenu(QStringLiteral("&Process"));
    add(process, "&Create", kCreate);
    add(process, "&Terminate", kTerminate);
    add(process, "&Exit", kExit);
    QMenu* refresh = m_menu->addMenu(QStringLiteral("Refresh"));
    for (const auto& [text, id] : {std::pair{"Speed High", kSpeedHigh}, std::pair{"Speed Normal", kSpeedNormal},
                                   std::pair{"Speed Low", kSpeedLow}})
        add(refresh, text, id)->setCheckable(true);
    m_actions[kSpeedNormal]->setChecked(true);
    add(m_menu->addMenu(QStringLiteral("&View")), "&Detail", kDetail);
    add(m_menu->addMenu(QStringLiteral("&Help")), "&About", kAbout);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    QFont small = font();
    small.setPixelSize(9);
    m_tabs->setFont(small);
    if (m_contentWidth < kContentWidth) {
        auto* narrow = new NarrowTabsStyle;
        narrow->setParent(m_tabs);
        m_tabs->setStyle(narrow);
    }
    for (const char* tab : {"process", "module", "section", "performance"})
        m_tabs->addTab(QString::fromLatin1(tab));
    m_tabs->setGeometry(kMargin, 24, m_contentWidth, 21);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("list"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(3);
    m_list->setFont(small);
    m_list->header()->setFont(small);
    m_list->header()->setStretchLastSection(false);
    m_list->setGeometry(kMargin, 45, m_contentWidth, 139);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { OnCurrentRowChanged(); });

    ShowPage(Page::Process, true);
    m_list->setFocus();

    // The gauges' places: memory, storage, CPU.
    const struct {
        cvnPerformanceGauge::Kind kind;
        QRect place;
    } gauges[] = {{cvnPerformanceGauge::Kind::Memory, {7, 45, 97, 139}},
                  {cvnPerformanceGauge::Kind::Storage, {104, 45, 97, 139}},
                  {cvnPerformanceGauge::Kind::Cpu, {201, 45, 67, 139}}};
    for (int i = 0; i < 3; ++i) {
        m_gauges[i] = new cvnPerformanceGauge(gauges[i].kind, m_sampler,
                                              [this] { return m_page == Page::Performance; }, this);
        const QRect& place = gauges[i].place;
        const int left = kMargin + Across(place.left() - kMargin);
        m_gauges[i]->setGeometry(left, place.top(), kMargin + Across(place.right() + 1 - kMargin) - left,
                                 place.height());
        m_gauges[i]->hide();
    }
    // Only the memory gauge prepares at once; the others when they are first shown.
    m_gauges[0]->Prepare();
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { OnTabChanged(); });

    RefreshPage(false);
    m_timer.setInterval(kNormalPeriodMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_page != Page::Performance)
            RefreshPage(true);
    });
    m_timer.start();
    m_ready = true;
}

cvnTaskListerDialog::~cvnTaskListerDialog() = default;

int cvnTaskListerDialog::Across(int pixels) const
{
    return pixels * m_contentWidth / kContentWidth;
}

QAction* cvnTaskListerDialog::Action(int command) const
{
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

void cvnTaskListerDialog::SetRefreshPeriod(int ms)
{
    m_timer.start(ms);
    for (cvnPerformanceGauge* gauge : m_gauges)
        gauge->SetPeriod(ms);
}

void cvnTaskListerDialog::OnTabChanged()
{
    cvnHost::DebugOutput(u"IDC_TAB\r\n");
    m_rebuildLists = true;
    m_rebuildSections = true;
    if (m_ready)
        RefreshPage(false);
}

void cvnTaskListerDialog::OnCurrentRowChanged()
{
    if (m_filling || m_page != Page::Process)
        return;
    if (QTreeWidgetItem* item = m_list->currentItem())
        m_selectedRow = static_cast<std::size_t>(m_list->indexOfTopLevelItem(item));
}

void cvnTaskListerDialog::RefreshPage(bool fromTimer)
{
    const Page pages[] = {Page::Process, Page::Module, Page::Section, Page::Performance};
    const int tab = std::clamp(m_tabs->currentIndex(), 0, 3);
    m_page = pages[tab];
    const bool list = m_page != Page::Performance;
    m_list->setVisible(list);
    for (cvnPerformanceGauge* gauge : m_gauges)
        gauge->setVisible(!list);
    switch (m_page) {
    case Page::Process:
        m_sampler.SampleProcesses();
        break;
    case Page::Module:
        m_sampler.SampleModules(m_selectedRow);
        break;
    case Page::Section:
        m_sampler.SampleSections();
        break;
    case Page::Performance:
        return;
    }
    ShowPage(m_page, !fromTimer);
}

void cvnTaskListerDialog::SetColumns(const char* first, int w0, const char* second, int w1, const char* third, int w2)
{
    m_list->clear();
    m_list->setHeaderLabels({QString::fromLatin1(first), QString::fromLatin1(second), QString::fromLatin1(third)});
    m_list->setColumnWidth(0, Across(w0));
    m_list->setColumnWidth(1, Across(w1));
    m_list->setColumnWidth(2, Across(w2));
}

void cvnTaskListerDialog::ShowPage(Page page, bool rebuild)
{
    if (rebuild) {
        if (page == Page::Process)
            SetColumns("name", 112, "ID", 80, "CPU", 48);
        else if (page == Page::Module)
            SetColumns("name", 112, "adress", 80, "size", 48);
        else if (page == Page::Section)
            SetColumns("section", 96, "address", 80, "memory", 64);
    }
    if (page == Page::Process)
        FillProcessRows(rebuild);
    else if (page == Page::Module)
        FillModuleRows(rebuild);
    else if (page == Page::Section)
        FillSectionRows(rebuild);
}

void cvnTaskListerDialog::FillProcessRows(bool rebuild)
{
    const std::size_t count = m_sampler.ProcessCount();
    m_filling = true;
    if (rebuild || count != m_shownProcesses || m_rebuildLists) {
        m_shownProcesses = count;
        m_rebuildLists = false;
        m_list->clear();
        for (std::size_t i = 0; i < count; ++i) {
            const cvnTaskSampler::ProcessRow& row = m_sampler.Process(i);
            auto* item = new QTreeWidgetItem(m_list);
            item->setText(0, Text(row.task.name));
            item->setText(1, QString::asprintf("0x%x", row.task.processId));
            item->setText(2, QString::number(m_sampler.ProcessCpuPercent(i)));
            cvnHost::DebugOutput(cvnHost::ToUtf16(QString::asprintf("ProcessID =%x, name =", row.task.processId)
                                                      .toStdString() +
                                                  cvnHost::ToUtf8(row.task.name) + " \r\n"));
        }
        m_list->setCurrentItem(nullptr);
        m_list->clearSelection();
    } else {
        for (std::size_t i = 0; i < count && i < static_cast<std::size_t>(m_list->topLevelItemCount()); ++i)
            m_list->topLevelItem(static_cast<int>(i))->setText(2, QString::number(m_sampler.ProcessCpuPercent(i)));
    }
    m_filling = false;
}

void cvnTaskListerDialog::FillModuleRows(bool rebuild)
{
    const std::size_t count = m_sampler.ModuleCount();
    m_moduleTotalKb = 0;
    const bool whole = rebuild || count != m_shownModules || m_rebuildLists;
    if (whole) {
        m_shownModules = count;
        m_rebuildLists = false;
        m_list->clear();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const cvnTaskSampler::ModuleRow& row = m_sampler.Module(i);
        m_moduleTotalKb += row.size >> 10;
        QTreeWidgetItem* item = whole ? new QTreeWidgetItem(m_list) : m_list->topLevelItem(static_cast<int>(i));
        if (!item)
            continue;
        if (whole) {
            item->setText(0, Text(row.name));
            item->setText(1, QString::asprintf("0x%x", row.baseAddress));
        }
        item->setText(2, QString::asprintf("%d K", static_cast<int>(row.size >> 10)));
    }
}

void cvnTaskListerDialog::FillSectionRows(bool rebuild)
{
    const std::size_t count = m_sampler.SectionCount();
    m_sectionTotalKb = 0;
    const bool whole = rebuild || count != m_shownSections || m_rebuildSections;
    if (whole) {
        m_shownSections = count;
        m_rebuildSections = false;
        m_list->clear();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const cvnTaskSampler::SectionRow& row = m_sampler.Section(i);
        m_sectionTotalKb += row.pageCount * 4;
        QTreeWidgetItem* item = whole ? new QTreeWidgetItem(m_list) : m_list->topLevelItem(static_cast<int>(i));
        if (!item)
            continue;
        if (whole) {
            item->setText(0, Text(row.name));
            item->setText(1, QString::asprintf("0x%8.8llx", static_cast<unsigned long long>(row.sectionAddress)));
        }
        item->setText(2, QString::asprintf("%d K", static_cast<int>(row.pageCount * 4)));
    }
}

void cvnTaskListerDialog::Command(int id)
{
    switch (id) {
    case kExit:
        m_sampler.ReleaseThreadTimes();
        done(id);
        break;
    case kAbout:
        ShowAbout();
        break;
    case kSpeedHigh:
    case kSpeedNormal:
    case kSpeedLow:
        for (const int speed : {kSpeedHigh, kSpeedNormal, kSpeedLow})
            m_actions[speed]->setChecked(speed == id);
        SetRefreshPeriod(id == kSpeedHigh ? 500 : id == kSpeedNormal ? 1000 : 3000);
        break;
    case kTerminate:
        if (m_page == Page::Process)
            Terminate();
        break;
    case kCreate:
        // The simulated device takes the division; its answer does not matter here.
        cvnHost::SetMemoryDivision(kCreateStorePages);
        ShowMessage(QString());
        break;
    case kDetail:
        ShowDetail();
        break;
    default:
        break;
    }
}

void cvnTaskListerDialog::Terminate()
{
    if (m_sampler.Terminate(m_selectedRow))
        return;
    const QString name = m_selectedRow < m_sampler.ProcessCount() ? Text(m_sampler.Process(m_selectedRow).task.name)
                                                                  : QString();
    ShowMessage(QStringLiteral("Terminate %1 fail!!").arg(name));
}

void cvnTaskListerDialog::ShowMessage(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("message"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void cvnTaskListerDialog::ShowDetail()
{
    QString line;
    if (m_page == Page::Process)
        line = QString::asprintf("Total Process %d", static_cast<int>(m_sampler.ProcessCount()));
    else if (m_page == Page::Module)
        line = QString::asprintf("Total Module %d size %dKB", static_cast<int>(m_sampler.ModuleCount()),
                                 static_cast<int>(m_moduleTotalKb));
    else if (m_page == Page::Section)
        line = QString::asprintf("Total Section %d size %dKB", static_cast<int>(m_sampler.SectionCount()),
                                 static_cast<int>(m_sectionTotalKb));
    auto* box = new DetailBox(line, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    CentreOver(box, this);
    box->open();
}

void cvnTaskListerDialog::ShowAbout()
{
    auto* box = new QDialog(this);
    box->setObjectName(QStringLiteral("About"));
    box->setWindowTitle(QStringLiteral("About"));
    box->setFixedSize(150, 70);
    auto* text = new QLabel(QStringLiteral("Community: support@corvana.example Version 1.31"), box);
    text->setWordWrap(true);
    text->setGeometry(10, 10, 130, 50);
    box->setAttribute(Qt::WA_DeleteOnClose);
    CentreOver(box, this);
    box->open();
}
