// A layout library of fixture screens for the screen tests and the demo device: each screen
// has its root widget "<name><size>_proxy" with named children below it. Variants differ by
// the tag (compile definition) that each root widget carries as its "library" property and by
// one layout of their own, "Only<tag>".
#include "cvnCLayoutRegistry.h"
#include "cvnFixturePopupLayouts.h"
#include "cvnILayoutFactory.h"
#include "cvnLayoutEntryPoints.h"

#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

using Build = void (*)(QWidget* root);

QPushButton* Button(QWidget* parent, const char* name, int x, int y, int w = 60, int h = 30)
{
    auto* button = new QPushButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, w, h);
    return button;
}

void BuildPlain(QWidget* root)
{
    auto* title = new QLabel(QStringLiteral(CVN_LAYOUT_TAG), root);
    title->setObjectName(QStringLiteral("title"));
    title->setGeometry(10, 10, 100, 20);
    Button(root, "btnBack", 10, 280);
    // Not shown, so never focused: what the edge keys click.
    Button(root, "btnMap", 0, 0)->hide();
    Button(root, "btnGo", 0, 0)->hide();
}

// A 3 by 3 grid of buttons, a text edit with a button beside it, "btnBack" and "btnMenu" at
// the bottom.
void BuildGrid(QWidget* root)
{
    const int xs[] = {10, 90, 170};
    const int ys[] = {10, 60, 110};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const std::string name = 'b' + std::to_string(r) + std::to_string(c);
            Button(root, name.c_str(), xs[c], ys[r]);
        }
    }
    auto* edit = new QTextEdit(root);
    edit->setObjectName(QStringLiteral("edit"));
    edit->setGeometry(10, 160, 150, 80);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    QString text;
    for (int line = 0; line < 30; ++line)
        text += QStringLiteral("line %1 of a text far wider than the box that shows it\n").arg(line);
    edit->setPlainText(text);
    Button(root, "bSide", 170, 160);
    Button(root, "btnBack", 10, 280);
    Button(root, "btnMenu", 170, 280);
}

// A list whose rows are buttons, current row 1, and "btnOk" below it.
void BuildList(QWidget* root)
{
    auto* list = new QListWidget(root);
    list->setObjectName(QStringLiteral("list"));
    list->setGeometry(10, 10, 220, 200);
    for (int row = 0; row < 4; ++row) {
        auto* item = new QListWidgetItem(list);
        item->setSizeHint(QSize(200, 40));
        auto* button = new QPushButton(QStringLiteral("row %1").arg(row));
        button->setObjectName(QStringLiteral("row%1").arg(row));
        list->setItemWidget(item, button);
    }
    list->setCurrentRow(1);
    Button(root, "btnOk", 10, 250);
}

// A scroll area of five buttons taller than its viewport, and "btnBottom" below it.
void BuildScroll(QWidget* root)
{
    auto* area = new QScrollArea(root);
    area->setObjectName(QStringLiteral("scroll"));
    area->setGeometry(10, 10, 220, 150);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    content->resize(180, 400);
    for (int i = 0; i < 5; ++i) {
        const std::string name = 's' + std::to_string(i);
        Button(content, name.c_str(), 10, i * 80, 100);
    }
    area->setWidget(content);
    Button(root, "btnBottom", 10, 250);
}

// The main frame: its widgets lie directly in the frame.
void BuildMainFrame(QWidget* frame)
{
    const int width = frame->width() > 0 ? frame->width() : 240;
    const int height = frame->height() > 0 ? frame->height() : 320;
    auto* background = new QLabel(frame);
    background->setObjectName(QStringLiteral("frameBackground"));
    background->setGeometry(0, 0, width, height);
    background->setStyleSheet(QStringLiteral("background-color: #1f3b4d;"));
    auto* title = new QLabel(QStringLiteral("Kestra2"), frame);
    title->setObjectName(QStringLiteral("frameTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 28px; font-weight: bold;"));
    title->setGeometry(0, height / 2 - 40, width, 40);
    auto* note = new QLabel(QStringLiteral("main frame"), frame);
    note->setObjectName(QStringLiteral("frameNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: #c8d8e0; font-size: 14px;"));
    note->setGeometry(0, height / 2 + 10, width, 24);
}

class FixtureFactory final : public cvnILayoutFactory {
public:
    FixtureFactory(std::string name, Build build, bool withRoot) : m_name(std::move(name)), m_build(build), m_withRoot(withRoot) {}

    void Create(int, QWidget* target) override
    {
        if (!m_withRoot) {
            m_build(target);
            // A root widget for the frame to remove: the frame keeps no root of its own.
            auto* proxy = new QWidget(target);
            proxy->setObjectName(QString::fromStdString(m_name + "_proxy"));
            return;
        }
        auto* root = new QWidget(target);
        root->setObjectName(QString::fromStdString(m_name + "_proxy"));
        root->setProperty("library", QStringLiteral(CVN_LAYOUT_TAG));
        root->setGeometry(0, 0, 240, 320);
        m_build(root);
        // As the project's descriptors end their build.
        QMetaObject::connectSlotsByName(target);
    }
    void Retranslate(int, QWidget* target) override
    {
        if (auto* title = target->findChild<QLabel*>(QStringLiteral("title")))
            title->setText(QStringLiteral(CVN_LAYOUT_TAG " again"));
    }

    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    Build m_build;
    bool m_withRoot;
};

std::vector<std::unique_ptr<FixtureFactory>>& Factories()
{
    static std::vector<std::unique_ptr<FixtureFactory>> factories;
    if (factories.empty()) {
        for (const char* size : {"240x320", "320x240", ""}) {
            const std::string suffix = size;
            factories.push_back(std::make_unique<FixtureFactory>("FixtureScreen" + suffix, BuildPlain, true));
            factories.push_back(std::make_unique<FixtureFactory>("TescaMainFrame" + suffix, BuildMainFrame, false));
        }
        factories.push_back(std::make_unique<FixtureFactory>("GridScreen240x320", BuildGrid, true));
        factories.push_back(std::make_unique<FixtureFactory>("ListScreen240x320", BuildList, true));
        factories.push_back(std::make_unique<FixtureFactory>("ScrollScreen240x320", BuildScroll, true));
        factories.push_back(std::make_unique<FixtureFactory>("Only" CVN_LAYOUT_TAG "240x320", BuildPlain, true));
    }
    return factories;
}

}  // namespace

extern "C" int RegisterLayout(cvnCLayoutRegistry* registry)
{
    for (const auto& factory : Factories())
        registry->RegisterLayout(factory->Name().c_str(), factory.get());
    RegisterPopupFixtureLayouts(registry, true);
    return 1;
}

extern "C" int UnregisterLayout(cvnCLayoutRegistry* registry)
{
    for (const auto& factory : Factories())
        registry->UnregisterLayout(factory->Name().c_str(), factory.get());
    RegisterPopupFixtureLayouts(registry, false);
    return 1;
}
