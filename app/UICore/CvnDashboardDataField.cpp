#include "CvnDashboardDataField.h"

#include "CorvanaControls.h"
#include "CvnDataFieldUtility.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "DisplayRules.h"
#include "NavFieldsLinks.h"

#include <QPalette>

namespace {

// Coordinates in Chinese: the pixel size by the box's width.
constexpr int kChineseCoordinatesWide = 11;
constexpr int kChineseCoordinatesNarrow = 9;
constexpr int kWideBox = 200;

}  // namespace

CvnDashboardDataField::CvnDashboardDataField(QWidget* parent, const QString& normalImage, const QString& pressedImage,
                                             int titleFontSize, int dataFontSize, int type, INavFieldsProvider* provider)
    : AppScreen(parent),
      m_normalImage(normalImage),
      m_pressedImage(pressedImage),
      m_type(type),
      m_provider(provider),
      m_dataFontSize(dataFontSize),
      m_titleFontSize(titleFontSize)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_provider == nullptr)
        return;
    LoadLayout();
    m_provider->ConnectField(m_type, this, kValueSlot);
}

CvnDashboardDataField::~CvnDashboardDataField()
{
    // The provider counts its subscribers; a field that goes must not keep its type fed.
    if (m_provider != nullptr)
        m_provider->DisconnectField(m_type, this, kValueSlot);
}

void CvnDashboardDataField::OnLayoutLoaded()
{
    if (m_type > CvnDataFieldUtility::kLastType)
        m_type = kFallbackType;
    m_dataBox = findChild<CvnTextBox*>(QStringLiteral("data"));
    if (m_dataBox != nullptr) {
        const QPalette palette = m_dataBox->palette();
        m_activeTextColour = palette.color(QPalette::Active, QPalette::ButtonText);
        m_inactiveTextColour = palette.color(QPalette::Inactive, QPalette::ButtonText);
    }
    SetFontSizes(m_titleFontSize, m_dataFontSize);
    SetBackground(m_normalImage, m_pressedImage);
    UpdateTitle();
    if (auto* background = findChild<CvnPushButton*>(QStringLiteral("background")))
        connect(background, &QAbstractButton::clicked, this, &CvnDashboardDataField::onClick);
}

void CvnDashboardDataField::SetFontSizes(int titleSize, int dataSize)
{
    m_titleFontSize = titleSize;
    if (auto* title = findChild<CvnTextBox*>(QStringLiteral("title"))) {
        title->setFontPixelSize(titleSize);
        title->resize(title->width(), titleSize + 2);
    }
    if (m_dataBox != nullptr)
        m_dataBox->setFontPixelSize(dataSize);
    m_dataFontSize = dataSize;
}

void CvnDashboardDataField::SetBackground(const QString& normal, const QString& pressed)
{
    if (auto* background = findChild<CvnPushButton*>(QStringLiteral("background"))) {
        const QPixmap pressedPicture(pressed);
        background->setNormal(QPixmap(normal));
        background->setPressed(pressedPicture);
        if (CorvanaControls::IsKeypadNavigation())
            background->setFocused(pressedPicture);
        background->resizeToImage();
        resize(background->size());
    }
    const int margin = width() / 20;
    int top = height() / 20;
    if (auto* title = findChild<CvnTextBox*>(QStringLiteral("title"))) {
        title->setGeometry(margin, top, width() - 2 * margin, title->height());
        top = title->y() + title->height();
    }
    if (m_dataBox != nullptr) {
        m_dataBox->setGeometry(margin, top, width() - 2 * margin, height() - top - 4);
        if (!m_dataText.isEmpty()) {
            if (m_dataBox->wordWrap()) {
                m_dataBox->setWordWrap(false);
                m_dataBox->setEllipsis(true);
            }
            onDataSignalArrived(m_dataText, m_valid);
        }
    }
    m_normalImage = normal;
    m_pressedImage = pressed;
}

void CvnDashboardDataField::UpdateTitle()
{
    if (auto* title = findChild<CvnTextBox*>(QStringLiteral("title")))
        title->setContent(CvnDataFieldUtility::GetName(m_type));
}

void CvnDashboardDataField::SetType(int type)
{
    if (m_provider != nullptr)
        m_provider->DisconnectField(m_type, this, kValueSlot);
    if (m_dataBox != nullptr) {
        m_dataBox->setContent(QString());
        m_dataBox->setFontPixelSize(m_dataFontSize);
        if (m_dataBox->wordWrap()) {
            m_dataBox->setWordWrap(false);
            m_dataBox->setEllipsis(true);
        }
    }
    m_dataText.clear();
    m_type = type;
    UpdateTitle();
    if (m_provider != nullptr)
        m_provider->ConnectField(m_type, this, kValueSlot);
}

void CvnDashboardDataField::onDataSignalArrived(QString text, bool valid)
{
    m_dataText = text;
    if (m_dataBox == nullptr)
        return;
    if (valid != m_valid) {
        m_valid = valid;
        QPalette palette = m_dataBox->palette();
        palette.setColor(QPalette::Active, QPalette::ButtonText, valid ? m_activeTextColour : QColor(Qt::darkGray));
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, valid ? m_inactiveTextColour : QColor(Qt::darkGray));
        m_dataBox->setPalette(palette);
    }

    DataFieldTextStyle style;
    const QFont font = m_dataBox->font();
    style.font = &font;
    style.text = text;
    ComputeDataFieldTextStyle(m_dataBox->size(), m_type, style);
    const bool coordinates = m_type == CvnDataFieldUtility::PriCoordinates || m_type == CvnDataFieldUtility::SecCoordinates;
    if (coordinates && IsChineseInterface())
        style.pixelSize = m_dataBox->width() > kWideBox ? kChineseCoordinatesWide : kChineseCoordinatesNarrow;

    m_dataBox->setFontPixelSize(style.pixelSize);
    if (m_dataBox->wordWrap() != style.wordWrap)
        m_dataBox->setWordWrap(style.wordWrap);
    if (m_dataBox->ellipsis() != style.ellipsis)
        m_dataBox->setEllipsis(style.ellipsis);
    if (style.singleLine)
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_dataBox->setContent(text);
}

void CvnDashboardDataField::onClick()
{
    m_selected = true;
    emit clicked();
}
