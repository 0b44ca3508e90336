#include "ImagesScreen.h"

#include "CorvanaControls.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "Screenshots.h"

#include "cvnHost.h"
#include "cvnHostFile.h"

#include <QPainter>

namespace {

constexpr int kWidth = 240;
constexpr int kKeypadHeight = 320;
constexpr int kTouchHeight = 400;
constexpr unsigned kYesNo = 8204;
constexpr int kQuestionTimeoutMs = 600000;

}  // namespace

ImagesScreen::ImagesScreen(QWidget* parent, QObject* ownerFlow) : TescaBaseScreen(ownerFlow, parent, true) {}

ImagesScreen::~ImagesScreen() = default;

bool ImagesScreen::ListImages(QStringList& files)
{
    files.clear();
    FindFilesRecursive(GetScreenshotFolder(), {QStringLiteral("*.png")}, files, 0, false, false);
    return true;
}

void ImagesScreen::ClampIndex()
{
    const int last = static_cast<int>(m_files.size()) - 1;
    const int clamped = m_index > last ? (last < 0 ? 0 : last) : (m_index < 0 ? 0 : m_index);
    if (clamped != m_index) {
        m_index = clamped;
        m_reload = true;
    }
}

void ImagesScreen::UpdateButtons()
{
    QWidget* prev = findChild<QWidget*>(QStringLiteral("btnPrev"));
    QWidget* next = findChild<QWidget*>(QStringLiteral("btnNext"));
    if (prev == nullptr || next == nullptr)
        return;
    ListImages(m_files);
    ClampIndex();
    const bool ring = m_files.size() > 1;
    prev->setVisible(ring);
    next->setVisible(ring);
    if (!m_files.isEmpty())
        return;
    if (QWidget* remove = findChild<QWidget*>(QStringLiteral("btnDelete")))
        remove->hide();
    if (QWidget* backing = findChild<QWidget*>(QStringLiteral("backing")))
        backing->show();
}

void ImagesScreen::OnLayoutLoaded()
{
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), this, SIGNAL(back()));
    ConnectWidget(this, QStringLiteral("btnNext"), SIGNAL(clicked()), this, SLOT(OnImageNextClicked()));
    ConnectWidget(this, QStringLiteral("btnPrev"), SIGNAL(clicked()), this, SLOT(OnImagePrevClicked()));
    ConnectWidget(this, QStringLiteral("btnDelete"), SIGNAL(clicked()), this, SLOT(OnImageDeleteClicked()));
    if (QWidget* backing = findChild<QWidget*>(QStringLiteral("backing")))
        backing->hide();
}

void ImagesScreen::showEvent(QShowEvent* event)
{
    UpdateButtons();
    TescaBaseScreen::showEvent(event);
}

void ImagesScreen::paintEvent(QPaintEvent* event)
{
    TescaBaseScreen::paintEvent(event);
    if (m_files.isEmpty())
        return;
    if (m_reload) {
        m_picture = QPixmap(HostPathOf(m_files[m_index]));
        const int height = CorvanaControls::IsKeypadNavigation() ? kKeypadHeight : kTouchHeight;
        if (m_picture.width() > kWidth || m_picture.height() > height)
            m_picture = m_picture.scaled(kWidth, height, Qt::KeepAspectRatio, Qt::FastTransformation);
        m_reload = false;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void ImagesScreen::OnImageNextClicked()
{
    if (m_files.isEmpty())
        return;
    m_index = m_index + 1 >= m_files.size() ? 0 : m_index + 1;
    m_reload = true;
    update();
}

void ImagesScreen::OnImagePrevClicked()
{
    if (m_files.isEmpty())
        return;
    m_index = m_index <= 0 ? static_cast<int>(m_files.size()) - 1 : m_index - 1;
    m_reload = true;
    update();
}

void ImagesScreen::OnImageDeleteClicked()
{
    if (m_files.isEmpty())
        return;
    auto* parent = qobject_cast<QWidget*>(Owner());
    if (!ShowMessage(parent, tr("Are you sure?"), kYesNo, kQuestionTimeoutMs))
        return;
    // Through the device's file system, which refuses a file another part still holds open.
    if (!cvnHost::DeleteFile(m_files[m_index].toStdU16String())) {
        const uint32_t code = cvnHost::LastError();
        ExecMessageBoxFlow(tr("Sorry, cannot delete file. Error:\"%1\".").arg(code), tr("Failed"), 4096, QString(), 0);
        return;
    }
    UpdateButtons();
    if (!m_files.isEmpty()) {
        if (m_index == m_files.size())
            --m_index;
        m_reload = true;
        update();
    }
}
