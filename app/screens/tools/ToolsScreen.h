// The tools menu: the title "Tools" with a page counter, one row per tool of the product and a
// back button. Each row invokes one slot of the tools flow (the demo row one of this screen);
// the title label and a fixed key sequence lead to the hidden service menu.
#pragma once

#include "TescaBaseScreen.h"
#include "ToolsListItem.h"

#include <QList>
#include <QModelIndex>
#include <QPointer>

class CKeySequenceHandler;
class CvnList;
class ICommonSettings;
class QListWidgetItem;
class ToolsListItem;

class ToolsScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The keys that, released one after another on the menu, open the hidden service menu.
    static const QList<int>& HiddenMenuKeys();

    ToolsScreen(QWidget* parent, QObject* ownerFlow);
    ~ToolsScreen() override;

    // The active profile's name comes through it.
    void SetCommonSettings(ICommonSettings* settings) { m_settings = settings; }
    // The Profiles row's value: the active profile's name; nothing without profiles.
    void UpdateProfileRow();
    // "Stop Product Demo" while running, else "Play Product Demo".
    void SetDemoRowText(bool running);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}
    void RetranslateLayout() override;

    CvnList* List() const;
    ToolsListItem* DemoRow() const { return m_demoRow; }

public slots:
    void demoModeChanged();
    void OnScrollValueChanged(int nPos);
    void OnItemClicked(QListWidgetItem* item);
    void OnItemClicked(const QModelIndex& index);

private:
    void BuildList();
    void UpdatePageCounter();
    void AddRow(CvnList* list, const char* icon, const QString& name, const char* text, QObject* receiver,
                const char* slot);

    ICommonSettings* m_settings = nullptr;
    QPointer<ToolsListItem> m_demoRow;
    CKeySequenceHandler* m_keys = nullptr;
};

// Whether the product demo runs now: the main frame holds the demo screen.
bool IsProductDemoRunning();
