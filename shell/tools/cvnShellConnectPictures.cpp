// Draws the pictures of the connected-to-PC screen, the connection pop-up and the low-battery
// pop-up at build time, MIF-encoded at the sizes the screens are laid out for, and the resource
// list that compiles them in under their resource folders.
//   cvnShellConnectPictures <output folder> <qrc file>
#include "cvnArtwork.h"
#include "cvnCMifEncoder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <functional>

namespace {

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage WithAlpha(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB8565_Premultiplied);
}

// The ground of the start-up picture, without its name: the screen writes its lines over it.
QImage Background()
{
    QImage image(240, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    cvnArtwork::DrawGround(painter, image.size());
    painter.end();
    return image.convertToFormat(QImage::Format_RGB16);
}

QImage Bar(int width, int height, QColor top, QColor bottom)
{
    QImage image = Canvas(width, height);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0.0, top);
    shade.setColorAt(1.0, bottom);
    painter.fillRect(image.rect(), shade);
    painter.end();
    return WithAlpha(image);
}

QImage BackButton(int width, bool pressed)
{
    QImage image = Canvas(width, 43);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(230, 230, 230), 1));
    painter.setBrush(pressed ? QColor(230, 150, 20) : QColor(60, 70, 85));
    painter.drawRoundedRect(QRectF(2.5, 4.5, width - 5.0, 34), 6, 6);
    QPainterPath arrow;
    arrow.moveTo(width / 2.0 - 10, 21.5);
    arrow.lineTo(width / 2.0 + 4, 12);
    arrow.lineTo(width / 2.0 + 4, 31);
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 240, 240));
    painter.drawPath(arrow);
    painter.end();
    return WithAlpha(image);
}

// The unit on the left, the PC on the right and a run of dots between them: frame n lights
// n dots, so the four frames show the link filling up.
QImage ConnectFrame(int number)
{
    QImage image = Canvas(240, 90);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(220, 220, 220), 2));
    painter.setBrush(QColor(70, 80, 95));
    painter.drawRoundedRect(QRectF(20, 15, 34, 60), 5, 5);
    painter.setBrush(QColor(140, 190, 230));
    painter.drawRect(QRectF(25, 22, 24, 30));
    painter.setBrush(QColor(70, 80, 95));
    painter.drawRoundedRect(QRectF(170, 18, 52, 38), 3, 3);
    painter.setBrush(QColor(140, 190, 230));
    painter.drawRect(QRectF(175, 23, 42, 28));
    painter.setBrush(QColor(70, 80, 95));
    painter.drawRect(QRectF(186, 58, 20, 6));
    painter.drawRect(QRectF(178, 64, 36, 5));
    painter.setPen(Qt::NoPen);
    for (int dot = 0; dot < 4; ++dot) {
        painter.setBrush(dot < number ? QColor(120, 220, 90) : QColor(90, 100, 115));
        painter.drawEllipse(QPointF(78 + dot * 24, 45), 6, 6);
    }
    painter.end();
    return WithAlpha(image);
}

QImage PcConnectIcon()
{
    QImage image = Canvas(38, 38);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(240, 240, 240), 2));
    painter.setBrush(QColor(40, 110, 190));
    painter.drawRoundedRect(QRectF(5, 7, 28, 19), 2, 2);
    painter.drawLine(QPointF(19, 26), QPointF(19, 31));
    painter.drawLine(QPointF(11, 32), QPointF(27, 32));
    painter.end();
    return WithAlpha(image);
}

QImage ShadowBrush()
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0, 0, 0, 110));
    return WithAlpha(image);
}

QImage ListButton(QColor fill, QColor edge)
{
    QImage image = Canvas(188, 53);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge, 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(2, 3, 184, 47), 7, 7);
    painter.end();
    return WithAlpha(image);
}

QImage CloseButton(bool pressed)
{
    QImage image = Canvas(20, 19);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pressed ? QColor(255, 200, 0) : QColor(230, 230, 230), 2));
    painter.drawLine(QPointF(5, 5), QPointF(15, 14));
    painter.drawLine(QPointF(15, 5), QPointF(5, 14));
    painter.end();
    return WithAlpha(image);
}

