#include "CAwardsProvider.h"

#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "cvnCDataItem.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const uint32_t kAwardsOnOffId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::AWARDS_ON_OFF);
const char* const kMilestoneImage = "i_Timer-timeFromStartGoTo.png";
const char* const kMessageIcon = ":/Icons/i_LifeTimeFound.mif";
constexpr int kProviderMessageMs = 10000;
constexpr int kMilestones[] = {5, 10, 25, 50, 100, 250};

QList<cvnData*> Items()
{
    QList<cvnData*> items;
    items << new cvnCDataItem<NavInfoTripData>(CAwardsProvider::kTripId, true);
    items << MakeSettingItems({kAwardsOnOffId});
    return items;
}

QString Tr(const char* context, const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate(context, text, comment);
}

// "Miles/Feet" counts in miles; every other unit in kilometres.
void DistanceUnit(int units, const char* context, QString& text, double& factor)
{
    if (units == 1) {
        text = Tr(context, "mi");
        factor = 1.6;
    } else {
        text = Tr(context, "km");
        factor = 1.0;
    }
}

}  // namespace

QString CAwardsProvider::ImageFolder(const QString& filePath)
{
    const qsizetype slash = filePath.lastIndexOf(QLatin1Char('\\'));
    return (slash < 0 ? QString() : filePath.left(slash)) + QStringLiteral("\\Awards\\");
}

QString CAwardsProvider::ImageTag(const QString& filePath, const char* image)
{
    return QStringLiteral("\r\n<p align=\"center\"><img src=\"") + ImageFolder(filePath) + QLatin1String(image) +
           QStringLiteral("\">");
}

CAwardsProvider::CAwardsProvider(IAwardsServices* services)
    : CvnDataConsumer(Items()), m_services(services), m_updater(this, services)
{
    if (!m_services->HasAwards())
        return;
    m_file.SetFileName(m_services->AwardsFilePath());
    m_file.Load();
    const GeocacheTypeInfo* table = GeocacheTypeTable();
    for (int row = 0; row < kGeocacheTypeCount; ++row)
        m_found[row] = m_file.GetValue(table[row].key, 0);
    // The file keeps whole kilometres; the trip distance is in metres.
    if (m_file.Load())
        m_travelled = m_file.GetValue(kDistanceKey, 0) * 1000.0;
    SubscribeAll();
}

CAwardsProvider::~CAwardsProvider()
{
    if (m_services->HasAwards()) {
        const double km = std::trunc(m_travelled * 0.001);
        if (km >= 0 && km <= std::numeric_limits<int>::max())
            m_file.SetValueAndSave(kDistanceKey, static_cast<int>(km));
    }
    UnsubscribeAll();
}

void CAwardsProvider::OnDataArrived(int dataId, int index)
{
    cvnData* item = FindData(static_cast<uint32_t>(dataId), index);
    if (item == nullptr)
        return;
    if (static_cast<uint32_t>(dataId) == kTripId) {
        // A record that cannot be read leaves the last copy, and the check runs on that.
        ReadItemRecord(item, m_trip);
        if (!m_services->HasAwards() || m_trip.startTime == 0)
            return;
        const double old = m_travelled;
        if (m_trip.distance != 0)
            m_travelled = m_trip.distance;
        QString unit;
        double factor = 1.0;
        DistanceUnit(m_services->DistanceUnits(), "CAwardsProvider", unit, factor);
        // The largest limit crossed.
        for (int i = static_cast<int>(std::size(kMilestones)) - 1; i >= 0; --i) {
            const double limit = factor * kMilestones[i] * 1000.0;
            if (old <= limit && m_travelled > limit) {
                AwardMessage message;
                message.text = Tr("CAwardsProvider", "Traveled %1 %2", "Traveled 5 Miles").arg(kMilestones[i]).arg(unit) +
                               ImageTag(m_file.GetFileName(), kMilestoneImage);
                message.title = Tr("CAwardsProvider", "Congratulations!");
                message.icon = QString::fromLatin1(kMessageIcon);
                m_services->ShowMessage(message, kProviderMessageMs);
                return;
            }
        }
        return;
    }
    if (static_cast<uint32_t>(dataId) == kAwardsOnOffId) {
        cvnCSettingValue value;
        const bool read = ReadSettingItem(item, value);
        m_enabled = read && value.GetInt() == 1;
        m_updater.SetEnabled(m_enabled);
    }
}

void CAwardsProvider::SetAwardsEnabled(int on)
{
    m_enabled = on != 0;
    m_services->WriteAwardsOnOff(on);
    m_updater.SetEnabled(m_enabled);
    const QString current = m_services->CompassBkgndPath();
    const QString fallback = m_services->DefaultCompassBkgndPath();
    if (on == 0 && current != fallback &&
        (current.contains(QLatin1String("Copper")) || current.contains(QLatin1String("Silver")) ||
         current.contains(QLatin1String("Gold"))))
        m_services->SetCompassBkgndPath(fallback);
}

bool CAwardsProvider::IsAwardCompassSelected()
{
    const QString path = m_services->CompassBkgndPath();
    return path.contains(QLatin1String("bkgd_Compass_Copper")) || path.contains(QLatin1String("bkgd_Compass_Silver")) ||
           path.contains(QLatin1String("bkgd_Compass_Gold"));
}

void CAwardsProvider::SetFoundCount(int row, int value)
{
    if (row >= 0 && row < kGeocacheTypeCount)
        m_found[row] = value;
}

