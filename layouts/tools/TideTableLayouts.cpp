// The tide and current tables: the title strip with the station's name and the date of the day
// at the top, the day list on a backing (a month calendar takes its place while a date is
// chosen), the bottom bar with Back, the page buttons and the menu; and the day item, a date
// line over the day's rows of type, time and comment.
#include "ToolLayouts.h"

#include "cvnCalendarWidget.h"

#include <QSizePolicy>

#include <array>
#include <cstddef>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kBold = Font(kQt4Bold);
constexpr Setting kWhite = Pal(PaletteId::White);
constexpr Setting kDark = Pal(PaletteId::Dark);
constexpr Setting kLeft = Align(Qt::AlignLeft | Qt::AlignVCenter);
constexpr Setting kRight = Align(Qt::AlignRight | Qt::AlignVCenter);
constexpr Setting kEllipsis = With(Op::Ellipsis, 1);

template <std::size_t N>
constexpr auto TableScreenRows(const char* listName, const char* countName)
{
    return std::array<Row, N>{
        Make(Kind::Icon, "icon", InProxy(), Geometry(0, 21, 240, 46), Image(":/Bkgd/bkgd_TitleAreaIndicator_big.mif")),
        Make(Kind::Icon, "icon_2", In("icon"), Geometry(4, 4, 38, 38), Image(":/Icons/i_Navionics.mif")),
        Make(Kind::TextBox, "labelName", In("icon"), Geometry(44, 2, 146, 21), kWhite, kBold, kLeft, PixelSize(14),
            kEllipsis),
        Make(Kind::TextBox, "labelName_2", In("icon"), Geometry(44, 23, 146, 21), kWhite, kLeft, PixelSize(13),
            kEllipsis),
        Make(Kind::TextBox, "txtCurPage", In("icon"), Geometry(190, 2, 46, 21), kWhite, kRight, PixelSize(12)),
        Make(Kind::TextBox, countName, In("icon"), Geometry(190, 23, 46, 21), kWhite, kRight, PixelSize(12)),
        Make(Kind::Backing, "backing", InProxy(), Geometry(0, 67, 240, 203)),
        Make(Kind::VirtualList, listName, InProxy(), Geometry(0, 67, 240, 203)),
        // Where the list was, while a date is chosen.
        Make(Kind::Calendar, "Calendar", InProxy(), Geometry(0, 83, 240, 171),
            Policy(QSizePolicy::Fixed, QSizePolicy::Fixed), MaximumSize(240, 191), BoolProperty("dateEditEnabled", false),
            PixmapProperty("prevMonthNormal", ":/Buttons/b_KB_MoveLeft.mif"),
            PixmapProperty("prevMonthPressed", ":/Buttons/b_KB_MoveLeft_h.mif"),
            PixmapProperty("nextMonthNormal", ":/Buttons/b_KB_MoveRight.mif"),
            PixmapProperty("nextMonthPressed", ":/Buttons/b_KB_MoveRight_h.mif"), IntProperty("fontPixelSize", 11)),
        Make(Kind::Icon, "statusBar", InProxy(), Geometry(0, 270, 240, 50), Image(":/Bkgd/bkgd_BottomBar.mif")),
        Make(Kind::PushButton, "btnBack", In("statusBar"), Geometry(0, 7, 60, 43), NormalImage(":/Buttons/b_Back.mif"),
            PressedImage(":/Buttons/b_Back_h.mif")),
        Make(Kind::Widget, "ScrollButtonsWidget", In("statusBar"), Geometry(60, 7, 120, 43)),
        Make(Kind::PushButton, "btnContextMenu", In("statusBar"), Geometry(180, 7, 60, 43),
            NormalImage(":/Icons/i_ToolBar_Menu.mif"), PressedImage(":/Icons/i_ToolBar_Menu_h.mif")),
    };
}

constexpr std::size_t kScreenRowCount = 13;

constexpr auto kCurrTblScreenRows = TableScreenRows<kScreenRowCount>("lvCurrs", "txtNumOfCurrs");
constexpr auto kTideTblScreenRows = TableScreenRows<kScreenRowCount>("lvTides", "txtNumOfTides");

// The day item's children of row n are "txtType_n", "txtTime_n" and "txtCom_n".
constexpr const char* kTypeNames[] = {"txtType_1", "txtType_2", "txtType_3", "txtType_4", "txtType_5", "txtType_6",
                                      "txtType_7", "txtType_8", "txtType_9", "txtType_10", "txtType_11", "txtType_12"};
constexpr const char* kTimeNames[] = {"txtTime_1", "txtTime_2", "txtTime_3", "txtTime_4", "txtTime_5", "txtTime_6",
                                      "txtTime_7", "txtTime_8", "txtTime_9", "txtTime_10", "txtTime_11", "txtTime_12"};
constexpr const char* kCommentNames[] = {"txtCom_1", "txtCom_2", "txtCom_3", "txtCom_4",  "txtCom_5",  "txtCom_6",
                                         "txtCom_7", "txtCom_8", "txtCom_9", "txtCom_10", "txtCom_11", "txtCom_12"};

constexpr int kDateHeight = 20;

// The date line, then per row its type, time and comment boxes; the row colours are the code's.
template <std::size_t Rows>
constexpr auto DayItemRows(int rowHeight)
{
    std::array<Row, 1 + 3 * Rows> table{};
    table[0] = Make(Kind::TextBox, "lblDate", InProxy(), Geometry(4, 0, 212, kDateHeight), kBold, kDark, kLeft,
        PixelSize(13));
    for (std::size_t n = 0; n < Rows; ++n) {
        const int y = kDateHeight + static_cast<int>(n) * rowHeight;
        table[1 + 3 * n] = Make(Kind::TextBox, kTypeNames[n], InProxy(), Geometry(6, y, 70, rowHeight), kBold, kLeft,
            PixelSize(12));
        table[2 + 3 * n] = Make(Kind::TextBox, kTimeNames[n], InProxy(), Geometry(78, y, 56, rowHeight), kLeft,
            PixelSize(12));
        table[3 + 3 * n] = Make(Kind::TextBox, kCommentNames[n], InProxy(), Geometry(136, y, 80, rowHeight), kRight,
            PixelSize(12), kEllipsis);
    }
    return table;
}

constexpr auto kCurrTblItemRows = DayItemRows<12>(14);
constexpr auto kTideTblItemRows = DayItemRows<8>(18);

}  // namespace

const RowTable kCurrTblScreenLayout{kCurrTblScreenRows};
const RowTable kTideTblScreenLayout{kTideTblScreenRows};
const RowTable kCurrTblItemLayout{kCurrTblItemRows};
const RowTable kTideTblItemLayout{kTideTblItemRows};

}  // namespace cvnLayoutKestra
