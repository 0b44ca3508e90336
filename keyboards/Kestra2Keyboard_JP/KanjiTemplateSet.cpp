#include "KanjiTemplateSet.h"

#include <QFontMetrics>

#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "cvnKeyButton.h"

KanjiTemplateSet::KanjiTemplateSet(QObject* owner) : m_owner(owner) {}

KanjiTemplateSet::~KanjiTemplateSet() = default;

void KanjiTemplateSet::selectBar()
{
    m_current = &m_bar;
    m_count = 4;
}

void KanjiTemplateSet::selectMatrix()
{
    m_current = &m_matrix;
    m_count = 5;
}

bool KanjiTemplateSet::complete()
{
    // Rechecked each time: a template may have gone with its tree.
    if (m_current->buttons.isEmpty() || !m_current->caption || !m_current->metrics)
        return false;
    for (const QPointer<CvnPushButton>& button : m_current->buttons) {
        if (!button)
            return false;
    }
    return true;
}

bool KanjiTemplateSet::loadTemplates(QWidget* root)
{
    m_current->buttons.clear();
    if (!root)
        return false;
    for (int i = 1; i <= m_count; ++i) {
        auto* button = root->findChild<CvnPushButton*>(QStringLiteral("kanjiButtonTemplatex%1").arg(i));
        if (!button)
            return false;
        button->resizeToImage();
        m_current->buttons.append(button);
        if (auto* caption = button->findChild<CvnTextBox*>())
            caption->resize(button->size());
        button->hide();
    }
    auto* caption = root->findChild<CvnTextBox*>(QStringLiteral("kanjiButtonCaptionTemplate"));
    if (!caption)
        return false;
    m_current->caption = caption;
    m_current->metrics = std::make_unique<QFontMetrics>(caption->font());
    return true;
}

int KanjiTemplateSet::fitTemplate(const QString& text)
{
    if (!complete())
        return 0;
    const int width = m_current->metrics->boundingRect(text).width();
    for (int i = 0; i < m_current->buttons.size(); ++i) {
        if (m_current->buttons[i]->width() >= width)
            return i;
    }
    return int(m_current->buttons.size()) - 1;
}

CvnPushButton* KanjiTemplateSet::templateAt(int index)
{
    if (!complete() || index < 0 || index >= m_current->buttons.size())
        return nullptr;
    return m_current->buttons[index];
}

cvnKeyButton* KanjiTemplateSet::makeCandidateButton(const QString& text, int index, QWidget* parent)
{
    CvnPushButton* model = templateAt(index);
    if (!model)
        return nullptr;
    auto* button = new cvnKeyButton(parent);
    button->setNormalBmp(model->normal());
    button->setPressedBmp(model->pressed());
    button->setFocusedBmp(model->pressed());
    // Without its picture a template keeps its designed size: the key takes that instead.
    button->resize(model->normal().isNull() ? model->size() : model->normal().size());
    button->setMinimumSize(button->size());
    // The host field keeps the focus, and with it the selected pending text.
    button->setFocusPolicy(Qt::NoFocus);
    QFont font = button->font();
    if (m_current->caption->fontPixelSize() > 0)
        font.setPixelSize(m_current->caption->fontPixelSize());
    font.setWeight(QFont::Normal);
    button->setFont(font);
    button->setText(text);
    if (!QObject::connect(button, SIGNAL(clicked()), m_owner, SLOT(onKanji()))) {
        delete button;
        return nullptr;
    }
    return button;
}

QString KanjiTemplateSet::elideCaption(const QString& text, int width)
{
    if (!complete())
        return {};
    return m_current->metrics->elidedText(text, Qt::ElideRight, width);
}

QFont KanjiTemplateSet::captionFont()
{
    return complete() ? m_current->caption->font() : QFont();
}

int KanjiTemplateSet::unitHeight()
{
    return complete() ? m_current->buttons[0]->height() : 0;
}

int KanjiTemplateSet::unitWidth()
{
    return complete() ? m_current->buttons[0]->width() : 0;
}
