// The pop-ups' fixture layouts: the message box, the info pop-up, the context menu with its
// row, and the page buttons, each with the named children their classes look up, drawn from
// plain pictures so that screenshots show where everything is.
#include "cvnFixturePopupLayouts.h"

#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnPopup.h"
#include "CvnPushButton.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>

#include <memory>
#include <string>
#include <vector>

namespace {

using Build = void (*)(QWidget* root);

QPixmap Picture(QSize size, QColor fill, const QString& label = QString(), QColor border = QColor(40, 40, 40))
{
    QPixmap picture(size);
    picture.fill(fill);
    QPainter painter(&picture);
    painter.setPen(border);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    if (!label.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, label);
    }
    return picture;
}

template <class T>
T* Child(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

CvnPushButton* PictureButton(QWidget* parent, const char* name, const QString& label, int x, int y, int w, int h,
                             QColor colour)
{
    auto* button = Child<CvnPushButton>(parent, name, x, y, w, h);
    button->setNormal(Picture(QSize(w, h), colour, label));
    button->setPressed(Picture(QSize(w, h), colour.darker(160), label));
    return button;
}

// A panel 220 wide: a 36 (or 40) pixel top, a grey fill and a 24 pixel bottom.
CvnPopup* Frame(QWidget* root, int top, int clientHeight)
{
    auto* frame = Child<CvnPopup>(root, "popup", 0, 0, 240, 320);
    frame->setImageTop(Picture(QSize(220, top), QColor(30, 60, 110)));
    frame->setImageFill(Picture(QSize(220, 8), QColor(225, 228, 232), QString(), QColor(225, 228, 232)));
    frame->setImageBottom(Picture(QSize(220, 24), QColor(30, 60, 110)));
    frame->setImageBkgndBrush(Picture(QSize(8, 8), QColor(0, 0, 0, 90), QString(), QColor(0, 0, 0, 90)));
    frame->setClientAreaHeight(clientHeight);
    return frame;
}

// Panel 34..286: title band 34..70, client area 82..262.
void BuildMessageBox(QWidget* root)
{
    Frame(root, 36, 180);
    Child<CvnIcon>(root, "iconTitle", 16, 40, 24, 24);
    Child<CvnTextBox>(root, "txtTitle", 44, 40, 150, 24);
    PictureButton(root, "btnClose", QStringLiteral("X"), 198, 40, 24, 24, QColor(160, 40, 40));
    Child<CvnTextArea>(root, "txtMessage", 16, 84, 208, 100);
    Child<CvnTextBox>(root, "textBox", 16, 186, 208, 20);
    auto* row = Child<QWidget>(root, "buttonRow", 10, 214, 220, 40);
    auto* layout = new QHBoxLayout(row);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> buttons[] = {
        {"btnOk", "OK"}, {"btnCancel", "Cancel"}, {"btnYes", "Yes"}, {"btnNo", "No"}};
    for (const auto& [name, label] : buttons)
        layout->addWidget(PictureButton(row, name, QString::fromLatin1(label), 0, 0, 50, 36, QColor(50, 110, 60)));
}

void BuildInfoPopup(QWidget* root)
{
    Frame(root, 36, 60);
    Child<CvnIcon>(root, "icon", 20, 120, 32, 32);
    Child<CvnTextBox>(root, "txtMessage", 60, 120, 160, 40);
}

// Client area at first 120 high: panel 62..258, client 114..234.
void BuildContextMenu(QWidget* root)
{
    Frame(root, 40, 120);
    Child<CvnTextBox>(root, "txtTitle", 20, 70, 160, 24)->setContent(QStringLiteral("Options"));
    PictureButton(root, "btnClose", QStringLiteral("X"), 196, 68, 24, 24, QColor(160, 40, 40));
    Child<CvnList>(root, "listMenu", 10, 114, 220, 120);
    Child<QWidget>(root, "ScrollButtonsWidget", 10, 234, 220, 40);
}

void BuildContextMenuItem(QWidget* root)
{
    auto* button = Child<CvnListButton>(root, "btnItem", 0, 0, 220, 40);
    button->setNormal(Picture(QSize(220, 40), QColor(245, 245, 245), QString(), QColor(180, 180, 180)));
    button->setPressed(Picture(QSize(220, 40), QColor(120, 170, 230)));
    Child<CvnIcon>(button, "iconMenu", 4, 4, 32, 32);
    Child<CvnTextBox>(button, "txtMenu", 44, 8, 170, 24);
}

void BuildScrollButtons(QWidget* root)
{
    PictureButton(root, "btnPageUp", QStringLiteral("Up"), 0, 0, 108, 40, QColor(70, 90, 140))->setAutoRepeatInterval(200);
    PictureButton(root, "btnPageDown", QStringLiteral("Down"), 112, 0, 108, 40, QColor(70, 90, 140))->setAutoRepeatInterval(200);
    for (const char* name : {"btnPageUp", "btnPageDown"}) {
        auto* button = root->findChild<CvnPushButton*>(QLatin1String(name));
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(400);
    }
}

class PopupFactory final : public cvnILayoutFactory {
public:
    PopupFactory(std::string name, QSize size, Build build) : m_name(std::move(name)), m_size(size), m_build(build) {}

    void Create(int, QWidget* target) override
    {
        target->resize(m_size);
        auto* root = new QWidget(target);
        root->setObjectName(QString::fromStdString(m_name + "_proxy"));
        root->setGeometry(target->rect());
        m_build(root);
    }
    void Retranslate(int, QWidget*) override {}

    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    QSize m_size;
    Build m_build;
};

std::vector<std::unique_ptr<PopupFactory>>& Factories()
{
    static std::vector<std::unique_ptr<PopupFactory>> factories;
    if (factories.empty()) {
        const QSize screen(240, 320);
        factories.push_back(std::make_unique<PopupFactory>("TescaMessageBox240x320", screen, BuildMessageBox));
        factories.push_back(std::make_unique<PopupFactory>("TescaInfoPopup240x320", screen, BuildInfoPopup));
        factories.push_back(std::make_unique<PopupFactory>("TescaContextMenu240x320", screen, BuildContextMenu));
        factories.push_back(
            std::make_unique<PopupFactory>("ContextMenuItem240x320", QSize(220, 40), BuildContextMenuItem));
        factories.push_back(
            std::make_unique<PopupFactory>("ScrollButtonsWidget240x320", QSize(220, 40), BuildScrollButtons));
    }
    return factories;
}

}  // namespace

void RegisterPopupFixtureLayouts(cvnCLayoutRegistry* registry, bool add)
{
    for (const auto& factory : Factories()) {
        if (add)
            registry->RegisterLayout(factory->Name().c_str(), factory.get());
        else
            registry->UnregisterLayout(factory->Name().c_str(), factory.get());
    }
}
