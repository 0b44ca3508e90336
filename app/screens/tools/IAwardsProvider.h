// The awards of geocaching: found counts per cache type, milestones and unlock flags, kept in
// the awards file. The application manager holds the one provider (null without awards).
#pragma once

#include "GeocacheTypeTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtPlugin>

struct AwardMessage {
    QString text;  // HTML
    QString title;
    QString icon;
};

class CAwardsUpdater;

class IAwardsProvider {
public:
    virtual ~IAwardsProvider() = default;

    virtual void SetAwardsEnabled(int on) = 0;
    virtual bool IsAwardsEnabled() = 0;
    virtual CAwardsUpdater* GetAwardsUpdater() = 0;
    virtual bool IsAwardCompassSelected() = 0;
    virtual QString GetAwardsFilePath() = 0;
    // Rows 0..12; the caller keeps them in range.
    virtual void SetFoundCount(int row, int value) = 0;
    virtual int GetFoundCount(int row) = 0;
    // How many of the two totals are above 0.
    virtual int GetFoundTotals(int& regular, int& ape) = 0;
    virtual int CountNonZeroTotals() = 0;
    virtual const GeocacheTypeInfo* GetGeocacheTypes() = 0;
    virtual int GetGeocacheTypeCount() = 0;
    virtual bool SetValueAndSave(const QByteArray& key, int value) = 0;
    virtual void SetValue(const QByteArray& key, int value) = 0;
    virtual int GetValue(const QByteArray& key, int defaultValue) = 0;
};

#define IAwardsProvider_iid "IAwardsProvider"
Q_DECLARE_INTERFACE(IAwardsProvider, IAwardsProvider_iid)
