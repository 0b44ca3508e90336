// setupUi of the waypoint details layout (56 objects: a column of five panel buttons in a box
// layout, the title block, two bottom button sets) through the layouts library loaded by the
// registry, against the same tree made by direct calls with the same names, settings, pictures
// and texts, with the pixmap cache emptied before every build (cold) and kept (warm). Prints
// microseconds per build and the ratios.
#include <benchmark/benchmark.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFont>
#include <QMetaObject>
#include <QPalette>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>

#include "CvnBacking.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "CvnWidget.h"
#include "cvnILayoutFactory.h"
#include "cvnLayoutBenchLibrary.h"
#include "cvnLayoutBuildBench.h"

namespace {

struct Host : LayoutBenchLibrary {
    Host()
    {
        details = registry.FindLayout("WptDetailScreen240x320");
        screen.resize(240, 320);
        screen.show();
        QCoreApplication::processEvents();
    }

    bool Registered() const { return details != nullptr; }

    cvnILayoutFactory* details = nullptr;
    QWidget screen;
};

void BuildThroughLayouts(Host& host)
{
    auto target = std::make_unique<QWidget>(&host.screen);
    host.details->Create(0, target.get());
}

// ---- The same tree made by direct calls.

using cvnLayoutBuildBench::Named;
using cvnLayoutBuildBench::Picture;
using cvnLayoutBuildBench::TextFont;
using cvnLayoutBuildBench::TextPalette;

enum Weight { kNone, kBold, kRegular };

CvnTextBox* Text(QWidget* parent, const char* name, QRect geometry, bool black, Weight weight, int pixels,
    Qt::Alignment align = {})
{
    auto* box = Named<CvnTextBox>(parent, name);
    if (!geometry.isNull())
        box->setGeometry(geometry);
    if (black)
        box->setPalette(TextPalette(QColor(0, 0, 0)));
    if (weight != kNone)
        box->setFont(TextFont(weight == kBold));
    if (align)
        box->setAlignment(align);
    box->setFontPixelSize(pixels);
    return box;
}

CvnIcon* Icon(QWidget* parent, const char* name, QRect geometry, const char* image, bool bounded = false)
{
    auto* icon = Named<CvnIcon>(parent, name);
    if (!geometry.isNull())
        icon->setGeometry(geometry);
    if (bounded)
        icon->setMaximumSize(38, 38);
    icon->setImage(Picture(image));
    return icon;
}

CvnPushButton* Button(QWidget* parent, const char* name, QRect geometry, const std::string& stem, bool focused)
{
    auto* button = Named<CvnPushButton>(parent, name);
    if (!geometry.isNull())
        button->setGeometry(geometry);
    button->setNormal(QPixmap(QString::fromStdString(stem + ".mif")));
    button->setPressed(QPixmap(QString::fromStdString(stem + "_h.mif")));
    if (focused)
        button->setFocused(QPixmap(QString::fromStdString(stem + "_f.mif")));
    return button;
}

const QStringList kDirections{":/Icons/i_PaneBtn_DNorth.mif", ":/Icons/i_PaneBtn_DNorthEast.mif",
    ":/Icons/i_PaneBtn_DEast.mif", ":/Icons/i_PaneBtn_DSouthEast.mif", ":/Icons/i_PaneBtn_DSouth.mif",
    ":/Icons/i_PaneBtn_DSouthWest.mif", ":/Icons/i_PaneBtn_DWest.mif", ":/Icons/i_PaneBtn_DNorthWest.mif"};

CvnStatusIndicator* Indicator(QWidget* parent, const char* name, QRect geometry, const QStringList& images)
{
    auto* indicator = Named<CvnStatusIndicator>(parent, name);
    indicator->setGeometry(geometry);
    indicator->setImages(images);
    return indicator;
}

CvnPushButton* PanelButton(QWidget* column, QVBoxLayout* box, const char* name)
{
    auto* button = Button(column, name, QRect(), ":/Buttons/b_Panel_02", true);
    box->addWidget(button);
    return button;
}

void Fitted(CvnTextBox* box, bool ellipsis, int minimum = 0)
{
    if (ellipsis)
        box->setEllipsis(true);
    if (minimum)
        box->setMinFontPixelSize(minimum);
}

void Retranslate(QWidget* target)
{
    const char* context = "WptDetailScreenClass";
    const char* const texts[][2] = {{"labelHeight", nullptr}, {"dateTimeLabel_2", "Description"},
        {"labelDescription", nullptr}, {"dateTimeLabel_3", "Location"}, {"dateTimeLabel_4", "Options"},
        {"labelDateTime", "01/01/2010 00:00:00"}, {"labelDateTimeCover", "01/01/2010 00:00:00"},
        {"labelChildWptID", "ChildWptID"}};
    for (const auto& text : texts) {
        target->findChild<CvnTextBox*>(QString::fromLatin1(text[0]))
            ->setContent(text[1] ? QCoreApplication::translate(context, text[1]) : QString());
    }
}

void TitleGroup(QWidget* backing, bool cover)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    if (!cover) {
        auto* icon = Button(backing, "iconButton", QRect(0, 0, 51, 42), ":/Bkgd/bkgd_TitleArea_Left_01", true);
        Icon(icon, "waypointIcon", QRect(1, 2, 38, 38), ":/Icons/i_WayPoints.mif", true);
        Icon(icon, "iconFavorite", QRect(33, 2, 20, 20), ":/Icons/i_Favorite.mif");
        Icon(icon, "mediaIcon", QRect(28, 21, 25, 22), ":/Icons/i_PaneBtn_Video.mif");
        auto* name = Button(backing, "nameButton", QRect(51, 0, 179, 42), ":/Bkgd/bkgd_TitleArea_Right_01", true);
        Text(name, "labelDateTime", QRect(6, 24, 167, 16), false, kNone, 11);
        auto* label = Text(name, "labelName", QRect(6, 2, 167, 21), false, kBold, 16);
        Fitted(label, true);
        label->setIsClickable(false);
        label->setContent(QStringLiteral("WP name"));
        return;
    }
    auto* button = Button(backing, "btnCover", QRect(0, 0, 230, 42), ":/Bkgd/bkgd_TitleArea", true);
    Icon(button, "waypointIconCover", QRect(1, 2, 38, 38), ":/Icons/i_WayPoints.mif", true);
    Icon(button, "iconFavoriteCover", QRect(33, 2, 20, 20), ":/Icons/i_Favorite.mif");
    Icon(button, "mediaIconCover", QRect(28, 21, 25, 22), ":/Icons/i_PaneBtn_Video.mif");
    Text(button, "labelDateTimeCover", QRect(57, 24, 102, 16), false, kNone, 11);
    auto* label = Text(button, "labelNameCover", QRect(57, 2, 167, 21), false, kBold, 16);
    Fitted(label, true);
    label->setIsClickable(false);
    label->setContent(QStringLiteral("WP name"));
    Fitted(Text(button, "labelChildWptID", QRect(160, 24, 64, 16), false, kNone, 11, right), true);
}

