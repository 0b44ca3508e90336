#include "AddressSearchStateManager.h"
#include "AddressSearchLink.h"

#include "IUnitFormatter.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

constexpr int kSpaceKey = 32;
constexpr int kBackspaceKey = 0x1000003;
constexpr int kEnterKey = 0x1000005;

const char* const kCountryContext = "COUNTRY_CODE_TO_FULL_NAME";

// The codes a map may give as a country's name, listed for the translators: the translation
// is looked up with the code itself, which the source never spells.
[[maybe_unused]] const char* const kCountryCodes[] = {
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ABW"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "AFG"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "AGO"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ALB"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "AND"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ARE"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ARG"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ARM"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "AUS"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "AUT"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "AZE"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "BEL"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "BGR"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "BHS"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "BIH"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "BLR"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "BRA"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "CAN"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "CHE"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "CHL"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "CHN"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "COL"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "CRI"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "CUB"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "CYP"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "CZE"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "DEU"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "DNK"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "DOM"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "DZA"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ECU"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "EGY"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ESP"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "EST"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "FIN"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "FRA"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "GBR"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "GEO"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "GRC"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "GTM"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "HND"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "HRV"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "HUN"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "IDN"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "IND"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "IRL"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ISL"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ISR"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ITA"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "JAM"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "JPN"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "KAZ"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "KOR"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "LIE"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "LTU"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "LUX"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "LVA"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "MAR"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "MCO"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "MDA"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "MEX"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "MKD"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "MLT"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "MNE"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "MYS"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "NIC"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "NLD"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "NOR"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "NZL"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "PAN"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "PER"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "PHL"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "POL"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "PRI"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "PRT"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ROU"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "RUS"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "SAU"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "SGP"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "SLV"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "SMR"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "SRB"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "SVK"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "SVN"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "SWE"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "THA"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "TUN"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "TUR"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "TWN"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "UKR"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "URY"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "USA"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "VAT"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "VEN"),
    QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "VNM"), QT_TRANSLATE_NOOP("COUNTRY_CODE_TO_FULL_NAME", "ZAF"),
};

QString FromWide(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

}  // namespace

CStateManager::CStateManager(int mode, std::unique_ptr<IAddressMapAccess> access) : m_mode(mode)
{
    // Queued receivers of sortChanged need the type under the name the signal spells.
    qRegisterMetaType<IAddressSearch::SortType>("IAddressSearch::SortType");
    std::unique_ptr<CAddressSearchEngine> engine =
        access != nullptr ? std::make_unique<CAddressSearchEngine>(kSelectionValue, std::move(access))
                          : std::make_unique<CAddressSearchEngine>(kSelectionValue);
    if (!engine->OpenCountry(-1))
        return;
    m_engine = std::move(engine);
    MakeFields();
    m_created = true;
}

CStateManager::~CStateManager()
{
    // The fields share the engine; they go first, the engine with the last share.
    m_current = nullptr;
    m_numberField.reset();
    m_streetField.reset();
    m_zipCityField.reset();
    m_cityField.reset();
}

void CStateManager::MakeFields()
{
    m_current = nullptr;
    m_cityField.reset();
    m_zipCityField.reset();
    if (m_mode != 0) {
        m_zipCityField = std::make_unique<CCitySearchField>(m_engine, m_mode);
        m_zipCityField->SetPrompt(QCoreApplication::translate(
            "AddressSearch", "<span style=\"color:#999999\">Enter Zip</span>"));
        m_zipCityField->SetLabel(QCoreApplication::translate("AddressSearch", "Zip City Search"));
        m_current = m_zipCityField.get();
    } else {
        m_cityField = std::make_unique<CCitySearchField>(m_engine, 0);
        m_cityField->SetPrompt(QCoreApplication::translate(
            "AddressSearch", "<span style=\"color:#999999\">Enter City</span>"));
        m_cityField->SetLabel(QCoreApplication::translate("AddressSearch", "City Search"));
        m_current = m_cityField.get();
    }
    m_streetField = std::make_unique<CStreetSearchField>(m_engine);
    m_numberField = std::make_unique<CStreetNumberSearchField>(m_engine);
    m_streetField->SetLabel(QCoreApplication::translate("AddressSearch", "Street Search"));
    m_streetField->SetPrompt(QCoreApplication::translate(
        "AddressSearch", "<span style=\"color:#999999\">Enter Street</span>"));
    m_numberField->SetLabel(QCoreApplication::translate("AddressSearch", "Enter Number"));
    m_numberField->SetPrompt(QCoreApplication::translate(
        "AddressSearch", "<span style=\"color:#999999\">Enter Street Number</span>"));
}

