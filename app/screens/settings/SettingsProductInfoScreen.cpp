#include "SettingsProductInfoScreen.h"

#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnTextBox.h"
#include "ToolsListItem.h"

#include <QCoreApplication>
#include <QScrollBar>

namespace {

constexpr int kValuePixelSize = 13;

struct InfoRow {
    const char* caption;
    const char* slot;  // of the owner flow
};

const InfoRow kRows[] = {
    {QT_TRANSLATE_NOOP("SettingsProductInfoScreen", "Versions"), "1OnVersionsClicked()"},
    {QT_TRANSLATE_NOOP("SettingsProductInfoScreen", "EULA"), "1OnEULAClicked()"},
    {QT_TRANSLATE_NOOP("SettingsProductInfoScreen", "Copyright Info"), "1OnCopyrightClicked()"},
};

}  // namespace

SettingsProductInfoScreen::SettingsProductInfoScreen(QObject* ownerFlow, QWidget* parent, const QString& serialNumber)
    : TescaBaseScreen(ownerFlow, parent, true), m_serialNumber(serialNumber)
{
}

SettingsProductInfoScreen::~SettingsProductInfoScreen() = default;

CvnList* SettingsProductInfoScreen::List() const { return findChild<CvnList*>(QStringLiteral("listSettings")); }

void SettingsProductInfoScreen::SetInfoText(int kind, const QString& text)
{
    if (kind != kSerialNumber)
        return;
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("textBoxSNValue")))
        box->setContent(text);
}

void SettingsProductInfoScreen::OnLayoutLoaded()
{
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), "1OnSettingsProductInfoBackClicked()");
    SetInfoText(kSerialNumber, m_serialNumber);
    FillList();
    if (CvnList* list = List()) {
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &SettingsProductInfoScreen::OnScrollValueChanged);
        // The page count also changes when the list is first laid out, without a scroll.
        connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { UpdatePageLabel(); });
        UpdatePageLabel();
    }
}

void SettingsProductInfoScreen::RetranslateLayout()
{
    TescaBaseScreen::RetranslateLayout();
    FillList();
    // The layout's texts have just emptied the page label.
    UpdatePageLabel();
}

void SettingsProductInfoScreen::FillList()
{
    CvnList* list = List();
    if (list == nullptr)
        return;
    list->clear();
    for (const InfoRow& info : kRows) {
        auto* row = new ToolsListItem(list, QCoreApplication::translate("SettingsProductInfoScreen", info.caption),
                                      QString(), QString());
        if (auto* value = row->findChild<CvnTextBox*>(QStringLiteral("txtValue")))
            value->setFontPixelSize(kValuePixelSize);
        // The row's own button opens the page; the list's clicks are not listened to.
        if (CvnListButton* button = row->ListButton(); button != nullptr && Owner() != nullptr)
            connect(button, SIGNAL(clicked()), Owner(), info.slot);
        list->AddWidgetItem(row);
    }
}

void SettingsProductInfoScreen::UpdatePageLabel() { ShowToolsListPage(this, List()); }

void SettingsProductInfoScreen::OnScrollValueChanged(int) { UpdatePageLabel(); }
