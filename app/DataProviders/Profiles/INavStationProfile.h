// The tide and current curves of a station over two weeks, as the tide and current screens
// read them.
#pragma once

#include "IVerticalProfile.h"
#include "cvnHostDevice.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QVector>

class INavTideProfile : public virtual IVerticalProfile {
public:
    virtual void SetDate(QDateTime requested) = 0;
    virtual void GoToNow() = 0;
    virtual QDateTime GetDateTime() = 0;
    virtual cvnHost::SystemTime GetCursorTime() = 0;
    virtual int Reserved() = 0;
    virtual INavTideProfile* GetNavProfile() = 0;
    virtual bool GetColumnDateTimeTexts(int column, QString* date, QString* time) = 0;
    virtual bool GetColumnTime(int column, cvnHost::SystemTime* out) = 0;
    virtual void GetColumnValueText(QString* out, int column) = 0;
    virtual bool IsFalling(int column) = 0;
    virtual int GetNowColumn() = 0;
    virtual QString GetSelectedTimeText() = 0;
    virtual void GetEdgeTimeTexts(QString* left, QString* right) = 0;
    virtual void GetEdgeValueTexts(QString* left, QString* right) = 0;
    virtual void ConnectTimePeriodChanged(QObject* receiver, const char* slot) = 0;
};

class INavCurrentProfile : public virtual IVerticalProfile {
public:
    virtual void SetDate(QDateTime requested) = 0;
    virtual void GoToNow() = 0;
    virtual QDateTime GetDateTime() = 0;
    virtual cvnHost::SystemTime GetCursorTime() = 0;
    virtual int Reserved() = 0;
    virtual INavCurrentProfile* GetNavProfile() = 0;
    virtual bool GetColumnDateTimeTexts(int column, QString* date, QString* time) = 0;
    virtual bool GetColumnTime(int column, cvnHost::SystemTime* out) = 0;
    virtual void GetColumnValueText(QString* out, int column) = 0;
    // 0 to 15, 22.5 degrees each, sector 0 from 0 degrees.
    virtual int GetDirectionSector(int column) = 0;
    virtual float GetColumnDirection(int column) = 0;
    virtual int GetNowColumn() = 0;
    virtual QString GetSelectedTimeText() = 0;
    virtual void GetEdgeTimeTexts(QString* left, QString* right) = 0;
    virtual void GetEdgeValueTexts(QString* left, QString* right) = 0;
    // (column, direction sector) at each turn of the current.
    virtual QVector<QPoint>* GetExtrema() = 0;
    virtual void ConnectTimePeriodChanged(QObject* receiver, const char* slot) = 0;
};
