#include "GeocacheFilterTypeItem.h"

#include "CvnIcon.h"
#include "CvnPushCheckBox.h"
#include "CvnTextBox.h"

#include <QFocusEvent>

namespace {
constexpr char kCheckBox[] = "GeocacheFilterTypeItemCB";
}  // namespace

GeocacheFilterTypeItem::GeocacheFilterTypeItem(int value, const QString& text, const QPixmap& icon, QWidget* parent)
    : AppScreen(parent), m_value(value)
{
    LoadLayout();
    if (CvnPushCheckBox* box = CheckBox())
        connect(box, SIGNAL(clicked()), this, SLOT(OnClicked()));
    if (auto* name = findChild<CvnTextBox*>(QStringLiteral("txtName")))
        name->setContent(text);
    if (auto* picture = findChild<CvnIcon*>(QStringLiteral("iconType"))) {
        picture->setImage(icon);
        picture->resizeToImage();
    }
}

GeocacheFilterTypeItem::~GeocacheFilterTypeItem() = default;

CvnPushCheckBox* GeocacheFilterTypeItem::CheckBox() const
{
    return findChild<CvnPushCheckBox*>(QLatin1String(kCheckBox));
}

void GeocacheFilterTypeItem::SetChecked(bool checked)
{
    if (CvnPushCheckBox* box = CheckBox())
        box->setChecked(checked);
}

bool GeocacheFilterTypeItem::IsChecked() const
{
    const CvnPushCheckBox* box = CheckBox();
    return box != nullptr && box->isChecked();
}

void GeocacheFilterTypeItem::Click()
{
    if (CvnPushCheckBox* box = CheckBox())
        box->click();
}

void GeocacheFilterTypeItem::OnClicked()
{
    emit SetFilter(m_value);
}

void GeocacheFilterTypeItem::onListItemClicked() {}

void GeocacheFilterTypeItem::focusInEvent(QFocusEvent* event)
{
    AppScreen::focusInEvent(event);
    if (CvnPushCheckBox* box = CheckBox())
        box->setFocus();
}
