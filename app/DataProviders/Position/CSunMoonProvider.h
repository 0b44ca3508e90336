// The sun and moon provider: each user creates its own. Times are computed in UTC by the
// calculator and shown in the local time of the chosen position: for the length of one call
// the shared unit formatter takes the daylight-saving shift in force there on the chosen date,
// and gets its own back on every path out. Runs in the interface thread.
#pragma once

#include "CvnDataConsumer.h"
#include "ISunMoonProvider.h"
#include "SunMoonServices.h"

#include <QList>
#include <QPointer>

#include <memory>

class IUiTimer;
class IUnitFormatter;

class CSunMoonProvider : public CvnDataConsumer, public ISunMoonProvider {
    Q_OBJECT

public:
    static constexpr int kPositionPeriodMs = 1200000;  // 20 minutes between azimuth pushes

    explicit CSunMoonProvider(QObject* parent = nullptr);
    ~CSunMoonProvider() override;

    void GetDate(SystemTime* out) override;
    void GetFishHuntTimes(QString* best, QString* good) override;
    void GetPosition(double out[3]) override;
    void GetDateTime(QDateTime* out) override;
    void GetSunMoonTimes(QString* sunrise, QString* sunset, QString* moonrise, QString* moonset,
                         bool asIs) override;
    int GetFirstDayOfWeek() override;
    void SetDate(const SystemTime& date) override;
    void SetDate(const QDate& date) override;
    void SetTime(const SystemTime& time) override;
    void SetPosition(const double in[3]) override;
    void ConnectSunMoonPos(QObject* receiver, const char* member) override;
    void DisconnectSunMoonPos(QObject* receiver, const char* member) override;

    bool IsPositionTimerActive() const;
    int ReceiverCount() const { return static_cast<int>(m_receivers.size()); }

signals:
    void sunMoonPos(cvnSunMoonAzEl_t position);

public slots:
    void OnDataArrived(int dataId, int index);
    void onSunMoonPosTimer();

private:
    cvnSunMoonAzEl_t CurrentAzimuths();
    SunMoonDayTimes DayEvents(const SystemTime& date);
    // The local time text of date + fraction of a day.
    QString TimeText(const SystemTime& date, double fraction);
    SystemTime LocalTime(const SystemTime& date, double fraction);
    QString MoonText(const SystemTime& date, double fraction, double SunMoonDayTimes::*event, bool asIs);

    std::unique_ptr<ISunMoonCalculator> m_calculator;
    IUnitFormatter* m_formatter = nullptr;
    double m_position[3] = {0.0, 0.0, 0.0};
    SystemTime m_date;
    SystemTime m_time;
    std::unique_ptr<IUiTimer> m_positionTimer;
    QList<QPointer<QObject>> m_receivers;
    int32_t m_calendarStartDay = 0;
};
