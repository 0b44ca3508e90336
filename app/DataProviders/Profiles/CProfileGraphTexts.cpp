#include "CProfileGraphTexts.h"

#include "IUnitFormatter.h"
#include "IVerticalProfile.h"

QString CProfileGraphTexts::ElevationText(int column)
{
    QPointF point;
    IUnitFormatter* formatter = GetUnitFormatter();
    if (!formatter || !m_profile.GetPoint(column, &point))
        return QString();
    return formatter->FormatElevation(point.y(), false);
}

QString CProfileGraphTexts::GetStartText(int column)
{
    return ElevationText(column);
}

QString CProfileGraphTexts::GetEndText(int column)
{
    return ElevationText(column);
}

QString CProfileGraphTexts::GetRangeText(int first, int last)
{
    QPointF a;
    QPointF b;
    IUnitFormatter* formatter = GetUnitFormatter();
    if (!formatter || !m_profile.GetPoint(first, &a) || !m_profile.GetPoint(last, &b))
        return QString();
    return formatter->FormatDistanceText(static_cast<float>(b.x()) - static_cast<float>(a.x()), false);
}

void CProfileGraphTexts::GetCursorTexts(int column, int, QString& first, QString& second)
{
    QPointF point;
    IUnitFormatter* formatter = GetUnitFormatter();
    if (!formatter || !m_profile.GetPoint(column, &point))
        return;
    first = formatter->FormatDistanceText(point.x(), false);
    second = formatter->FormatElevation(point.y(), false);
}
