#include "DemoSlides.h"

#include "DemoRoot.h"
#include "TownMapSet.h"
#include "cvnArtwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <system_error>

namespace cvnDemoRoot {

namespace {

const cvnArtwork::Palette& P = cvnArtwork::kDay;

constexpr QSize kScreen(240, 320);
// The picture's frame on the slide, and the part of the town it shows (scene pixels).
constexpr QRect kFrame(10, 50, 220, 180);
constexpr QRectF kWindow(10, 60, 220, 180);

enum class Feature { Map, Route, Track };

Feature FeatureOf(const DemoSlide& slide)
{
    if (slide.file.contains(QLatin1String("Route")))
        return Feature::Route;
    if (slide.file.contains(QLatin1String("Track")))
        return Feature::Track;
    return Feature::Map;
}

const town::Scene& Town()
{
    static const town::Scene scene = town::MakeScene(kTownSeed);
    return scene;
}

QPolygonF Shape(const town::Feature& feature)
{
    QPolygonF shape;
    for (const town::Point& p : feature.points)
        shape << QPointF(p.x, p.y);
    return shape;
}

// The town inside the frame: land, the sea, the parks, the roads; dimmed under a feature drawn
// over it.
void DrawTown(QPainter& p, bool dimmed)
{
    const town::Scene& scene = Town();
    p.fillRect(QRectF(kWindow), QColor(236, 232, 220));
    for (const town::Feature& area : scene.stages[town::kAreas]) {
        const QColor fill = area.style == town::kSea            ? QColor(150, 196, 226)
                            : area.style == town::kPatternArea ? QColor(196, 224, 176)
                                                               : QColor(222, 210, 190);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPolygon(Shape(area));
    }
    for (const town::Feature& road : scene.stages[town::kRoads]) {
        const bool wide = road.style == town::kWideRoad;
        if (road.style == town::kCasedRoad || wide) {
            p.setPen(QPen(QColor(150, 140, 128), wide ? 5 : 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(Shape(road));
        }
        const QColor face = wide ? QColor(252, 220, 130) : QColor(255, 255, 255);
        p.setPen(QPen(face, road.style == town::kDashedRoad ? 1.5 : (wide ? 3.5 : 2.5),
                      road.style == town::kDashedRoad ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(Shape(road));
    }
    if (!dimmed) {
        // The town's places.
        p.setPen(QPen(P.ink, 1));
        p.setBrush(P.accent);
        for (const town::Feature& icon : scene.stages[town::kIcons]) {
            if (icon.style == town::kCentredIcon && !icon.points.empty())
                p.drawEllipse(QPointF(icon.points.front().x, icon.points.front().y), 2.5, 2.5);
        }
    } else {
        p.fillRect(QRectF(kWindow), QColor(255, 255, 255, 90));
    }
}

// The position arrow at the point, heading up.
void Arrow(QPainter& p, QPointF at, qreal side)
{
    const QPolygonF arrow({{0, -0.5}, {0.34, 0.34}, {0, 0.16}, {-0.34, 0.34}});
    QTransform t;
    t.translate(at.x(), at.y());
    t.scale(side, side);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(30, 90, 200));
    p.drawPolygon(t.map(arrow));
}

// A turn sign: the stem from below bending right, on a panel.
void TurnSign(QPainter& p, const QRectF& panel)
{
    p.setPen(QPen(P.edgeDark, 1));
    p.setBrush(P.panelTop);
    p.drawRoundedRect(panel, 5, 5);
    const QPointF base(panel.center().x() - panel.width() * 0.12, panel.bottom() - panel.height() * 0.15);
    const QPointF knee(base.x(), panel.center().y());
    const QPointF end(panel.right() - panel.width() * 0.2, knee.y());
    p.setPen(QPen(P.glyph, panel.width() / 7, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({base, knee, end}));
    p.setPen(Qt::NoPen);
    p.setBrush(P.glyph);
    const qreal h = panel.width() / 6;
    p.drawPolygon(QPolygonF({QPointF(end.x() + h, end.y()), QPointF(end.x(), end.y() - h), QPointF(end.x(), end.y() + h)}));
}

void DrawFeature(QPainter& p, Feature feature)
{
    const town::Scene& scene = Town();
    switch (feature) {
    case Feature::Map:
        Arrow(p, kWindow.center(), 18);
        return;
    case Feature::Route: {
        const QPolygonF route = Shape(scene.stages[town::kRoute].front());
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 110, 120), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(route);
        p.setPen(QPen(QColor(40, 190, 190), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(route);
        TurnSign(p, QRectF(kWindow.left() + 6, kWindow.top() + 6, 44, 44));
        return;
    }
    case Feature::Track: {
        const QPolygonF track = Shape(scene.stages[town::kTrack].front());
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(200, 40, 150), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(track);
        if (!track.isEmpty())
            Arrow(p, track.back(), 16);
        return;
    }
    }
}

void DrawTexts(QPainter& p, const DemoSlide& slide)
{
    // Text takes the toolkit's font database, which only a GUI application has.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    const QString family = cvnArtwork::ShippedFontFamily();
    QFont font = family.isEmpty() ? QFont() : QFont(family);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setBold(true);
    font.setPixelSize(24);
    p.setFont(font);
    p.setPen(P.glyph);
    p.drawText(QRect(0, 4, kScreen.width(), 36), Qt::AlignCenter, QString::fromUtf16(cvnArtwork::kProductName));
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(P.accent);
    p.drawText(QRect(10, 238, 220, 28), Qt::AlignLeft | Qt::AlignVCenter, slide.title);
    font.setBold(false);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(P.glyph);
    p.drawText(QRect(10, 268, 220, 48), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, slide.caption);
}

}  // namespace

const std::vector<DemoSlide>& DemoSlides()
{
    static const std::vector<DemoSlide> slides = {
        {QStringLiteral("Demo1_Map.png"), QStringLiteral("Map"),
         QStringLiteral("Every street and place of the town, named as you drive.")},
        {QStringLiteral("Demo2_Routes.png"), QStringLiteral("Routes"),
         QStringLiteral("Go to a place by road, with each turn on the Turn List.")},
        {QStringLiteral("Demo3_Tracks.png"), QStringLiteral("Tracks"),
         QStringLiteral("Record where you went and find your way back.")},
    };
    return slides;
}

QImage DrawDemoSlide(const DemoSlide& slide)
{
    QImage picture(kScreen, QImage::Format_RGB32);
    QPainter p(&picture);
    cvnArtwork::DrawGround(p, kScreen);
    p.fillRect(QRect(kScreen.width() / 6, 42, kScreen.width() * 2 / 3, 2), P.accent);
    p.setRenderHint(QPainter::Antialiasing);
    // The town's window scaled into the frame.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(kFrame), 8, 8);
    p.setClipPath(clip);
    p.translate(kFrame.left(), kFrame.top());
    p.scale(kFrame.width() / kWindow.width(), kFrame.height() / kWindow.height());
    p.translate(-kWindow.left(), -kWindow.top());
    const Feature feature = FeatureOf(slide);
    DrawTown(p, feature != Feature::Map);
    DrawFeature(p, feature);
    p.restore();
    p.setPen(QPen(P.edgeLight, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(kFrame).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    DrawTexts(p, slide);
    return picture;
}

bool WriteDemoSlides(const std::filesystem::path& root, std::string& error)
{
    const std::filesystem::path folder = root / kAppFolder / "Demo";
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot make " + folder.string() + ": " + failure.message();
        return false;
    }
    // The plain colour fields an earlier writer left in their place.
    for (const char* former : {"Demo1.png", "Demo2.png", "Demo3.png"})
        std::filesystem::remove(folder / former, failure);
    for (const DemoSlide& slide : DemoSlides()) {
        const std::filesystem::path path = folder / slide.file.toStdString();
        if (!DrawDemoSlide(slide).save(QString::fromStdString(path.string()), "PNG")) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace cvnDemoRoot
