// Opening a context menu of 19 entries: the menu's tree and each entry's built by the layouts
// library loaded by the registry ("TescaContextMenu240x320", "ContextMenuItem240x320"), the
// entries added as list rows, the frame sized to whole rows, shown with one paint, closed and
// deleted. The baseline makes the same widgets with the same settings, names, texts and
// pictures in code. Prints microseconds per opening and the ratio.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFont>
#include <QMetaObject>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnPopup.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "cvnILayoutFactory.h"
#include "cvnLayoutBenchLibrary.h"
#include "cvnWidgetBenchMain.h"

namespace {

constexpr int kEntries = 19;

// The layouts library and a shown screen for the menus, with the stand-in pictures when the
// build has them.
struct Host : LayoutBenchLibrary {
    Host()
    {
        menuLayout = registry.FindLayout("TescaContextMenu240x320");
        entryLayout = registry.FindLayout("ContextMenuItem240x320");
        screen.resize(240, 320);
        screen.show();
        QCoreApplication::processEvents();
    }

    cvnILayoutFactory* menuLayout = nullptr;
    cvnILayoutFactory* entryLayout = nullptr;
    QWidget screen;
};

QString EntryText(int entry) { return QStringLiteral("Option %1").arg(entry + 1); }

// As the menu sizes itself: the client area cut to whole rows, the list over it, the title and
// the close button moved with the panel's top.
void SizeToWholeRows(CvnPopup* popup, CvnList* list, QWidget* title, QWidget* close)
{
    const int rowHeight = list->itemHeight();
    const int oldHeight = popup->clientAreaHeight();
    popup->setClientAreaHeight(list->count() * rowHeight);
    int height = popup->clientAreaHeight();
    if (rowHeight > 0 && height % rowHeight != 0) {
        height -= height % rowHeight;
        popup->setClientAreaHeight(height);
    }
    const QRect client = popup->clientRect();
    const QRect old = list->geometry();
    list->setGeometry(QRect(QPoint(old.left(), client.top()), QPoint(old.right(), client.bottom())));
    const int shift = (height - oldHeight) >> 1;
    for (QWidget* widget : {title, close})
        widget->move(widget->x(), widget->y() - shift);
}

void ShowAndClose(QWidget* menu)
{
    menu->show();
    menu->repaint();
    menu->close();
    delete menu;
}

void BM_OpenThroughLayouts(benchmark::State& state)
{
    Host host;
    if (!host.menuLayout || !host.entryLayout) {
        state.SkipWithError("layouts not registered");
        return;
    }
    for (auto _ : state) {
        auto* menu = new QWidget(&host.screen);
        host.menuLayout->Create(0, menu);
        auto* list = menu->findChild<CvnList*>(QStringLiteral("listMenu"));
        for (int entry = 0; entry < kEntries; ++entry) {
            auto* row = new QWidget(list);
            host.entryLayout->Create(0, row);
            row->findChild<CvnTextBox*>(QStringLiteral("txtMenu"))->setContent(EntryText(entry));
            list->AddWidgetItem(row);
        }
        SizeToWholeRows(menu->findChild<CvnPopup*>(), list, menu->findChild<QWidget*>(QStringLiteral("txtTitle")),
            menu->findChild<QWidget*>(QStringLiteral("btnClose")));
        ShowAndClose(menu);
    }
    state.counters["entries"] = kEntries;
    state.counters["pictures"] = host.pictures ? 1 : 0;
}

// ---- The same widgets made in code.

QPalette WhiteOn(QPalette::ColorRole role)
{
    QPalette palette;
    palette.setBrush(QPalette::Active, role, QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern));
    palette.setBrush(QPalette::Inactive, role, QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern));
    palette.setBrush(QPalette::Disabled, role, QBrush(QColor(118, 116, 108, 255), Qt::SolidPattern));
    return palette;
}

