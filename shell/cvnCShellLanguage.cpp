// The shell's own language and fonts: shell_lang.dat in the language folder keeps the chosen
// translation file's name, message 29 changes it, and the font-description file of the
// language names the application font's family.
#include "cvnCShell.h"

#include "cvnHostFile.h"
#include "cvnHostPaths.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QTranslator>

namespace {

// A language name is a bare file name of at most this many bytes.
constexpr qsizetype kMaxLanguageBytes = 127;
// shell_lang.dat is read no further than this.
constexpr uint32_t kMaxLanguageFileBytes = 4096;
// The family name is the font-description file's first bytes.
constexpr uint32_t kMaxFamilyBytes = 63;

std::u16string Wide(const QString& text)
{
    return text.toStdU16String();
}

QString Below(const QString& base, const char* relative)
{
    QString head = base;
    while (head.endsWith(QLatin1Char('\\')))
        head.chop(1);
    return head + QLatin1String(relative);
}

// At most limit bytes from the start of the file; nullopt when it does not open.
std::optional<QByteArray> ReadBytes(const QString& devicePath, uint32_t limit)
{
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(Wide(devicePath), cvnHost::kAccessRead,
                                                         cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    char buffer[512];
    while (static_cast<uint32_t>(bytes.size()) < limit) {
        const uint32_t want = std::min<uint32_t>(sizeof buffer, limit - static_cast<uint32_t>(bytes.size()));
        const std::optional<uint32_t> n = file->Read(buffer, want);
        if (!n || *n == 0)
            break;
        bytes.append(buffer, *n);
    }
    return bytes;
}

QString HostPath(const QString& devicePath)
{
    const std::optional<cvnHost::ResolvedPath> resolved = cvnHost::ResolveDevicePath(Wide(devicePath));
    if (!resolved || !cvnHost::StaysInsideRoot(resolved->hostPath))
        return {};
    return QFile::decodeName(resolved->hostPath.c_str());
}

const char* FontDescriptionOf(const QString& language)
{
    const QString name = language.toLower();
    if (name == QLatin1String("cvnshell_jp.qm"))
        return "\\APP\\Fonts\\MS_UI_Gothic.ini";
    if (name == QLatin1String("cvnshell_kr.qm"))
        return "\\APP\\Fonts\\malgun.ini";
    if (name == QLatin1String("cvnshell_cn.qm"))
        return "\\APP\\Fonts\\DFHEI5A.ini";
    return "\\APP\\Fonts\\BT_Bold.ini";
}

// A name from another program names a file of the language folder only.
bool IsBareFileName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String("..")) && name.toLatin1().size() <= kMaxLanguageBytes;
}

}  // namespace

QString cvnCShell::GetLanguageFolder()
{
    return Below(GetBasePath(), "\\APP\\cvnShell");
}

QString cvnCShell::GetFontPath()
{
    return Below(GetBasePath(), "\\APP\\BT_Bold.");
}

bool cvnCShell::ApplyFontOf(const QString& language)
{
    const std::optional<QByteArray> family = ReadBytes(Below(GetBasePath(), FontDescriptionOf(language)), kMaxFamilyBytes);
    if (!family)
        return false;
    QFont font(QString::fromLatin1(*family), -1, -1, false);
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);
    return true;
}

void cvnCShell::ApplyStartupFonts()
{
    const QString base = GetBasePath();
    for (const char* file : {"\\APP\\Fonts\\malgun.ttf", "\\APP\\Fonts\\BT_Bold.ttf", "\\APP\\Fonts\\MS_UI_Gothic.ttf"}) {
        const QString host = HostPath(Below(base, file));
        if (!host.isEmpty())
            QFontDatabase::addApplicationFont(host);  // unchecked, never removed
    }
    QString language;
    if (const std::optional<QByteArray> saved =
            ReadBytes(GetLanguageFolder() + QLatin1String("\\shell_lang.dat"), kMaxLanguageFileBytes))
        language = QString::fromLatin1(*saved);
    ApplyFontOf(language);
}

bool cvnCShell::LoadLanguage(QString& name)
{
    const std::optional<QByteArray> saved =
        ReadBytes(GetLanguageFolder() + QLatin1String("\\shell_lang.dat"), kMaxLanguageFileBytes);
    if (!saved)
        return false;
    name = QString::fromLatin1(*saved);
    return true;
}

bool cvnCShell::SaveLanguage()
{
    if (m_language.isEmpty())
        return false;
    cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(Wide(GetLanguageFolder() + QLatin1String("\\shell_lang.dat")), cvnHost::kAccessWrite,
                          cvnHost::Disposition::CreateAlways, cvnHost::Sharing::ReadWrite);
    if (!file)
        return false;
    const QByteArray bytes = m_language.toLatin1();
    const std::optional<uint32_t> written = file->Write(bytes.constData(), static_cast<uint32_t>(bytes.size()));
    return written && *written == static_cast<uint32_t>(bytes.size());
}

bool cvnCShell::SetLanguage(const QString& name)
{
    if (name.isEmpty()) {
        if (!cvnHost::DeleteFile(Wide(GetLanguageFolder() + QLatin1String("\\shell_lang.dat"))))
            return false;
        if (m_translator) {
            QCoreApplication::removeTranslator(m_translator);
            delete m_translator;
            m_translator = nullptr;
        }
        m_language.clear();
        return true;
    }
    if (name == m_language && m_translator)
        return true;
    if (!IsBareFileName(name)) {
        qWarning() << "cvnShell: language name refused:" << name.left(kMaxLanguageBytes);
        return false;
    }
    const QString folder = HostPath(GetLanguageFolder());
    if (folder.isEmpty())
        return false;
    auto* translator = new QTranslator;
    if (!translator->load(name, folder + QLatin1Char('/'))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
    m_translator = translator;
    m_language = name;
    ApplyFontOf(name);
    return SaveLanguage();
}

void cvnCShell::onLanguageChange(QString language)
{
    SetLanguage(language);
}
