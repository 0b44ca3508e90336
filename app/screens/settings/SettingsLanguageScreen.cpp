#include "SettingsLanguageScreen.h"

#include "CorvanaControls.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "ScrollButtonsWidget.h"
#include "ToolsListItem.h"
#include "UIResourceManager.h"

#include <QApplication>
#include <QFont>
#include <QListWidgetItem>

namespace {

// Yes and No with the question icon.
constexpr unsigned short kQuestionButtons = 0x2000 | 0x0004 | 0x0008;
// Answers that go on: OK, Yes and the keyboard-style OK.
bool IsConfirmation(int result) { return result == 1 || result == 4 || result == 16; }

}  // namespace

SettingsLanguageScreen::SettingsLanguageScreen(QObject* ownerFlow, QWidget* parent, TLanguageSelectionMode mode)
    : TescaBaseScreen(ownerFlow, parent, mode != kFirstStart), mode(mode)
{
}

SettingsLanguageScreen::~SettingsLanguageScreen() = default;

void SettingsLanguageScreen::OnLayoutLoaded()
{
    auto* list = findChild<CvnList*>(QStringLiteral("listLanguages"));
    if (list != nullptr)
        SetupScrollButtons(this, list);
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SIGNAL(back()));
    ConnectWidget(this, QStringLiteral("btnNext"), SIGNAL(clicked()), this, SIGNAL(next()));
    if (list != nullptr)
        connect(list, &QListWidget::itemClicked, this, &SettingsLanguageScreen::OnItemClicked);
    // The screen's own signals outlive a new set of widgets: connected once.
    if (QObject* flow = Owner()) {
        connect(this, SIGNAL(back()), flow, "1OnLanguageBackClicked()", Qt::UniqueConnection);
        connect(this, SIGNAL(ItemSelected(int)), flow, "1OnLanguageItemSelected(int)", Qt::UniqueConnection);
    }
    ApplyMode();
}

void SettingsLanguageScreen::ApplyMode()
{
    SetWidgetVisible(this, QStringLiteral("btnNext"), false);
    if (mode == kFromSettings) {
        SetWidgetVisible(this, QStringLiteral("btnBack"), true);
        SetWidgetVisible(this, QStringLiteral("iconTitleBar"), false);
    } else if (mode == kFirstStart) {
        SetWidgetVisible(this, QStringLiteral("btnBack"), false);
    }
    FillList();
}

void SettingsLanguageScreen::FillList()
{
    auto* list = findChild<CvnList*>(QStringLiteral("listLanguages"));
    if (list != nullptr)
        list->clear();
    UIResourceManager* resources = UIResourceManager::Instance();
    if (resources == nullptr)
        return;
    // Each row is made while the application font is its language's family, so that its text
    // boxes take that family; the font the application had comes back afterwards.
    const QFont applicationFont = QApplication::font();
    QFont working = applicationFont;
    const QList<LanguageInfo> languages = resources->GetLanguages();
    const QString inUse = resources->CurrentLanguage().fileName;
    QString previousFamily;
    for (qsizetype i = 0; i < languages.size(); ++i) {
        const LanguageInfo& language = languages.at(i);
        if (language.fileName.compare(inUse, Qt::CaseInsensitive) == 0)
            currentIndex = static_cast<int>(i);
        QString iconPath;
        if (!language.icon.isEmpty()) {
            iconPath = resources->LanguageFolder() + language.icon;
            const QString host = HostPathOf(iconPath);
            if (!host.isEmpty())
                iconPath = host;
        }
        const QString family = UIResourceManager::GetFontFamily(language.qtLanguage);
        if (i == 0 || family != previousFamily) {
            working.setFamily(family);
            working.setStyleStrategy(QFont::PreferAntialias);
            QApplication::setFont(working);
            previousFamily = family;
        }
        if (list == nullptr)
            continue;
        auto* row = new ToolsListItem(list, language.name, QString(), iconPath);
        row->setFont(working);
        list->AddWidgetItem(row);
    }
    QApplication::setFont(applicationFont);
    // The list starts on the language in use: its row is the one marked, and the keys move from
    // there (the list itself starts on its first row).
    if (list != nullptr && currentIndex >= 0 && currentIndex < list->count()) {
        list->setCurrentRow(currentIndex);
        if (CorvanaControls::IsKeypadNavigation())
            SetFocusedWidget(list->itemWidget(list->item(currentIndex)));
    }
}

void SettingsLanguageScreen::Leave()
{
    if (mode == kFromSettings)
        emit back();
    else if (mode == kFirstStart)
        emit next();
}

void SettingsLanguageScreen::OnItemClicked(QListWidgetItem* item)
{
    auto* list = findChild<CvnList*>(QStringLiteral("listLanguages"));
    if (list == nullptr || item == nullptr)
        return;
    chosenIndex = list->row(item);
    if (chosenIndex == currentIndex) {
        Leave();
        return;
    }
    QString question = tr("Set Language to %1?");
    if (mode != kFirstStart)
        question += tr("<p>Note: updating indexes will take up to few minutes");
    QString name;
    if (auto* row = list->itemWidget(item)) {
        if (auto* box = row->findChild<CvnTextBox*>(QStringLiteral("txtName")))
            name = box->content();
    }
    QString family;
    if (UIResourceManager* resources = UIResourceManager::Instance()) {
        const QList<LanguageInfo> languages = resources->GetLanguages();
        if (chosenIndex >= 0 && chosenIndex < languages.size())
            family = UIResourceManager::GetFontFamily(languages.at(chosenIndex).qtLanguage);
    }
    const QString shown = QStringLiteral("<font face ='%1'>%2</font>").arg(family, name);
    ExecMessageBoxFlow(question.arg(shown), QString(), kQuestionButtons, this, "1OnChangeConfirmed(int)", QVariant(),
                       0);
}

void SettingsLanguageScreen::OnChangeConfirmed(int result)
{
    if (!IsConfirmation(result) || chosenIndex < 0) {
        chosenIndex = -1;
        return;
    }
    UIResourceManager* resources = UIResourceManager::Instance();
    if (resources != nullptr && resources->SetLanguageByIndex(chosenIndex))
        currentIndex = chosenIndex;
    // Reported also after a failed switch: the owner then stores the language still in use.
    emit ItemSelected(chosenIndex);
    Leave();
}
