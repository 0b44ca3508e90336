// The keyboard address search as a keyboard screen sees it: key presses become edits of the
// current field (city, or postal code), and the field's label, its display text, the letters
// that may come next, the sort order and the result list come back through signals and the
// interface's operations.
//
// The display text is HTML: the typed text set inside the field's completion, highlighted,
// with the next letter underlined. Names come from the map, so every piece is escaped once
// the match positions are known.
#pragma once

#include "IAddressSearch.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class IAddressMapAccess;

class CStateManager : public QObject, public IAddressSearch {
    Q_OBJECT

public:
    // The engine's selection value.
    static constexpr int kSelectionValue = 5;
    // Names shorter than this are country codes.
    static constexpr int kCountryCodeLength = 4;

    // mode 0: the city field; any other value: the postal-code field, made with that value.
    // Without access the engine reads the running maps. Check IsCreated() before use.
    explicit CStateManager(int mode, std::unique_ptr<IAddressMapAccess> access = nullptr);
    ~CStateManager() override;
    CStateManager(const CStateManager&) = delete;
    CStateManager& operator=(const CStateManager&) = delete;

    bool IsCreated() const { return m_created; }

    bool ConnectKeyPressed(QObject* sender, const char* signal) override;
    bool ConnectControlKeyPressed(QObject* sender, const char* signal) override;
    bool ConnectNLTstateChanged(QObject* receiver, const char* member) override;
    bool ConnectTextChanged(QObject* receiver, const char* member) override;
    bool ConnectLabelChanged(QObject* receiver, const char* member) override;
    bool ConnectBackspace(QObject* sender, const char* signal) override;
    bool ConnectSortChanged(QObject* receiver, const char* member) override;
    bool ToggleSort() override;
    bool Refresh() override;
    QList<AddressSearchResult>& GetResultList() override;
    bool SelectItem(int index) override;
    int GetCountryCount() override;
    QString GetCountryName(int index) override;
    bool SetCountry(int index) override;
    int GetCurrentCountry() override;

    // The field that receives keys; null when the manager was not created.
    CCitySearchField* CurrentField() const { return m_current; }
    CStreetSearchField* StreetField() const { return m_streetField.get(); }
    CStreetNumberSearchField* NumberField() const { return m_numberField.get(); }

    // The display text of a field's state: the grey prompt for an empty text, else the typed
    // text inside the completion at position (-1: no match). Each piece is escaped.
    static QString DisplayText(const QString& prompt, const QString& typed, const QString& completion,
                               int position);

signals:
    void labelChanged(QString label);
    void textChanged(QString html);
    void NLTstateChanged(bool nextLetterMode, QVector<QString> letters);
    void sortChanged(IAddressSearch::SortType sort);
    void showList();

public slots:
    void OnKeyPresed(QString keys);
    void OnControlKeyPresed(int key);
    void OnBackspace();

private:
    void MakeFields();
    void UpdateDisplay();

    std::shared_ptr<IAddressSearchEngine> m_engine;
    std::unique_ptr<CCitySearchField> m_cityField;
    std::unique_ptr<CCitySearchField> m_zipCityField;
    std::unique_ptr<CStreetSearchField> m_streetField;
    std::unique_ptr<CStreetNumberSearchField> m_numberField;
    CCitySearchField* m_current = nullptr;
    int m_mode;
    QList<AddressSearchResult> m_results;
    bool m_resultsBuilt = false;
    bool m_created = false;
};

// A state manager with a country open, or null when none could be opened. The caller owns it.
// The route request asks this once per request, only to learn whether the search can run.
CStateManager* CreateStateManager(int mode);
// The same over the given maps.
CStateManager* CreateStateManager(int mode, std::unique_ptr<IAddressMapAccess> access);
// Installs the address-search link: available whenever CreateStateManager(0) gives a state
// manager (deleted at once). Null probe removes it.
void InstallAddressSearchLink();
void RemoveAddressSearchLink();
