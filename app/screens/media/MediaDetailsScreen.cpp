#include "MediaDetailsScreen.h"

#include "CvnIcon.h"
#include "ExecMessageBoxFlow.h"
#include "FileUtils.h"
#include "MediaFileNames.h"
#include "MediaKinds.h"

#include <QMetaObject>

#include <array>
#include <utility>

namespace {

constexpr int kMessageTimeoutMs = 600000;
constexpr unsigned kWarningOk = 4098;

// The text boxes and the detail each shows.
constexpr std::array<std::pair<const char*, int>, kMediaDetailCount> kFields {{
    {"txtDate", kDetailDate},
    {"txtTime", kDetailTime},
    {"txtFile", kDetailTitle},
    {"txtFormat", kDetailExtension},
    {"txtDuration", kDetailDuration},
    {"txtSize", kDetailSize},
    {"txtPrimary", kDetailPrimarySystem},
    {"txtDatum", kDetailPrimaryDatum},
    {"txtLat", kDetailPrimaryFirst},
    {"txtLong", kDetailPrimarySecond},
    {"txtSecondary", kDetailSecondarySystem},
    {"txtDatum_2", kDetailSecondaryDatum},
    {"txtLat_2", kDetailSecondaryFirst},
    {"txtLong_2", kDetailSecondarySecond},
}};

constexpr const char* kSoundAndVideoRows[] = {"fixtxtDuration", "txtDuration", "fixtxtSize", "txtSize"};

}  // namespace

MediaDetailsScreen::MediaDetailsScreen(QObject* ownerFlow, QWidget* parent, const QString& path, QWidget* returnTo)
    : TescaBaseScreen(ownerFlow, parent, true), m_path(path), m_returnTo(returnTo)
{
    setObjectName(QStringLiteral("MediaDetailsScreen"));
    if (!FileExists(path)) {
        ShowMessageBox(parent, tr("This media file is not available!"), tr("Warning"), kWarningOk, kMessageTimeoutMs);
        QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
    }
}

MediaDetailsScreen::~MediaDetailsScreen() = default;

void MediaDetailsScreen::SetGrabImage(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    m_grab = pixmap;
    ApplyGrabImage();
}

void MediaDetailsScreen::ApplyGrabImage()
{
    auto* icon = findChild<CvnIcon*>(QStringLiteral("icoGrabScr"));
    if (icon == nullptr || m_grab.isNull())
        return;
    icon->setImage(m_grab);
    icon->update();
}

void MediaDetailsScreen::OnLayoutLoaded()
{
    if (m_returnTo != nullptr)
        ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(OnBackClicked()));
    else
        ConnectClicked(this, QStringLiteral("btnBack"), Owner(), SLOT(OnMediaDetailsBackClicked()));
    SetWidgetVisible(this, QStringLiteral("btnContextMenu"), false);

    const QStringList details = MediaFileDetails(m_path);
    for (const auto& [name, detail] : kFields)
        SetWidgetText(this, QLatin1String(name), detail < details.size() ? details[detail] : QString());
    const bool timed = GetMediaTypeOfFile(m_path) != kMediaPicture;
    for (const char* name : kSoundAndVideoRows)
        SetWidgetVisible(this, QLatin1String(name), timed);
    ApplyGrabImage();
}

void MediaDetailsScreen::OnBackClicked()
{
    if (m_returnTo != nullptr && Owner() != nullptr) {
        for (TescaBaseScreen* screen : Owner()->findChildren<TescaBaseScreen*>()) {
            if (screen == m_returnTo) {
                screen->show();
                break;
            }
        }
    }
    close();
}
