#include "Ui_Impl_kestra2KanjiMatrix.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>
#include <QSizePolicy>
#include <QVariant>

#include "CvnBacking.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "Kestra2KanjiMatrixProxy.h"

QList<QObject*> Kestra2KanjiMatrixProxy::members() const
{
    QList<QObject*> all;
#define KESTRA2_KANJI_MATRIX_PROXY_LIST(type, name) all.append(static_cast<QObject*>(name));
    KESTRA2_KANJI_MATRIX_PROXY_MEMBERS(KESTRA2_KANJI_MATRIX_PROXY_LIST)
#undef KESTRA2_KANJI_MATRIX_PROXY_LIST
    return all;
}

namespace {

using Kestra2KeyboardJP::kMatrixName;
using Kestra2KeyboardJP::kMatrixProxyName;
using Proxy = Kestra2KanjiMatrixProxy;

// The design sizes; the controller later gives the form its container's size.
constexpr QSize kTargetSize(240, 240);
constexpr QRect kPanelGeometry(0, 0, 242, 382);
constexpr QRect kContentsGeometry(0, 0, 242, 16);
constexpr QSize kContentsMinimum(242, 0);

QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

template <typename T>
T* Named(T* object, const char* name)
{
    object->setObjectName(Latin(name));
    return object;
}

// Base white, window grey; the scroll area's window (and its disabled base) transparent.
QPalette MakePalette(int windowAlpha, int disabledBaseAlpha)
{
    const QBrush white(QColor(255, 255, 255, 255), Qt::SolidPattern);
    const QBrush window(QColor(200, 200, 200, windowAlpha), Qt::SolidPattern);
    const QBrush disabledBase(QColor(200, 200, 200, disabledBaseAlpha), Qt::SolidPattern);
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setBrush(group, QPalette::Base, white);
        palette.setBrush(group, QPalette::Window, window);
    }
    palette.setBrush(QPalette::Disabled, QPalette::Base, disabledBase);
    palette.setBrush(QPalette::Disabled, QPalette::Window, window);
    return palette;
}

QSizePolicy Policy(QSizePolicy::Policy both, const QWidget* widget)
{
    QSizePolicy policy(both, both);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    return policy;
}

struct Template {
    CvnPushButton* Proxy::*member;
    const char* name;
    QRect geometry;
    QSize minimum;
    const char* normal;
    const char* pressed;
};

#define KANJI_TEMPLATE(member, base, x, y, width, minimum) \
    Template{&Proxy::member, #member, QRect(x, y, width, 27), minimum, ":/Buttons/Keyboard_Kestra0/" base ".png", \
             ":/Buttons/Keyboard_Kestra0/" base "_h.png"}

// In the order of creation.
const Template kTemplates[] = {
    KANJI_TEMPLATE(kanjiButtonTemplatex3, "kanji_list_triple_button", 3, 3, 132, QSize(0, 0)),
    KANJI_TEMPLATE(kanjiButtonTemplatex1, "kanji_list_button", 3, 3, 44, QSize(0, 0)),
    KANJI_TEMPLATE(kanjiButtonTemplatex4, "kanji_list_quad_button", 3, 3, 176, QSize(0, 0)),
    KANJI_TEMPLATE(kanjiButtonTemplatex2, "kanji_list_double_button", 3, 3, 88, QSize(0, 0)),
    KANJI_TEMPLATE(kanjiButtonTemplatex5, "kanji_list_fifth_button", 0, 0, 220, QSize(220, 27)),
};

#undef KANJI_TEMPLATE

}  // namespace

void Ui_Impl_kestra2KanjiMatrix::setupUi(int reserved, QWidget* target)
{
    auto* proxy = Named(new Proxy(target), kMatrixProxyName);
    if (target->objectName().isEmpty())
        target->setObjectName(Latin(kMatrixName));
    target->resize(kTargetSize);
    target->setProperty("palette", QVariant::fromValue(MakePalette(255, 255)));
    target->setProperty("autoFillBackground", QVariant(false));

    auto* backing = Named(new CvnBacking(proxy), "backing");
    proxy->backing = backing;
    backing->setGeometry(kPanelGeometry);

    auto* scroll = Named(new CvnScrollArea(backing), "scrollArea");
    proxy->scrollArea = scroll;
    scroll->setGeometry(kPanelGeometry);
    scroll->setSizePolicy(Policy(QSizePolicy::Expanding, scroll));
    scroll->setPalette(MakePalette(0, 0));
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);

    auto* contents = Named(new QWidget(proxy), "scrollAreaWidgetContents");
    proxy->scrollAreaWidgetContents = contents;
    contents->setGeometry(kContentsGeometry);
    contents->setSizePolicy(Policy(QSizePolicy::Fixed, contents));
    contents->setMinimumSize(kContentsMinimum);
    contents->setAutoFillBackground(true);

    for (const Template& record : kTemplates) {
        auto* button = Named(new CvnPushButton(contents), record.name);
        proxy->*record.member = button;
        button->setGeometry(record.geometry);
        button->setMinimumSize(record.minimum);
        const QPixmap normal(Latin(record.normal));
        const QPixmap pressed(Latin(record.pressed));
        button->setNormal(normal);
        button->setPressed(pressed);
        button->setFocused(pressed);
        button->setDisabled(normal);
        button->setEventPropagation(true);
        if (record.member == &Proxy::kanjiButtonTemplatex1) {
            auto* caption = Named(new CvnTextBox(button), "kanjiButtonCaptionTemplate");
            proxy->kanjiButtonCaptionTemplate = caption;
            caption->setGeometry(QRect(0, 0, 44, 27));
            caption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            caption->setFontPixelSize(20);
        }
    }
    scroll->setWidget(contents);

    QMetaObject::connectSlotsByName(target);
    proxy->setGeometry(target->rect());
    retranslateUi(reserved, target);
}

void Ui_Impl_kestra2KanjiMatrix::retranslateUi(int, QWidget* target)
{
    if (!target)
        return;
    // The matrix has no texts of its own below the proxy; only its title.
    target->setProperty("windowTitle", QCoreApplication::translate(kMatrixName, "Form"));
}
