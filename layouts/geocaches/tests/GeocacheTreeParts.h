// The parts of the geocache details and sub-screen trees that recur, written out by hand for the
// layout tests: the bottom bar and its buttons, the key hints, the header placeholder, panel
// buttons and the common text boxes.
#pragma once

#include "cvnLayoutTreeCheck.h"

#include <QRect>
#include <QStringList>

#include <initializer_list>
#include <string>
#include <vector>

namespace cvnGeocacheLayoutTesting {

using namespace cvnLayoutTesting;

inline constexpr const char* kIcon = "CvnIcon";
inline constexpr const char* kText = "CvnTextBox";
inline constexpr const char* kButton = "CvnPushButton";
inline constexpr const char* kIndicator = "CvnStatusIndicator";
inline constexpr const char* kWidget = "QWidget";
inline constexpr const char* kBacking = "CvnBacking";
inline constexpr const char* kArea = "CvnTextArea";
inline constexpr const char* kHBox = "QHBoxLayout";

inline constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;
inline constexpr Qt::Alignment kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
inline constexpr Qt::Alignment kLeftTop = Qt::AlignLeft | Qt::AlignTop;

inline Pictures Image(const char* path) { return {{"image", path}}; }
inline Pictures Faces(const char* normal, const char* pressed) { return {{"normal", normal}, {"pressed", pressed}}; }
inline Pictures PanelFaces()
{
    return {{"normal", ":/Buttons/b_Panel_02.mif"}, {"pressed", ":/Buttons/b_Panel_02_h.mif"},
        {"focused", ":/Buttons/b_Panel_02_f.mif"}};
}
inline QStringList Paths(std::initializer_list<const char*> paths)
{
    QStringList list;
    for (const char* path : paths)
        list.append(QString::fromLatin1(path));
    return list;
}

inline QStringList DirectionPaths()
{
    return Paths({":/Icons/i_PaneBtn_DNorth.mif", ":/Icons/i_PaneBtn_DNorthEast.mif", ":/Icons/i_PaneBtn_DEast.mif",
        ":/Icons/i_PaneBtn_DSouthEast.mif", ":/Icons/i_PaneBtn_DSouth.mif", ":/Icons/i_PaneBtn_DSouthWest.mif",
        ":/Icons/i_PaneBtn_DWest.mif", ":/Icons/i_PaneBtn_DNorthWest.mif"});
}
inline QStringList LogStatusPaths()
{
    return Paths({":/Icons/i_PaneBtn_FieldNote.mif", ":/Icons/i_PaneBtn_FoundIt.mif", ":/Icons/i_PaneBtn_DidntFoundIt.mif",
        ":/Icons/i_PaneBtn_OwnerMaintenance.mif", ":/Icons/i_PaneBtn_NeedsMaintenance.mif",
        ":/Icons/i_PaneBtn_FieldNote.mif", ":/Icons/i_PaneBtn_PublishListing.mif"});
}

inline Object StatusBar(const std::string& base, int y = 270)
{
    return {"statusBar", kIcon, Proxy(base), QRect(0, y, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")};
}
inline Object MenuButton()
{
    return {"btnContextMenu", kButton, "statusBar", QRect(180, 7, 60, 43),
        Faces(":/Icons/i_ToolBar_Menu.mif", ":/Icons/i_ToolBar_Menu_h.mif"), Face::Antialiased};
}
inline Object BackButton()
{
    return {"btnBack", kButton, "statusBar", QRect(0, 7, 60, 43), Faces(":/Buttons/b_Back.mif", ":/Buttons/b_Back_h.mif")};
}
inline Object MapButton()
{
    return {"btnMap", kButton, "statusBar", QRect(60, 7, 60, 43),
        Faces(":/Icons/i_ToolBar_PreviewRouteOnMap.mif", ":/Icons/i_ToolBar_PreviewRouteOnMap_h.mif")};
}
inline Object GoButton(QRect at = QRect(120, 7, 60, 43))
{
    return {"btnGo", kButton, "statusBar", at, Faces(":/Icons/i_ToolBar_Go.mif", ":/Icons/i_ToolBar_Go_h.mif")};
}
// The bar and its buttons, the menu button made first.
inline std::vector<Object> Bar(const std::string& base)
{
    return {StatusBar(base), MenuButton(), BackButton(), MapButton(), GoButton()};
}
inline Object Header(const std::string& base)
{
    return {"GeocacheHeaderWidget", "CvnWidget", Proxy(base), QRect(0, 20, 240, 46)};
}
inline Object PreviewIcon(const std::string& base)
{
    return {"previewIcon", kIcon, Proxy(base), QRect(0, 294, 52, 26), Image(":/Buttons/b_Indicator_PreviewRouteOnMap.mif")};
}
inline Object GoIcon(const std::string& base)
{
    return {"goIcon", kIcon, Proxy(base), QRect(188, 294, 52, 26), Image(":/Buttons/b_Indicator_Go.mif")};
}
inline Object Panel(const char* name, const std::string& parent, QRect at = QRect())
{
    return {name, kButton, parent, at, PanelFaces()};
}
inline Object Icon(const char* name, const std::string& parent, QRect at, const char* path)
{
    return {name, kIcon, parent, at, Image(path)};
}
// A black text box on a panel.
inline Object BlackText(const char* name, const std::string& parent, QRect at, Face face, int pixels,
    Qt::Alignment alignment = {})
{
    return {name, kText, parent, at, {}, face, pixels, Tint::Black, alignment};
}
// A picture shown by a text box with an empty text.
inline Object PictureBox(const char* name, const std::string& parent, QRect at, const char* path)
{
    return {name, kText, parent, at, {{"pixmap", path}}, Face::Any, 12};
}
inline Object Layout(const char* name, const std::string& holder, const char* className = kHBox)
{
    return {name, className, holder};
}
inline Object Indicator(const char* name, const std::string& parent, QRect at, QStringList images)
{
    Object object{name, kIndicator, parent, at};
    object.images = std::move(images);
    return object;
}
// The recent-logs title and the five log types with their counts in its row.
inline std::vector<Object> LogRow(QRect at, const char* button)
{
    const std::string row = "horizontalLayoutWidget_2";
    std::vector<Object> objects{{row, kWidget, button, at}, Layout("horizontalLayout_3", row),
        BlackText("labelRecentLogs", row, QRect(), Face::Bold, 15)};
    const char* icons[] = {":/Icons/i_PaneBtn_NeedsMaintenance.mif", ":/Icons/i_PaneBtn_FoundIt.mif",
        ":/Icons/i_PaneBtn_DidntFoundIt.mif", ":/Icons/i_PaneBtn_Pictures.mif", ":/Icons/i_PaneBtn_Hint.mif"};
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        objects.push_back({"iconLog" + n, kIcon, row, QRect(), Image(icons[i])});
        objects.push_back(BlackText(("txtLog" + n).c_str(), row, QRect(), Face::Bold, 12));
    }
    return objects;
}

inline void Append(std::vector<Object>& to, const std::vector<Object>& more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace cvnGeocacheLayoutTesting
