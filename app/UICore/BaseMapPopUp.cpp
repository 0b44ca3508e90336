#include "BaseMapPopUp.h"

#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "DisplayRules.h"
#include "IMapQuickInfo.h"
#include "UnitTexts.h"

#include <QVariant>

namespace {

// The QUICK_INFO values.
constexpr int kDistanceDirection = 1;
constexpr int kDistanceDegrees = 2;
constexpr int kCoordinates = 3;

CvnTextBox* TextBox(const QWidget* popUp, const char* name)
{
    return popUp->findChild<CvnTextBox*>(QString::fromLatin1(name));
}

void SetText(const QWidget* popUp, const char* name, const QString& text)
{
    if (CvnTextBox* box = TextBox(popUp, name))
        box->setContent(text);
}

void SetShown(QWidget* widget, bool shown)
{
    if (widget != nullptr)
        widget->setVisible(shown);
}

void SetTextShown(const QWidget* popUp, const char* name, bool shown)
{
    SetShown(TextBox(popUp, name), shown);
}

// Latitude/longitude texts carry the degree sign; grid texts are bare numbers that want their
// axis letters, and a zone goes in front.
QString CoordinateText(const QString& first, const QString& second, const QString& zone)
{
    if (!zone.isEmpty())
        return QStringLiteral("%1 %2E %3N").arg(zone, second, first);
    const QString notAvailable = UnitTexts::NotAvailableText();
    if ((second == notAvailable && first == notAvailable) || second.contains(UnitTexts::DegreeSign()))
        return QStringLiteral("%1 %2").arg(first, second);
    return QStringLiteral("%1E %2N").arg(second, first);
}

}  // namespace

BaseMapPopUp::BaseMapPopUp(QWidget* parent) : AppScreen(parent)
{
    raise();
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_NoMousePropagation);
}

void BaseMapPopUp::ReadOffset()
{
    // The layout sets it on the pop-up itself; layouts made in a program may set it on their
    // root widget instead.
    QVariant offset = property("Offset");
    if (!offset.isValid()) {
        if (const QWidget* root = findChild<QWidget*>(ProxyName()))
            offset = root->property("Offset");
    }
    m_offset = offset.toPoint();
}

void BaseMapPopUp::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    m_quickInfo = quickInfo;
    UpdatePosition();
}

void BaseMapPopUp::FillCommonFields()
{
    if (m_quickInfo == nullptr)
        return;
    SetText(this, "txtName", m_quickInfo->GetName());
    SetText(this, "txtElevation", m_quickInfo->GetElevationText());

    auto* direction = findChild<CvnStatusIndicator*>(QStringLiteral("statDirection"));
    const int mode = m_quickInfo->GetQuickInfoMode();
    switch (mode) {
    case 0:  // "Off" fills like distance and direction
    case kDistanceDirection:
    case kDistanceDegrees:
        // Shown again: a pop-up filled before in the coordinates mode hid them.
        SetText(this, "txtDistance", m_quickInfo->GetDistanceBetweenText());
        SetTextShown(this, "txtDistance", true);
        SetTextShown(this, "txtElevation", true);
        if (mode == kDistanceDegrees) {
            SetText(this, "txtBearing", m_quickInfo->GetBearingText());
            SetTextShown(this, "txtBearing", true);
            SetShown(direction, false);
        } else {
            SetText(this, "txtBearing", QString());
            SetStatusIndicatorState(direction, m_quickInfo->GetBearingSector());
        }
        SetTextShown(this, "txtLatitude", false);
        break;
    case kCoordinates:
        SetTextShown(this, "txtDistance", false);
        SetTextShown(this, "txtBearing", false);
        SetShown(direction, false);
        SetTextShown(this, "txtElevation", false);
        SetText(this, "txtLatitude",
                CoordinateText(m_quickInfo->GetCoordinateText1(), m_quickInfo->GetCoordinateText2(),
                               m_quickInfo->GetCoordinateText3()));
        SetTextShown(this, "txtLatitude", true);
        break;
    default:
        // An unknown mode leaves the layout's choice.
        return;
    }
    // The whole coordinate text lives in txtLatitude.
    SetTextShown(this, "txtLongitude", false);
    SetTextShown(this, "txtCoordZ", false);
}

void SetCacheSizeIndicator(CvnStatusIndicator* indicator, int sizeBit)
{
    if (indicator == nullptr)
        return;
    int state = 5;
    switch (sizeBit) {
    case 2: state = 1; break;
    case 4: state = 2; break;
    case 8: state = 3; break;
    case 16: state = 4; break;
    case 32: state = 6; break;
    default: break;
    }
    indicator->setStatus(state);
}