// The low-battery pop-up's icon: a battery with one red cell left.
QImage LowBatteryIcon()
{
    QImage image = Canvas(38, 38);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(cvnArtwork::kDay.glyph, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(4, 11, 27, 16), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(cvnArtwork::kDay.glyph);
    painter.drawRect(QRectF(31, 15, 3, 8));
    painter.fillRect(QRectF(7, 14, 5, 10), QColor(225, 50, 40));
    painter.end();
    return WithAlpha(image);
}

enum class Face { Normal, Pressed, Focused, Disabled };

// The pop-up's OK key: a rounded panel of the palette with a tick, its state's colours.
QImage OkButton(Face face)
{
    const cvnArtwork::Palette& palette = cvnArtwork::kDay;
    QImage image = Canvas(55, 41);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0.5, 0.5, 54, 40);
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    shade.setColorAt(0.0, face == Face::Pressed    ? palette.pressedTop
                          : face == Face::Focused  ? palette.focusTop
                          : face == Face::Disabled ? palette.disabledTop
                                                   : palette.panelTop);
    shade.setColorAt(1.0, face == Face::Pressed    ? palette.pressedBottom
                          : face == Face::Focused  ? palette.focusBottom
                          : face == Face::Disabled ? palette.disabledBottom
                                                   : palette.panelBottom);
    painter.setPen(QPen(face == Face::Focused ? palette.focusEdge : palette.edgeLight, 1));
    painter.setBrush(shade);
    painter.drawRoundedRect(area, 6, 6);
    painter.setPen(QPen(face == Face::Disabled ? palette.dim : palette.glyph, 3, Qt::SolidLine, Qt::RoundCap,
        Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({QPointF(19, 21), QPointF(25, 27), QPointF(36, 14)}));
    painter.end();
    return WithAlpha(image);
}

bool Write(const QString& path, const QImage& image)
{
    const uint8_t code = image.format() == QImage::Format_RGB16 ? kMifCodeRgb16 : kMifCodeArgb8565;
    cvnCMifEncoder encoder;
    if (!encoder.Encode(code, size_t(image.width()), size_t(image.height()), image.constBits(),
                        size_t(image.bytesPerLine())))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 payload = qint64(encoder.PayloadSize());
    return file.write(reinterpret_cast<const char*>(encoder.Header()), qint64(kMifHeaderSize)) ==
               qint64(kMifHeaderSize) &&
           file.write(reinterpret_cast<const char*>(encoder.Payload()), payload) == payload;
}

struct Picture {
    const char* prefix;  // the resource folder
    const char* name;
    std::function<QImage()> draw;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> <qrc file>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;

    const char* backgrounds = "/Backgrounds/Images/Backgrounds";
    const char* buttons = "/Buttons/Images/Buttons";
    const char* frames = "/Animations/Images/Animations/connectanim";
    const QColor frameTop(35, 45, 60);
    const QColor frameBottom(20, 26, 36);
    const Picture pictures[] = {
        {backgrounds, "bkgd_Bule.mif", Background},
        {backgrounds, "bkgd_BottomBar.mif", [] { return Bar(240, 50, QColor(50, 60, 75), QColor(20, 25, 35)); }},
        {backgrounds, "details_bkgnd.mif", [] { return Bar(240, 33, QColor(60, 75, 100), QColor(30, 40, 60)); }},
        {backgrounds, "bkgd_ContextualMenu_Top_2.mif", [&] { return Bar(240, 59, frameTop.lighter(130), frameTop); }},
        {backgrounds, "bkgd_ContextualMenu_Middle.mif", [&] { return Bar(240, 27, frameTop, frameTop); }},
        {backgrounds, "bkgd_ContextualMenu_Bottom.mif", [&] { return Bar(240, 18, frameTop, frameBottom); }},
        {buttons, "b_Back.mif", [] { return BackButton(60, false); }},
        {buttons, "b_Back_h.mif", [] { return BackButton(56, true); }},
        {buttons, "b_list.mif", [] { return ListButton(QColor(225, 228, 232), QColor(150, 155, 165)); }},
        {buttons, "b_list_h.mif", [] { return ListButton(QColor(120, 170, 225), QColor(60, 100, 160)); }},
        {buttons, "b_list_f.mif", [] { return ListButton(QColor(250, 200, 110), QColor(230, 150, 20)); }},
        {buttons, "b_ContextualMenu_Close.mif", [] { return CloseButton(false); }},
        {buttons, "b_ContextualMenu_Close_h.mif", [] { return CloseButton(true); }},
        {buttons, "b_KB_OK.mif", [] { return OkButton(Face::Normal); }},
        {buttons, "b_KB_OK_h.mif", [] { return OkButton(Face::Pressed); }},
        {buttons, "b_KB_OK_f.mif", [] { return OkButton(Face::Focused); }},
        {buttons, "b_KB_OK_x.mif", [] { return OkButton(Face::Disabled); }},
        {"/Icons/Images/Icons", "i_OFF.mif", LowBatteryIcon},
        {"/Icons/Images/Icons", "barpcconnect.mif", PcConnectIcon},
        {"/Brushs/Images/Brushs", "shadow_brush.mif", ShadowBrush},
        {frames, "connectanim1.mif", [] { return ConnectFrame(1); }},
        {frames, "connectanim2.mif", [] { return ConnectFrame(2); }},
        {frames, "connectanim3.mif", [] { return ConnectFrame(3); }},
        {frames, "connectanim4.mif", [] { return ConnectFrame(4); }},
    };
    QMap<QString, QStringList> byPrefix;
    for (const Picture& picture : pictures) {
        const QString name = QString::fromLatin1(picture.name);
        if (!Write(folder + QLatin1Char('/') + name, picture.draw()))
            return 1;
        byPrefix[QString::fromLatin1(picture.prefix)] << name;
    }

    QFile qrc(QString::fromLocal8Bit(argv[2]));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    QString list = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n");
    for (auto prefix = byPrefix.cbegin(); prefix != byPrefix.cend(); ++prefix) {
        list += QStringLiteral("<qresource prefix=\"%1\">\n").arg(prefix.key());
        for (const QString& name : prefix.value())
            list += QStringLiteral("  <file alias=\"%1\">%2/%1</file>\n").arg(name, QDir(folder).absolutePath());
        list += QStringLiteral("</qresource>\n");
    }
    list += QStringLiteral("</RCC>\n");
    return qrc.write(list.toUtf8()) > 0 ? 0 : 1;
}
