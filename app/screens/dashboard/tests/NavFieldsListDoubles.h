// What the navigation-field page and the field type list stand on in the tests: a navigation
// fields provider that records its connections and sends a kind's text on request, the field
// rows of the dashboard pages, and an owner flow that answers the two questions the screens ask
// and counts the calls of its slots.
#pragma once

#include "CvnDataFieldUtility.h"
#include "IDashboardNavFieldsSettingsProvider.h"
#include "INavFieldsProvider.h"
#include "NavFieldsLinks.h"

#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace navfieldslisttest {

// Installed as the program's source while it lives; every Acquire counts a reference.
class RecordingNavFields final : public INavFieldsProvider {
public:
    RecordingNavFields()
    {
        g_instance = this;
        NavFieldsLinks::SetProviderSource([]() -> INavFieldsProvider* {
            ++g_instance->references;
            return g_instance;
        });
    }
    ~RecordingNavFields() override
    {
        NavFieldsLinks::SetProviderSource(nullptr);
        g_instance = nullptr;
    }
    RecordingNavFields(const RecordingNavFields&) = delete;
    RecordingNavFields& operator=(const RecordingNavFields&) = delete;

    struct Link {
        int kind;
        QPointer<QObject> receiver;
        QByteArray signature;  // normalised, without the code character
    };

    void Release() override { --references; }
    void ConnectField(int kind, QObject* receiver, const char* slot) override
    {
        const QByteArray signature = QMetaObject::normalizedSignature(slot + 1);
        if (kind >= 0 && kind <= 40 && receiver->metaObject()->indexOfMethod(signature.constData()) >= 0)
            links.push_back({kind, receiver, signature});
    }
    void DisconnectField(int kind, QObject* receiver, const char* slot) override
    {
        const QByteArray signature = QMetaObject::normalizedSignature(slot + 1);
        for (auto it = links.begin(); it != links.end(); ++it) {
            if (it->kind == kind && it->receiver == receiver && it->signature == signature) {
                links.erase(it);
                return;
            }
        }
        ++unmatchedDisconnects;
    }
    void ConnectFieldValue(int, QObject*, const char*) override {}
    void DisconnectFieldValue(int, QObject*, const char*) override {}
    int GetPowerSource() override { return 1; }
    double GetOdometer() override { return 0.0; }
    double GetTripTotalTime() override { return 0.0; }

    // The kind's text and validity to every slot connected to it.
    void Send(int kind, const QString& text, bool valid = true)
    {
        const std::vector<Link> now = links;
        for (const Link& link : now) {
            if (link.kind != kind || link.receiver == nullptr)
                continue;
            const QMetaObject* meta = link.receiver->metaObject();
            meta->method(meta->indexOfMethod(link.signature.constData()))
                .invoke(link.receiver, Qt::DirectConnection, Q_ARG(QString, text), Q_ARG(bool, valid));
        }
    }
    int LinksTo(const QObject* receiver) const
    {
        int count = 0;
        for (const Link& link : links)
            count += link.receiver == receiver;
        return count;
    }
    int LinksOf(int kind) const
    {
        int count = 0;
        for (const Link& link : links)
            count += link.kind == kind;
        return count;
    }

    int references = 0;
    int unmatchedDisconnects = 0;
    std::vector<Link> links;

private:
    static inline RecordingNavFields* g_instance = nullptr;
};

// Rows 0 to 5; the navigation-field row holds twelve positions.
class FieldRows final : public IDashboardNavFieldsSettingsProvider {
public:
    FieldRows()
    {
        for (int row = 0; row < 6; ++row)
            types[row] = QList<int>(row == 5 ? 12 : 2, 0);
    }
    int GetFieldCount(int row) override { return counts.count(row) != 0 ? counts[row] : -1; }
    QList<int> GetFieldTypes(int row) override { return types.count(row) != 0 ? types[row] : QList<int>(); }
    void SetFieldCount(int row, int count) override
    {
        if (counts.count(row) != 0)
            counts[row] = count;
    }
    void SetFieldType(int row, int position, int type) override
    {
        if (types.count(row) != 0 && position >= 1 && position <= types[row].size())
            types[row][position - 1] = type;
    }
    void SaveRow(int) override {}

    std::map<int, int> counts{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 12}};
    std::map<int, QList<int>> types;
};

// The owner of the page and of the list, as the dashboard and map flows are.
class FieldsOwner : public QWidget {
    Q_OBJECT
public:
    explicit FieldsOwner(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }

    QVector<CvnDataFieldUtility::TDataType> edited;
    IDashboardNavFieldsSettingsProvider* rows = nullptr;
    std::vector<int> selected;
    std::map<std::string, int> calls;

    int Calls(const std::string& slot) const
    {
        const auto found = calls.find(slot);
        return found != calls.end() ? found->second : 0;
    }
    int EditReceivers() const { return receivers(SIGNAL(editNavFields())); }

    Q_INVOKABLE void QueryInterface(QVector<CvnDataFieldUtility::TDataType>* out)
    {
        ++calls["QueryInterface(edited)"];
        *out = edited;
    }
    Q_INVOKABLE void QueryInterface(IDashboardNavFieldsSettingsProvider** out) { *out = rows; }

signals:
    void editNavFields();

public slots:
    void onDataTypeSelect(CvnDataFieldUtility::TDataType type) { selected.push_back(type); }
    void onFieldsListBack() { ++calls["onFieldsListBack"]; }
    void OnDashboardFieldsListScreenMenu() { ++calls["OnDashboardFieldsListScreenMenu"]; }
    void onBack() { ++calls["onBack"]; }
    void OnDashboardNavFieldsScreenMenu() { ++calls["OnDashboardNavFieldsScreenMenu"]; }
    void OnDashboardMenu() { ++calls["OnDashboardMenu"]; }
    void onChangeDataField() { ++calls["onChangeDataField"]; }
};

}  // namespace navfieldslisttest