bool CStateManager::ConnectKeyPressed(QObject* sender, const char* signal)
{
    return static_cast<bool>(QObject::connect(sender, signal, this, SLOT(OnKeyPresed(QString))));
}

bool CStateManager::ConnectControlKeyPressed(QObject* sender, const char* signal)
{
    return static_cast<bool>(QObject::connect(sender, signal, this, SLOT(OnControlKeyPresed(int))));
}

bool CStateManager::ConnectNLTstateChanged(QObject* receiver, const char* member)
{
    return static_cast<bool>(
        QObject::connect(this, SIGNAL(NLTstateChanged(bool, QVector<QString>)), receiver, member));
}

bool CStateManager::ConnectTextChanged(QObject* receiver, const char* member)
{
    return static_cast<bool>(QObject::connect(this, SIGNAL(textChanged(QString)), receiver, member));
}

bool CStateManager::ConnectLabelChanged(QObject* receiver, const char* member)
{
    return static_cast<bool>(QObject::connect(this, SIGNAL(labelChanged(QString)), receiver, member));
}

bool CStateManager::ConnectBackspace(QObject* sender, const char* signal)
{
    return static_cast<bool>(QObject::connect(sender, signal, this, SLOT(OnBackspace())));
}

bool CStateManager::ConnectSortChanged(QObject* receiver, const char* member)
{
    return static_cast<bool>(
        QObject::connect(this, SIGNAL(sortChanged(IAddressSearch::SortType)), receiver, member));
}

void CStateManager::OnKeyPresed(QString keys)
{
    m_resultsBuilt = false;
    if (m_current == nullptr)
        return;
    for (const QChar c : keys)
        m_current->AddChar(c.unicode());
    UpdateDisplay();
}

void CStateManager::OnControlKeyPresed(int key)
{
    m_resultsBuilt = false;
    if (m_current == nullptr)
        return;
    if (key == kSpaceKey)
        OnKeyPresed(QStringLiteral(" "));
    else if (key == kBackspaceKey)
        OnBackspace();
    else if (key == kEnterKey)
        emit showList();
}

void CStateManager::OnBackspace()
{
    m_resultsBuilt = false;
    if (m_current == nullptr)
        return;
    m_current->RemoveLast();
    UpdateDisplay();
}

bool CStateManager::ToggleSort()
{
    if (m_current != nullptr)
        m_current->ToggleSort();
    return true;
}

bool CStateManager::Refresh()
{
    if (m_current != nullptr) {
        emit labelChanged(m_current->GetLabel());
        UpdateDisplay();
        emit sortChanged(m_current->GetSortType());
    }
    return true;
}

QString CStateManager::DisplayText(const QString& prompt, const QString& typed, const QString& completion,
                                   int position)
{
    if (typed.isEmpty())
        return prompt;
    // One arg() call for all pieces: a "%1" inside a name is text, not a place marker.
    if (position < 0 || position + typed.size() > completion.size()) {
        return QStringLiteral("<span style=\"color:#000000\">%1</span>"
                              "<span style=\"text-decoration:underline; color:#009900\">%2</span>")
            .arg(typed.toHtmlEscaped(), QStringLiteral(" "));
    }
    const qsizetype m = position + typed.size();
    const QString next = m < completion.size() ? completion.mid(m, 1) : QStringLiteral(" ");
    const QString rest = m + 1 < completion.size() ? completion.mid(m + 1) : QString();
    const QString before = completion.left(position);
    return QStringLiteral("<span style=\"color:#009900\">%1</span>"
                          "<span style=\"background-color:#ffff00; color:#000000\">%2</span>"
                          "<span style=\"text-decoration:underline; color:#009900\">%3</span>"
                          "<span style=\"color:#009900\">%4</span>")
        .arg(before.toHtmlEscaped(), typed.toHtmlEscaped(), next.toHtmlEscaped(), rest.toHtmlEscaped());
}