QFont BoldFont()
{
    QFont font;
    font.setBold(true);
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QWidget* MakeProxy(QWidget* target, const char* base, int width, int height)
{
    auto* proxy = new QWidget(target);
    proxy->setObjectName(QString::fromLatin1(base) + QStringLiteral("240x320_proxy"));
    if (target->objectName().isEmpty())
        target->setObjectName(QString::fromLatin1(base) + QStringLiteral("240x320"));
    target->resize(width, height);
    return proxy;
}

void FinishTarget(QWidget* target, QWidget* proxy)
{
    QMetaObject::connectSlotsByName(target);
    proxy->setGeometry(target->rect());
}

void MakeEntry(QWidget* row, int entry)
{
    QWidget* proxy = MakeProxy(row, "ContextMenuItem", 193, 51);
    auto* button = new CvnListButton(proxy);
    button->setObjectName(QStringLiteral("cvnListButton"));
    button->setGeometry(0, 0, 193, 51);
    button->setNormal(QPixmap(QStringLiteral(":/Buttons/b_ContextualMenu.mif")));
    button->setPressed(QPixmap(QStringLiteral(":/Buttons/b_ContextualMenu_h.mif")));
    button->setEventPropagation(true);
    auto* text = new CvnTextBox(button);
    text->setObjectName(QStringLiteral("txtMenu"));
    text->setGeometry(33, 2, 160, 48);
    text->setFont(BoldFont());
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text->setWordWrap(true);
    text->setFontPixelSize(16);
    text->setContent(QString());
    auto* icon = new CvnIcon(button);
    icon->setObjectName(QStringLiteral("iconMenu"));
    icon->setGeometry(0, 9, 32, 32);
    FinishTarget(row, proxy);
    text->setContent(EntryText(entry));
}

void BM_OpenMadeInCode(benchmark::State& state)
{
    Host host;
    for (auto _ : state) {
        auto* menu = new QWidget(&host.screen);
        QWidget* proxy = MakeProxy(menu, "TescaContextMenu", 240, 320);
        auto* popup = new CvnPopup(proxy);
        popup->setObjectName(QStringLiteral("cvnPopup"));
        popup->setGeometry(0, 0, 240, 320);
        QFont arial;
        arial.setFamily(QStringLiteral("Arial"));
        popup->setFont(arial);
        popup->setImageTop(QPixmap(QStringLiteral(":/Bkgd/bkgd_ContextualMenu_Top.mif")));
        popup->setImageFill(QPixmap(QStringLiteral(":/Bkgd/bkgd_ContextualMenu_Middle.mif")));
        popup->setImageBottom(QPixmap(QStringLiteral(":/Bkgd/bkgd_ContextualMenu_Bottom.mif")));
        popup->setImageBkgndBrush(QPixmap(QStringLiteral(":/Bkgd/shadow_brush.mif")));
        popup->setClientAreaHeight(96);
        popup->setVerticalMargins(6);
        popup->SetFooterShift(24);
        popup->setProperty("m_bHaveFooter", false);
        auto* title = new CvnTextBox(popup);
        title->setObjectName(QStringLiteral("txtTitle"));
        title->setGeometry(20, 92, 200, 22);
        title->setPalette(WhiteOn(QPalette::WindowText));
        title->setFont(BoldFont());
        title->setAlignment(Qt::AlignCenter);
        title->setFontPixelSize(16);
        auto* list = new CvnList(popup);
        list->setObjectName(QStringLiteral("listMenu"));
        list->setGeometry(19, 126, 201, 96);
        auto* close = new CvnPushButton(popup);
        close->setObjectName(QStringLiteral("btnClose"));
        close->setGeometry(175, 88, 43, 29);
        close->setNormal(QPixmap(QStringLiteral(":/Buttons/b_ContextualMenu_Close.mif")));
        close->setPressed(QPixmap(QStringLiteral(":/Buttons/b_ContextualMenu_Close_h.mif")));
        list->raise();
        title->raise();
        close->raise();
        FinishTarget(menu, proxy);
        title->setContent(QCoreApplication::translate("TescaContextMenuClass", "Options"));
        for (int entry = 0; entry < kEntries; ++entry) {
            auto* row = new QWidget(list);
            MakeEntry(row, entry);
            list->AddWidgetItem(row);
        }
        SizeToWholeRows(popup, list, title, close);
        ShowAndClose(menu);
    }
    state.counters["entries"] = kEntries;
    state.counters["pictures"] = host.pictures ? 1 : 0;
}

BENCHMARK(BM_OpenThroughLayouts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenMadeInCode)->Unit(benchmark::kMicrosecond);

class RatioReporter : public TimingReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double layouts = Microseconds("BM_OpenThroughLayouts");
        const double code = Microseconds("BM_OpenMadeInCode");
        if (layouts < 0 || code < 0)
            return;
        std::printf("\nContext menu of %d entries: through the layouts %.1f us, in code %.1f us, ratio %.2f\n",
            kEntries, layouts, code, layouts / code);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks<RatioReporter>(argc, argv);
}