void Make(QWidget* target)
{
    auto* proxy = new QWidget(target);
    proxy->setObjectName(QStringLiteral("WptDetailScreen240x320_proxy"));
    if (target->objectName().isEmpty())
        target->setObjectName(QStringLiteral("WptDetailScreen240x320"));
    target->resize(240, 320);
    target->setPalette(TextPalette(QColor(255, 255, 255)));

    auto* column = Named<QWidget>(proxy, "verticalLayoutWidget");
    column->setGeometry(5, 90, 232, 181);
    auto* box = new QVBoxLayout(column);
    box->setObjectName(QStringLiteral("verticalLayout"));
    box->setSpacing(6);
    box->setContentsMargins(11, 11, 11, 11);
    box->setSizeConstraint(QLayout::SetMinAndMaxSize);
    box->setContentsMargins(0, 0, 0, 0);

    auto* dde = PanelButton(column, box, "buttonDDE");
    Icon(dde, "iconFlag", QRect(6, 4, 25, 22), ":/Icons/i_PaneBtn_DestinationIcon.mif");
    auto* distance = Text(dde, "labelDistance", QRect(31, 5, 61, 21), true, kBold, 15);
    Fitted(distance, true);
    distance->setContent(QString());
    distance->setMinFontPixelSize(11);
    Icon(dde, "icon3DAbstract", QRect(92, 4, 25, 22), ":/Icons/i_PaneBtn_Elevation.mif");
    Fitted(Text(dde, "labelHeight", QRect(117, 6, 71, 20), true, kBold, 15), true, 11);
    Text(dde, "labelDirection", QRect(192, 4, 25, 22), true, kBold, 12, Qt::AlignCenter)->setContent(QString());
    Indicator(dde, "indicatorDirection", QRect(188, 4, 25, 22), kDirections);

    auto* description = PanelButton(column, box, "buttonDescription");
    Text(description, "dateTimeLabel_2", QRect(38, 4, 141, 21), true, kBold, 15);
    Fitted(Text(description, "labelDescription", QRect(130, 5, 88, 20), false, kRegular, 11), true);
    Icon(description, "iconPaneLocation_3", QRect(9, 4, 25, 22), ":/Icons/i_PaneBtn_Desciption.mif");

    auto* location = PanelButton(column, box, "buttonLocation");
    auto* holder = Named<QWidget>(location, "layoutWidget");
    holder->setGeometry(10, 3, 201, 24);
    auto* row = new QHBoxLayout(holder);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->setContentsMargins(11, 11, 11, 11);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Icon(holder, "iconPaneLocation", QRect(), ":/Icons/i_PaneBtn_Location.mif"));
    row->addWidget(Text(holder, "dateTimeLabel_3", QRect(), true, kBold, 15));
    auto* place = Named<CvnTextBox>(holder, "labelLocation");
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(place->sizePolicy().hasHeightForWidth());
    place->setSizePolicy(policy);
    place->setPalette(TextPalette(QColor(0, 0, 0)));
    place->setFont(TextFont(false));
    place->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place->setFontPixelSize(11);
    Fitted(place, true, 11);
    row->addWidget(place);

    auto* pictures = PanelButton(column, box, "buttonPictures");
    Text(pictures, "labelMemoCounter", QRect(175, 3, 41, 20), true, kBold, 15)->setContent(QString());
    Icon(pictures, "iconMemo", QRect(148, 3, 25, 22), ":/Icons/i_PaneBtn_Music.mif");
    Text(pictures, "labelPicturesCounter", QRect(36, 3, 121, 21), true, kBold, 15)->setContent(QString());
    Text(pictures, "labelVideoCounter", QRect(106, 3, 41, 20), true, kBold, 15)->setContent(QString());
    Icon(pictures, "iconPhoto", QRect(10, 3, 25, 22), ":/Icons/i_PaneBtn_Pictures.mif");
    Icon(pictures, "iconVideo", QRect(80, 3, 25, 22), ":/Icons/i_PaneBtn_Video.mif");

    auto* options = PanelButton(column, box, "buttonOption");
    Text(options, "dateTimeLabel_4", QRect(38, 4, 91, 21), true, kBold, 12);
    Indicator(options, "iconOptions", QRect(190, 3, 25, 22), {QStringLiteral(":/Icons/i_PaneBtn_Pedestrian.mif")});
    Icon(options, "iconPaneLocation_2", QRect(10, 5, 25, 20), ":/Icons/i_PaneBtn_Options.mif");

    auto* preview = Icon(proxy, "previewIcon", QRect(0, 294, 52, 26), ":/Buttons/b_Indicator_PreviewRouteOnMap.mif");
    auto* go = Icon(proxy, "goIcon", QRect(188, 294, 52, 26), ":/Buttons/b_Indicator_Go.mif");
    auto* backing = Named<CvnBacking>(proxy, "backing");
    backing->setGeometry(5, 26, 230, 42);
    TitleGroup(backing, false);
    TitleGroup(backing, true);

    auto* creation = Named<CvnWidget>(proxy, "statusBarButtonsWptCreation");
    creation->setGeometry(0, 277, 240, 43);
    auto* save = Button(creation, "btnSave", QRect(7, 0, 226, 43), ":/Buttons/b_Menu", false);
    Icon(save, "iconSave", QRect(99, 7, 32, 32), ":/Icons/i_MenuIcon_Save.mif");
    auto* bar = Icon(proxy, "statusBar", QRect(0, 277, 240, 50), ":/Bkgd/bkgd_BottomBar.mif");
    Button(bar, "btnMenu", QRect(180, 7, 60, 43), ":/Icons/i_ToolBar_Menu", false);
    Button(bar, "btnBack", QRect(0, 7, 60, 43), ":/Buttons/b_Back", false);
    auto* view = Named<CvnWidget>(bar, "statusBarButtonsView");
    view->setGeometry(60, 7, 120, 43);
    Button(view, "btnMap", QRect(0, 0, 60, 43), ":/Icons/i_ToolBar_PreviewRouteOnMap", false);
    Button(view, "btnGo", QRect(60, 0, 60, 43), ":/Icons/i_ToolBar_Go", false);

    for (QWidget* widget : {static_cast<QWidget*>(backing), static_cast<QWidget*>(bar), column,
             static_cast<QWidget*>(preview), static_cast<QWidget*>(go), static_cast<QWidget*>(creation)})
        widget->raise();
    QMetaObject::connectSlotsByName(target);
    proxy->setGeometry(target->rect());
    Retranslate(target);
}

void BuildInCode(Host& host)
{
    auto target = std::make_unique<QWidget>(&host.screen);
    Make(target.get());
}

constexpr char kWhat[] = "Waypoint details, setupUi";

}  // namespace

int main(int argc, char** argv)
{
    return RunLayoutBuildBenchmarks<Host, BuildThroughLayouts, BuildInCode, kWhat>(argc, argv);
}