void CStateManager::UpdateDisplay()
{
    if (m_current == nullptr)
        return;
    const std::u16string typed = m_current->GetText();
    std::u16string completion;
    int position = -1;
    if (!typed.empty()) {
        m_current->GetCompletion(completion);
        position = m_engine->FindText(completion.c_str(), typed.c_str(), 0);
    }
    emit textChanged(DisplayText(m_current->GetPrompt(), FromWide(typed), FromWide(completion), position));

    const std::u16string& letters = m_current->GetNextLetters();
    QVector<QString> split;
    split.reserve(static_cast<qsizetype>(letters.size()));
    for (const char16_t letter : letters)
        split.append(QString(QChar(letter)));
    emit NLTstateChanged((m_current->GetType() & 1) != 0, split);
}

QList<AddressSearchResult>& CStateManager::GetResultList()
{
    if (m_current == nullptr)
        return m_results;
    AddressResultPosition begin;
    AddressResultPosition end;
    bool yielded = false;
    if (!m_resultsBuilt) {
        m_results.clear();
        m_current->GetResults(begin, end);
        m_resultsBuilt = true;
        yielded = true;
    }
    AddressResultPosition sortedBegin;
    AddressResultPosition sortedEnd;
    if (m_current->ApplySort(sortedBegin, sortedEnd)) {
        m_results.clear();
        begin = sortedBegin;
        end = sortedEnd;
        yielded = true;
        emit sortChanged(m_current->GetSortType());
    }
    if (!yielded || begin.list == nullptr)
        return m_results;

    IUnitFormatter* formatter = GetUnitFormatter();
    // The range never reaches past its list, whatever the positions say.
    const int last = std::min(end.index, begin.list->GetCount());
    for (int i = std::max(begin.index, 0); i < last; ++i) {
        AddressSearchItem item;
        begin.list->GetItem(i, item);
        AddressSearchResult row;
        row.name = FromWide(item.name);
        row.address = FromWide(item.address);
        if (item.distance > 0 && formatter != nullptr)
            row.distance = formatter->FormatDistanceText(item.distance, false);
        m_results.append(row);
    }
    return m_results;
}

bool CStateManager::SelectItem(int index)
{
    m_resultsBuilt = false;
    return m_current != nullptr && m_current->SelectItem(index);
}

int CStateManager::GetCountryCount()
{
    return m_engine != nullptr ? static_cast<int>(m_engine->GetCountries().size()) : 0;
}

QString CStateManager::GetCountryName(int index)
{
    if (m_engine == nullptr || index < 0 || index >= GetCountryCount())
        return QString();
    const QString name = QString::fromStdString(m_engine->GetCountries()[static_cast<size_t>(index)].CountryName());
    if (name.size() < kCountryCodeLength)
        return QCoreApplication::translate(kCountryContext, name.toUtf8().constData());
    return name;
}

bool CStateManager::SetCountry(int index)
{
    if (m_engine == nullptr)
        return false;
    const bool opened = m_engine->OpenCountry(index);
    if (!opened) {
        qWarning() << "address search: country" << index << "could not be opened; the former one stays";
        // The kept searches still hold the former field's text: the fresh fields start from
        // fresh searches over the kept selection.
        m_engine->RecreateCitySearches();
    }
    MakeFields();
    return opened;
}

int CStateManager::GetCurrentCountry()
{
    return m_engine != nullptr ? m_engine->GetCurrentCountry() : -1;
}

CStateManager* CreateStateManager(int mode)
{
    return CreateStateManager(mode, nullptr);
}

CStateManager* CreateStateManager(int mode, std::unique_ptr<IAddressMapAccess> access)
{
    auto* manager = new CStateManager(mode, std::move(access));
    if (manager->IsCreated())
        return manager;
    delete manager;
    return nullptr;
}

namespace {
bool AddressSearchOpens()
{
    const std::unique_ptr<CStateManager> manager(CreateStateManager(0));
    return manager != nullptr;
}
}  // namespace

void InstallAddressSearchLink() { AddressSearchLink::SetAvailabilityProbe(&AddressSearchOpens); }

void RemoveAddressSearchLink() { AddressSearchLink::SetAvailabilityProbe(nullptr); }

// Compiled here, after the map engine's headers, rather than beside other Qt objects.
#include "moc_AddressSearchStateManager.cpp"