int CAwardsProvider::GetFoundCount(int row)
{
    return row >= 0 && row < kGeocacheTypeCount ? m_found[row] : 0;
}

int CAwardsProvider::GetFoundTotals(int& regular, int& ape)
{
    regular = 0;
    ape = 0;
    if (!m_services->HasAwards())
        return 0;
    // The counts come from the file: their sum may not fit an int.
    long long regularSum = 0;
    long long apeSum = 0;
    const GeocacheTypeInfo* table = GeocacheTypeTable();
    for (int row = 0; row < kGeocacheTypeCount; ++row)
        (table[row].typeBit == kApeCacheTypeBit ? apeSum : regularSum) += m_found[row];
    regular = static_cast<int>(std::clamp<long long>(regularSum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
    ape = static_cast<int>(std::clamp<long long>(apeSum, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
    return (regular > 0 ? 1 : 0) + (ape > 0 ? 1 : 0);
}

int CAwardsProvider::CountNonZeroTotals()
{
    int regular = 0;
    int ape = 0;
    return GetFoundTotals(regular, ape);
}

bool CAwardsUpdater::UpdateAwards(uint32_t typeBit, bool routeDestination, QList<AwardMessage>& messages)
{
    if (!m_services->HasAwards())
        return false;
    const QString title = Tr("QObject", "Congratulations!");
    const QString icon = QString::fromLatin1(kMessageIcon);
    const int before = m_provider->CountNonZeroTotals();

    const GeocacheTypeInfo* table = m_provider->GetGeocacheTypes();
    int row = 0;
    for (int i = 0; i < kGeocacheTypeCount; ++i) {
        if (static_cast<uint32_t>(table[i].typeBit) == typeBit) {
            row = i;
            break;
        }
    }
    // Counts come from the file: the largest one stays where it is.
    const auto next = [](int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; };
    m_provider->SetFoundCount(row, next(m_provider->GetFoundCount(row)));
    const int stored = m_provider->GetValue(table[row].key, 0);
    if (m_enabled) {
        AwardMessage message;
        message.text = Tr("QObject", "%1th %2 %3", "1th 'Traditional Cache' Found")
                           .arg(next(stored))
                           .arg(table[row].displayName, Tr("QObject", "Found")) +
                       CAwardsProvider::ImageTag(m_provider->GetAwardsFilePath(), table[row].iconFile);
        message.title = title;
        message.icon = icon;
        messages.append(message);
    }
    m_provider->SetValueAndSave(table[row].key, next(stored));

    if (m_provider->CountNonZeroTotals() != before) {
        QString background = m_services->CompassBkgndPath();
        if (background.contains(QLatin1String("bkgd_Compass_Copper")))
            background.replace(QLatin1String("bkgd_Compass_Copper"), QLatin1String("bkgd_Compass_Silver"));
        else if (background.contains(QLatin1String("bkgd_Compass_Silver")))
            background.replace(QLatin1String("bkgd_Compass_Silver"), QLatin1String("bkgd_Compass_Gold"));
        m_services->SetCompassBkgndPath(background);
    }
    if (routeDestination)
        UpdateRouteAwards(title, icon, messages);
    m_services->CompassBkgndLoaded();
    return !messages.isEmpty();
}

void CAwardsUpdater::UpdateRouteAwards(const QString& title, const QString& icon, QList<AwardMessage>& messages)
{
    double straight = 0.0;
    int64_t seconds = 0;
    const bool route = m_services->ActiveRoute(straight, seconds);
    const QString path = m_provider->GetAwardsFilePath();
    if (route) {
        // Whole kilometres in the file.
        const int stored = m_provider->GetValue(CAwardsProvider::kDistanceKey, 0);
        const double sum = std::trunc(stored + straight * 0.001);
        const int added = sum >= 0 && sum <= std::numeric_limits<int>::max() ? static_cast<int>(sum) : stored;
        m_provider->SetValueAndSave(CAwardsProvider::kDistanceKey, added);
        QString unit;
        double factor = 1.0;
        DistanceUnit(m_services->DistanceUnits(), "QObject", unit, factor);
        for (int limit : kMilestones) {
            if (stored <= factor * limit && added > factor * limit) {
                if (m_enabled) {
                    AwardMessage message;
                    message.text = Tr("QObject", "Traveled %1 %2", "Traveled 5 Miles")
                                       .arg(QString::number(added / factor, 'g', 6), unit) +
                                   CAwardsProvider::ImageTag(path, kMilestoneImage);
                    message.title = title;
                    message.icon = icon;
                    messages.append(message);
                }
                break;
            }
        }
    }

    // Only a file that carries a best time keeps one: without its line the best reads 0, and no
    // time is below it.
    const int best = m_provider->GetValue(CAwardsProvider::kTimeToFindKey, 0);
    const int64_t minutes64 = route && seconds > 0 ? seconds / 60 : 0;
    const int minutes = minutes64 > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                    : static_cast<int>(minutes64);
    if (minutes > 0 && minutes < best) {
        m_provider->SetValueAndSave(CAwardsProvider::kTimeToFindKey, minutes);
        const bool milestone = (minutes <= 2 && best > 2) || (minutes <= 5 && best > 5) || (minutes <= 10 && best > 10);
        if (milestone && m_enabled) {
            AwardMessage message;
            message.text = Tr("QObject", "Time to find - %1 Minutes", "Time to Find - 2 Minutes").arg(minutes) +
                           CAwardsProvider::ImageTag(path, kMilestoneImage);
            message.title = title;
            message.icon = icon;
            messages.append(message);
        }
    }
}
