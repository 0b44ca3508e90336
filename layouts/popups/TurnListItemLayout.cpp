// A row of the turn list: the maneuver pictogram left of a name line and an optional second
// line, all on a list button that takes the taps of the whole row.
#include "LayoutKestraRows.h"
#include "PopupLayouts.h"

#include <QFormLayout>

namespace cvnLayoutKestra {

namespace {

using namespace rows;

constexpr Setting kNoInteraction = Interaction(Qt::NoTextInteraction);

constexpr std::array kTurnListItemRows{
    // Pressed, the row keeps its pictogram and texts in place, and the list under it still
    // sees the press and release.
    Make(Kind::ListButton, "TurnListItemCtrl", InProxy(), With(Op::Enabled, 1), Geometry(0, 0, 226, 53),
        With(Op::ContextMenuPolicy, Qt::NoContextMenu), With(Op::Checkable, 1), With(Op::Checked, 0),
        With(Op::AutoExclusive, 1), NormalImage(":/Buttons/b_list.mif"), ShiftOnPress(0, 0),
        With(Op::EventPropagation, 1)),
    Make(Kind::Widget, "formLayoutWidget", In("TurnListItemCtrl"), Geometry(53, 4, 165, 45)),
    // The texts one under the other, without gaps, centred as a block: one line alone sits in
    // the middle.
    Make(Kind::FormLayout, "formLayout", In("formLayoutWidget"), Spacing(6), Margin(11),
        With(Op::FieldGrowthPolicy, QFormLayout::FieldsStayAtSizeHint),
        With(Op::FormAlignment, int(Qt::AlignLeft | Qt::AlignVCenter)), With(Op::HorizontalSpacing, 0),
        With(Op::VerticalSpacing, 0), ContentsMargins(0, 0, 0, 0)),
    Make(Kind::TextBox, "txtName", FormRowOf("formLayoutWidget", 0), Font(kQt4Bold), With(Op::ScaledContents),
        kNoInteraction, PixelSize(16)),
    Make(Kind::TextBox, "txtAdd", FormRowOf("formLayoutWidget", 1), Font(kQt4Bold), With(Op::ScaledContents),
        kNoInteraction, PixelSize(14)),
    Make(Kind::StatusIndicator, "manIndicator", In("TurnListItemCtrl"), Geometry(10, 3, 43, 46),
        Images(kManeuverImages)),
};

constexpr RowTable kTurnListItem{kTurnListItemRows};

}  // namespace

const RowTable kTurnListItemLayout = kTurnListItem;

}  // namespace cvnLayoutKestra
