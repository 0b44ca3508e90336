// setupUi plus retranslateUi of the user grid settings layout (54 objects, a scrolled page in a
// box layout) and the log play layout (30 objects) through the layouts library loaded by the
// registry, against the same trees made by direct calls with the same names, settings, pictures
// and texts. Each runs with the pixmap cache emptied before every build (cold) and kept (warm).
// Prints microseconds per pair of builds and the ratios.
#include <benchmark/benchmark.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QMetaObject>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include <memory>

#include "CvnBacking.h"
#include "CvnCheckBox.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "cvnCoordEntryWidget.h"
#include "cvnILayoutFactory.h"
#include "cvnLayoutBenchLibrary.h"
#include "cvnLayoutBuildBench.h"

namespace {

// The layouts library and a shown screen, with the stand-in pictures when the build has them.
struct Host : LayoutBenchLibrary {
    Host()
    {
        grid = registry.FindLayout("SettingsUserGridScreen240x320");
        play = registry.FindLayout("PlayLogMenuScreen240x320");
        screen.resize(240, 320);
        screen.show();
        QCoreApplication::processEvents();
    }

    bool Registered() const { return grid != nullptr && play != nullptr; }

    cvnILayoutFactory* grid = nullptr;
    cvnILayoutFactory* play = nullptr;
    QWidget screen;
};

void BuildThroughLayouts(Host& host)
{
    for (cvnILayoutFactory* layout : {host.grid, host.play}) {
        auto target = std::make_unique<QWidget>(&host.screen);
        layout->Create(0, target.get());
        layout->Retranslate(0, target.get());
    }
}

// ---- The same trees made by direct calls.

using cvnLayoutBuildBench::Named;
using cvnLayoutBuildBench::Picture;
using cvnLayoutBuildBench::TextFont;
using cvnLayoutBuildBench::TextPalette;

QPalette Light() { return TextPalette(QColor(255, 255, 255)); }

CvnTextBox* Text(QWidget* parent, const char* name, QRect geometry, bool bold, int pixels, Qt::Alignment align = {},
    bool light = false)
{
    auto* box = Named<CvnTextBox>(parent, name);
    if (!geometry.isNull())
        box->setGeometry(geometry);
    if (light)
        box->setPalette(Light());
    box->setFont(TextFont(bold));
    if (align)
        box->setAlignment(align);
    box->setFontPixelSize(pixels);
    return box;
}

CvnIcon* Icon(QWidget* parent, const char* name, QRect geometry, const char* image)
{
    auto* icon = Named<CvnIcon>(parent, name);
    icon->setGeometry(geometry);
    icon->setImage(Picture(image));
    return icon;
}

CvnPushButton* Button(QWidget* parent, const char* name, QRect geometry, const char* normal, const char* pressed,
    const char* focused = nullptr, bool propagate = false)
{
    auto* button = Named<CvnPushButton>(parent, name);
    if (!geometry.isNull())
        button->setGeometry(geometry);
    button->setNormal(Picture(normal));
    button->setPressed(Picture(pressed));
    if (focused)
        button->setFocused(Picture(focused));
    if (propagate)
        button->setEventPropagation(true);
    return button;
}

QWidget* Proxy(QWidget* target, const char* base)
{
    auto* proxy = new QWidget(target);
    proxy->setObjectName(QString::fromLatin1(base) + QStringLiteral("240x320_proxy"));
    if (target->objectName().isEmpty())
        target->setObjectName(QString::fromLatin1(base) + QStringLiteral("240x320"));
    target->resize(240, 320);
    return proxy;
}

void Finish(QWidget* target, QWidget* proxy)
{
    QMetaObject::connectSlotsByName(target);
    proxy->setGeometry(target->rect());
}

void SetText(QWidget* target, const char* name, const char* context, const char* source)
{
    target->findChild<CvnTextBox*>(QString::fromLatin1(name))->setContent(QCoreApplication::translate(context, source));
}

CvnComboBox* DropDown(QWidget* parent, const char* name)
{
    auto* combo = Named<CvnComboBox>(parent, name);
    QFont font;
    font.setBold(true);
    font.setWeight(QFont::Bold);
    combo->setFont(font);
    combo->setFontPixelSize(14);
    combo->setNormal(Picture(":/Buttons/b_ToggleButton.mif"));
    combo->setFocused(Picture(":/Buttons/b_ToggleButtons_f.mif"));
    combo->setPressed(Picture(":/Buttons/b_ToggleButton_h.mif"));
    combo->setArrowNormal(Picture(":/Icons/i_DropDown_Arrow.mif"));
    combo->setArrowPressed(Picture(":/Icons/i_DropDown_Arrow_h.mif"));
    combo->setArrowOrigin(QPoint(180, 3));
    combo->setItemNormal(Picture(":/Buttons/b_DropDown_Item.mif"));
    combo->setItemFocused(Picture(":/Buttons/b_DropDown_Item_f.mif"));
    combo->setItemPressed(Picture(":/Buttons/b_DropDown_Item_h.mif"));
    combo->setTextMargin(16);
    combo->setEventPropagation(true);
    return combo;
}

CvnTextBox* RowLabel(QWidget* page, QVBoxLayout* box, const char* name)
{
    auto* label = Named<CvnTextBox>(page, name);
    label->setMinimumSize(0, 30);
    label->setFont(TextFont(true));
    label->setWordWrap(true);
    label->setMargin(5);
    label->setFontPixelSize(14);
    box->addWidget(label);
    return label;
}

void CoordRow(QWidget* page, QVBoxLayout* box, const char* holderName, const char* hemisphereName,
    const char* valueName, const char* entryName, bool bounded, int weight = -1)
{
    auto* holder = Named<CvnIcon>(page, holderName);
    holder->setMinimumSize(230, 44);
    auto* hemisphere = Button(holder, hemisphereName, QRect(178, 0, 49, 44), ":/Buttons/b_KB_02.mif",
        ":/Buttons/b_KB_02_h.mif", ":/Buttons/b_KB_02_f.mif");
    hemisphere->setMinimumSize(49, 44);
    auto* value = Named<CvnPushButton>(holder, valueName);
    value->setGeometry(2, 0, 175, 44);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(value->sizePolicy().hasHeightForWidth());
    value->setSizePolicy(policy);
    value->setMinimumSize(175, 44);
    if (bounded)
        value->setMaximumSize(175, 44);
    value->setNormal(Picture(":/Buttons/b_PopUp_Dialog_Button.mif"));
    value->setPressed(Picture(":/Buttons/b_PopUp_Dialog_Button_h.mif"));
    value->setFocused(Picture(":/Buttons/b_PopUp_Dialog_Button_h.mif"));
    auto* entry = Named<cvnCoordEntryWidget>(holder, entryName);
    entry->setEnabled(false);
    entry->setGeometry(2, 2, 226, 40);
    entry->setMinimumSize(226, 40);
    entry->setMaximumSize(226, 40);
    entry->setCoordSubType(cvnCoordEntryWidget::NOT_USED);
    entry->setReadOnly(false);
    QFont font;
    font.setPointSize(16);
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    entry->setFont(font);
    box->addWidget(holder);
}

CvnTextBox* NumericRow(QWidget* page, QVBoxLayout* box, const char* labelName, const char* buttonName,
    const char* entryName, bool subType = false)
{
    CvnTextBox* label = RowLabel(page, box, labelName);
    auto* button = Button(page, buttonName, QRect(), ":/Buttons/b_ToggleButton.mif", ":/Buttons/b_ToggleButton_h.mif",
        ":/Buttons/b_ToggleButtons_f.mif");
    box->addWidget(button);
    auto* entry = Named<cvnCoordEntryWidget>(button, entryName);
    entry->setGeometry(5, 5, 220, 35);
    entry->setCoordType(cvnCoordEntryWidget::NUMERIC_COORD);
    if (subType)
        entry->setCoordSubType(cvnCoordEntryWidget::NOT_USED);
    QFont font;
    font.setPointSize(14);
    entry->setFont(font);
    label->setBuddy(entry);
    return label;
}

void RetranslateGrid(QWidget* target)
{
    const char* context = "SettingsUserGridScreenClass";
    SetText(target, "labelName", context, "User Grid Parameters");
    SetText(target, "lblUserGrid", context, "User Grid");
    target->findChild<CvnComboBox*>(QStringLiteral("comboUserGrid"))->setAccessibleName(QString());
    SetText(target, "lblSubUserGrid", context, "Sub User Grid");
    target->findChild<CvnComboBox*>(QStringLiteral("comboSubUserGrid"))->setAccessibleName(QString());
    SetText(target, "lblCoordOrigin", context, "Coordinates of Origin");
    SetText(target, "lblCoordPoint1", context, "Coordinate of Point 1");
    SetText(target, "lblCoordPoint2", context, "Coordinate of Point 2");
    SetText(target, "lblAzimuthCntrLine", context, "Azimuth of Central Line");
    SetText(target, "lblScaleFactor", context, "Scale Factor");
    SetText(target, "lblUnitConv", context, "Unit to Meters Conversion");
    SetText(target, "lblFalseNorth", context, "False North at Origin");
    SetText(target, "lblFalseEast", context, "False East at Origin");
}

void MakeGrid(QWidget* target)
{
    QWidget* proxy = Proxy(target, "SettingsUserGridScreen");
    auto* bar = Icon(proxy, "bottomBar", QRect(0, 270, 240, 50), ":/Bkgd/bkgd_BottomBar.mif");
    Button(bar, "btnBack", QRect(0, 7, 60, 43), ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif");
    auto* icon = Icon(proxy, "icon", QRect(0, 21, 240, 33), ":/Bkgd/bkgd_TitleAreaIndicator.mif");
    auto* title = Named<CvnTextBox>(icon, "labelName");
    title->setGeometry(0, 0, 240, 32);
    title->setPalette(Light());
    title->setFont(TextFont(true));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setFontPixelSize(16);
    auto* backing = Named<CvnBacking>(proxy, "backing");
    backing->setGeometry(0, 56, 240, 264);
    auto* area = Named<CvnScrollArea>(backing, "scrollArea");
    area->setGeometry(0, 0, 240, 262);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignCenter);
    auto* page = Named<QWidget>(proxy, "scrollAreaWidgetContents");
    page->setGeometry(0, -306, 240, 900);
    page->setMinimumSize(240, 0);
    auto* box = new QVBoxLayout(page);
    box->setObjectName(QStringLiteral("verticalLayout"));
    box->setSpacing(1);
    box->setContentsMargins(11, 11, 11, 11);
    box->setContentsMargins(0, 3, 3, 3);
    CvnTextBox* grid = RowLabel(page, box, "lblUserGrid");
    CvnComboBox* gridCombo = DropDown(page, "comboUserGrid");
    box->addWidget(gridCombo);
    CvnTextBox* sub = RowLabel(page, box, "lblSubUserGrid");
    CvnComboBox* subCombo = DropDown(page, "comboSubUserGrid");
    box->addWidget(subCombo);
    RowLabel(page, box, "lblCoordOrigin");
    CoordRow(page, box, "iconCoordOrigin_Lat", "btnCoordOrigin_Lat_NS", "btnCoordOrigin_Lat", "coordOrigin", false);
    CoordRow(page, box, "iconCoordOrigin_Lon", "btnCoordOrigin_Lon_WE", "btnCoordOrigin_Lon", "coordOrigin_2", false,
        QFont::Normal);
    RowLabel(page, box, "lblCoordPoint1");
    CoordRow(page, box, "iconCoordPoint1_Lat", "btnCoordPoint1_Lat_NS", "btnCoordPoint1_Lat", "coordPoint1", true);
    CoordRow(page, box, "iconCoordPoint1_Lon", "btnCoordPoint1_Lon_WE", "btnCoordPoint1_Lon", "coordPoint1_2", true);
    RowLabel(page, box, "lblCoordPoint2");
    CoordRow(page, box, "iconCoordPoint2_Lat", "btnCoordPoint2_Lat_NS", "btnCoordPoint2_Lat", "coordPoint2", true);
    CoordRow(page, box, "iconCoordPoint2_Lon", "btnCoordPoint2_Lon_WE", "btnCoordPoint2_Lon", "coordPoint2_2", false);
    NumericRow(page, box, "lblAzimuthCntrLine", "btnAzimuthCntrLine", "ceAzimuthCntrLine", true);
    NumericRow(page, box, "lblScaleFactor", "btnScaleFactor", "ceScaleFactor");
    NumericRow(page, box, "lblUnitConv", "btnUnitConv", "ceUnitConv");
    NumericRow(page, box, "lblFalseNorth", "btnFalseNorth", "ceFalseNorth");
    NumericRow(page, box, "lblFalseEast", "btnFalseEast", "ceFalseEast");
    area->setWidget(page);
    grid->setBuddy(gridCombo);
    sub->setBuddy(subCombo);
    Finish(target, proxy);
    RetranslateGrid(target);
}

void RetranslatePlay(QWidget* target)
{
    const char* context = "PlayLogMenuScreenClass";
    const char* const texts[][2] = {{"labelName", "Play Log file"}, {"lblCurrentFile", "Current File To Play:"},
        {"labelCurrentFile", "No File To Play"}, {"lblSelectFile", "Select File:"}, {"lblName_2", "Play"},
        {"lblName", "Stop"}, {"lblName_3", "Restart"}, {"lblName_4", "30"}, {"lblName_5", "30"}, {"lblAuto", "Auto"},
        {"lblPlay", "play"}, {"lblNoPlaying", "No Playing"}, {"lblRe", "Re"}, {"lblPlay_2", "play"}};
    for (const auto& text : texts)
        SetText(target, text[0], context, text[1]);
}

void CheckBox(QWidget* proxy, const char* name, int x, int y)
{
    auto* box = Named<CvnCheckBox>(proxy, name);
    box->setGeometry(x, y, 28, 29);
    box->setIconSize(QSize(16, 16));
    box->setCheckedImg(Picture(":/Icons/i_Checkbox_sel.mif"));
    box->setUncheckedImg(Picture(":/Icons/i_Checkbox.mif"));
    box->setMarkPosition(QPoint(0, 0));
}

void Arrow(QWidget* button, const char* name, QRect geometry, const char* image)
{
    auto* icon = Named<CvnIcon>(button, name);
    icon->setGeometry(geometry);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(icon->sizePolicy().hasHeightForWidth());
    icon->setSizePolicy(policy);
    icon->setImage(Picture(image));
}

void MakePlay(QWidget* target)
{
    QWidget* proxy = Proxy(target, "PlayLogMenuScreen");
    auto* list = Named<CvnList>(proxy, "listFiles");
    list->setGeometry(2, 107, 237, 111);
    list->setFrameShape(QFrame::Box);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* icon = Icon(proxy, "icon", QRect(0, 0, 240, 33), ":/Bkgd/bkgd_TitleAreaIndicator.mif");
    Text(icon, "labelName", QRect(0, 5, 241, 23), false, 16, Qt::AlignCenter, true);
    auto* bar = Icon(proxy, "bottomBar", QRect(0, 270, 240, 50), ":/Bkgd/bkgd_BottomBar.mif");
    Button(bar, "btnBack", QRect(0, 7, 60, 43), ":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif");
    Text(proxy, "lblCurrentFile", QRect(4, 36, 191, 16), true, 14);
    auto* file = Icon(proxy, "icon_CurrentFile", QRect(0, 53, 240, 28), ":/Bkgd/bkgd_TitleBar.mif");
    Text(file, "labelCurrentFile", QRect(0, 0, 241, 21), false, 16, Qt::AlignCenter, true);
    Text(proxy, "lblSelectFile", QRect(4, 87, 81, 16), true, 14);
    const char* wide = ":/Buttons/b_KB_03.mif";
    auto* playButton = Button(proxy, "btnPlay", QRect(7, 224, 109, 28), wide, ":/Buttons/b_KB_03_h.mif", wide, true);
    Text(playButton, "lblName_2", QRect(24, 3, 61, 20), true, 14, Qt::AlignCenter);
    auto* stop = Button(proxy, "btnStop", QRect(124, 224, 109, 28), wide, ":/Buttons/b_KB_03_h.mif", wide, true);
    Text(stop, "lblName", QRect(24, 3, 61, 20), true, 14, Qt::AlignCenter);
    const char* round = ":/Buttons/b_RoundButton.mif";
    const char* roundPressed = ":/Buttons/b_RoundButton_h.mif";
    auto* restart = Button(proxy, "btnRestart", QRect(85, 247, 74, 74), round, roundPressed, round, true);
    Text(restart, "lblName_3", QRect(9, 28, 51, 18), true, 14);
    auto* forward = Button(proxy, "btnGoForvard", QRect(162, 247, 74, 74), round, roundPressed, round, true);
    Text(forward, "lblName_4", QRect(26, 43, 20, 20), true, 14);
    Arrow(forward, "ItemIcon_3", QRect(20, 22, 17, 27), ":/Icons/i_StripCompassEast.mif");
    Arrow(forward, "ItemIcon_4", QRect(37, 24, 17, 27), ":/Icons/i_StripCompassEast.mif");
    auto* back = Button(proxy, "btnGoBack", QRect(7, 247, 74, 74), round, roundPressed, round, true);
    Text(back, "lblName_5", QRect(26, 43, 20, 20), true, 14);
    Arrow(back, "ItemIcon_1", QRect(17, 22, 17, 27), ":/Icons/i_StripcompassWest.mif");
    Arrow(back, "ItemIcon_2", QRect(34, 22, 17, 27), ":/Icons/i_StripcompassWest.mif");
    CheckBox(proxy, "chkAutoPlay", 166, 78);
    Text(proxy, "lblAuto", QRect(196, 74, 41, 20), true, 14, Qt::AlignCenter);
    Text(proxy, "lblPlay", QRect(196, 88, 41, 20), true, 14, Qt::AlignCenter);
    Text(proxy, "lblNoPlaying", QRect(26, 276, 191, 16), true, 14, Qt::AlignCenter);
    CheckBox(proxy, "chkRePlay", 93, 78);
    Text(proxy, "lblRe", QRect(121, 74, 41, 20), true, 14, Qt::AlignCenter);
    Text(proxy, "lblPlay_2", QRect(121, 88, 41, 20), true, 14, Qt::AlignCenter);
    Finish(target, proxy);
    RetranslatePlay(target);
}

void BuildInCode(Host& host)
{
    {
        auto target = std::make_unique<QWidget>(&host.screen);
        MakeGrid(target.get());
        RetranslateGrid(target.get());
    }
    auto target = std::make_unique<QWidget>(&host.screen);
    MakePlay(target.get());
    RetranslatePlay(target.get());
}

constexpr char kWhat[] = "User grid and log play, setupUi and retranslateUi";

}  // namespace

int main(int argc, char** argv)
{
    return RunLayoutBuildBenchmarks<Host, BuildThroughLayouts, BuildInCode, kWhat>(argc, argv);
}
