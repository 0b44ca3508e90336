// The process manager's one dialog, 280 x 220 (no wider than the screen): a menu bar, four tabs ("process", "module",
// "section", "performance") and below them a three-column list or the three gauges. A timer
// refreshes the current page; the menu ends a program, sets the refresh speed, opens a totals
// line ("Detail") and the About box.
#pragma once

#include "cvnPerformanceGauge.h"
#include "cvnTaskSampler.h"

#include <QDialog>
#include <QTimer>

class QAction;
class QMenuBar;
class QTabBar;
class QTreeWidget;

class cvnTaskListerDialog : public QDialog {
    Q_OBJECT

public:
    enum class Page { Process, Module, Section, Performance };

    explicit cvnTaskListerDialog(cvnITaskSource& source, QWidget* parent = nullptr);
    ~cvnTaskListerDialog() override;

    // The refresh of the current tab's page: rebuilt after a tab switch, updated on the timer.
    void RefreshPage(bool fromTimer);
    void SetRefreshPeriod(int ms);

    Page CurrentPage() const { return m_page; }
    std::size_t SelectedRow() const { return m_selectedRow; }
    cvnTaskSampler& Sampler() { return m_sampler; }
    QTabBar* Tabs() const { return m_tabs; }
    QTreeWidget* List() const { return m_list; }
    QMenuBar* Menu() const { return m_menu; }
    cvnPerformanceGauge* Gauge(int index) const { return m_gauges[index]; }
    QAction* Action(int command) const;
    int RefreshPeriod() const { return m_timer.interval(); }

    // Menu commands by the ids of the device's menu.
    static constexpr int kExit = 40002, kAbout = 40003, kSpeedHigh = 40005, kSpeedNormal = 40006, kSpeedLow = 40007,
                         kTerminate = 40010, kCreate = 40011, kDetail = 40012;

private:
    void Command(int id);
    void Terminate();
    void ShowPage(Page page, bool rebuild);
    void FillProcessRows(bool rebuild);
    void FillModuleRows(bool rebuild);
    void FillSectionRows(bool rebuild);
    void SetColumns(const char* first, int w0, const char* second, int w1, const char* third, int w2);
    void ShowMessage(const QString& text);
    void ShowDetail();
    void ShowAbout();
    void OnTabChanged();
    void OnCurrentRowChanged();
    // A width or place across the full-width dialog, in this dialog's width.
    int Across(int pixels) const;

    cvnTaskSampler m_sampler;
    Page m_page = Page::Process;
    std::size_t m_selectedRow = 0;
    bool m_rebuildLists = true;
    bool m_rebuildSections = true;
    std::size_t m_shownProcesses = 0, m_shownModules = 0, m_shownSections = 0;
    uint32_t m_moduleTotalKb = 0, m_sectionTotalKb = 0;
    bool m_ready = false;
    bool m_filling = false;
    // The tabs' and the list's width: 260 in the full-width dialog, less on a narrower screen.
    int m_contentWidth = 260;
    QMenuBar* m_menu = nullptr;
    QTabBar* m_tabs = nullptr;
    QTreeWidget* m_list = nullptr;
    cvnPerformanceGauge* m_gauges[3] = {};
    QTimer m_timer;
    std::map<int, QAction*> m_actions;
};
