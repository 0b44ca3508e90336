#include "DemoGeocaches.h"

#include "DemoFiles.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QString>

#include <cmath>
#include <cstring>

namespace cvnDemoRoot {

namespace {

struct DemoLog {
    const char* date;
    const char* type;
    const char* finder;
    const char* text;
};

struct DemoCache {
    const char* code;
    const char* name;
    const char* type;
    const char* container;
    const char* difficulty;
    const char* terrain;
    const char* owner;
    int favoritePoints;
    // Offsets from the position, in degrees.
    double north;
    double east;
    const char* shortDescription;
    const char* hint;
    DemoLog logs[3];
};

constexpr DemoCache kCaches[] = {
    // Made on the device (its code the store's "CV" one): a downloaded cache keeps what the user
    // attaches in the store's extensions, one made here in its own GPX, as its pictures are.
    {"CV1", "Old Mill", "Traditional Cache", "Small", "1.5", "2", "Miller", 12, 0.0012, 0.0008,
     "A film canister near the mill wheel.", "Behind the third stone",
     {{"2026-04-28T09:10:00Z", "Found it", "Hiker", "Quick find, thanks!"},
      {"2026-04-02T16:45:00Z", "Didn't find it", "Walker", "Too many people around."},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D002", "Town Hall Puzzle", "Unknown Cache", "Micro", "4", "1", "Clerk", 31, -0.0009, 0.0021,
     "Solve the clock riddle for the final.", "Magnetic",
     {{"2026-04-30T12:00:00Z", "Found it", "Solver", "Great puzzle."},
      {"2026-04-11T08:30:00Z", "Write Note", "Clerk", "Coordinates checked."},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D003", "River Walk", "Multi-cache", "Regular", "2.5", "3", "Otter", 8, 0.0031, -0.0017,
     "Three stages along the river.", "Under the bench",
     {{"2026-04-21T14:20:00Z", "Found it", "Paddler", "Lovely walk."},
      {"2026-03-30T10:05:00Z", "Found it", "Hiker", "All stages fine."},
      {"2026-03-02T11:15:00Z", "Needs Maintenance", "Walker", "Log book is wet."}}},
    {"GC1D004", "Lookout Tower", "Traditional Cache", "Large", "1", "4", "Climber", 45, 0.0047, 0.0033,
     "An ammo box with a view.", "Root of the big pine",
     {{"2026-04-25T17:40:00Z", "Found it", "Climber2", "Worth the climb."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D005", "Bakery Break", "Traditional Cache", "Micro", "1.5", "1.5", "Baker", 3, -0.0016, -0.0024,
     "Nano near the bakery.", "Sign post",
     {{"2026-04-19T07:55:00Z", "Didn't find it", "Early", "Searched for ten minutes."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D006", "Bridge Letterbox", "Letterbox Hybrid", "Small", "2", "2", "Stamper", 6, 0.0022, -0.0041,
     "Bring your own stamp.", "North pillar",
     {{"2026-04-12T13:25:00Z", "Found it", "Inky", "Stamp is lovely."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D007", "Camp Fire", "Event Cache", "Other", "1", "1", "Scout", 0, 0.0055, -0.0049,
     "Meet and greet at the camp.", "",
     {{"2026-04-05T19:00:00Z", "Attended", "Scout", "Nice evening."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D008", "Car Park Quickie", "Traditional Cache", "Micro", "1", "1", "Driver", 2, -0.0029, -0.0035,
     "Park and grab.", "Lamp post skirt",
     {{"2026-04-29T18:10:00Z", "Found it", "Driver2", "TFTC"},
      {"2026-04-20T18:10:00Z", "Found it", "Cyclist", "Easy one."},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D009", "Hidden Spring", "Earthcache", "Unknown", "3", "3.5", "Geologist", 17, -0.0052, 0.0044,
     "Answer the questions about the spring.", "",
     {{"2026-04-08T10:40:00Z", "Found it", "Rocky", "Learned a lot."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D010", "Forest Maze", "Multi-cache", "Regular", "3.5", "4.5", "Ranger", 22, 0.0068, 0.0012,
     "Follow the reflectors at night.", "Hollow stump",
     {{"2026-03-28T21:30:00Z", "Didn't find it", "Owl", "Lost the trail."},
      {"2026-03-14T22:10:00Z", "Found it", "Bat", "Great night cache."},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D011", "Church Yard", "Virtual Cache", "Virtual", "1.5", "1", "Sexton", 9, -0.0006, -0.0012,
     "Count the bells.", "",
     {{"2026-04-16T11:00:00Z", "Found it", "Bellringer", "Eight bells."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
    {"GC1D012", "Meadow Wherigo", "Wherigo Cache", "Small", "2.5", "2", "Player", 5, 0.0039, 0.0058,
     "Play the cartridge to the end.", "Fence corner",
     {{"2026-04-01T15:15:00Z", "Found it", "Gamer", "Fun cartridge."},
      {nullptr, nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr}}},
};

std::string Element(const char* name, const std::string& text)
{
    return std::string("<groundspeak:") + name + ">" + text + "</groundspeak:" + name + ">";
}

bool HasPictures(const DemoCache& c)
{
    return std::strcmp(c.name, kDemoPicturesCache) == 0;
}

// The file name of a geocache's picture number (from 1).
std::string PictureName(const DemoCache& c, int number)
{
    return std::string(c.code) + "-" + std::to_string(number) + ".jpg";
}

// What a finder photographs, 320 x 240: the mill by its stream, then the stones of the hint
// with the film canister behind the third one.
QImage Photo(int number)
{
    QImage photo(320, 240, QImage::Format_RGB32);
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, QColor(0x5C, 0x8F, 0xC8));
    sky.setColorAt(1, QColor(0xC9, 0xDD, 0xEE));
    p.fillRect(photo.rect(), sky);
    p.setPen(Qt::NoPen);
    if (number == 1) {
        p.setBrush(QColor(0x6E, 0x9A, 0x4A));
        p.drawEllipse(QRectF(-80, 120, 480, 220));
        p.setBrush(QColor(0x4A, 0x86, 0xB8));
        p.drawRect(QRectF(0, 200, 320, 40));
        p.setBrush(QColor(0xA8, 0x7A, 0x52));
        p.drawRect(QRectF(110, 110, 110, 90));
        p.setBrush(QColor(0x7A, 0x3E, 0x2C));
        p.drawPolygon(QPolygonF({QPointF(100, 112), QPointF(165, 62), QPointF(230, 112)}));
        p.setBrush(QColor(0x3A, 0x2A, 0x20));
        p.drawRect(QRectF(150, 160, 26, 40));
        p.setPen(QPen(QColor(0x4A, 0x34, 0x24), 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(236, 178), 34, 34);
        for (int spoke = 0; spoke < 8; ++spoke) {
            const double a = spoke * 3.14159265358979 / 4;
            p.drawLine(QPointF(236, 178), QPointF(236 + 34 * std::cos(a), 178 + 34 * std::sin(a)));
        }
    } else {
        p.setBrush(QColor(0x7E, 0x6A, 0x4E));
        p.drawRect(QRectF(0, 90, 320, 150));
        const QColor stones[] = {QColor(0x9A, 0x9A, 0x94), QColor(0x86, 0x88, 0x84), QColor(0xA8, 0xA6, 0x9E)};
        for (int stone = 0; stone < 5; ++stone) {
            p.setBrush(stones[stone % 3]);
            p.drawEllipse(QRectF(10 + stone * 62, 120 + (stone % 2) * 24, 70, 56));
        }
        // The canister peeps out behind the third stone.
        p.setBrush(QColor(0x20, 0x20, 0x22));
        p.drawRoundedRect(QRectF(170, 112, 16, 30), 4, 4);
        p.setBrush(QColor(0xD0, 0xD0, 0xC8));
        p.drawRect(QRectF(170, 108, 16, 7));
    }
    return photo;
}

}  // namespace

std::string DemoGeocachesGpx(double latitude, double longitude)
{
    std::string text = GpxHead(" xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\""
                               " xmlns:cvn=\"http://www.corvana.com/cvnext/0/2\"");
    int day = 1;
    for (const DemoCache& c : kCaches) {
        text += GpxPointStart("wpt", latitude + c.north, longitude + c.east);
        text += "<time>2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T09:00:00Z</time>";
        text += std::string("<name>") + c.code + "</name><sym>Geocache</sym>";
        text += std::string("<type>Geocache|") + c.type + "</type>";
        // The pictures' list lies with the cache's element inside the point's extensions, as the
        // store's writers keep a geocache with media.
        if (HasPictures(c))
            text += "<extensions>";
        text += "<groundspeak:cache archived=\"False\" available=\"True\">";
        text += Element("name", c.name) + Element("placed_by", c.owner) + Element("owner", c.owner) +
                Element("type", c.type) + Element("container", c.container) +
                Element("difficulty", c.difficulty) + Element("terrain", c.terrain) +
                Element("favorite_points", std::to_string(c.favoritePoints)) +
                Element("short_description", c.shortDescription) +
                Element("long_description", std::string(c.shortDescription) + " Please put it back as found.") +
                Element("encoded_hints", c.hint);
        text += "<groundspeak:logs>";
        for (const DemoLog& log : c.logs) {
            if (log.date == nullptr)
                break;
            text += "<groundspeak:log>" + Element("date", log.date) + Element("type", log.type) +
                    Element("finder", log.finder) + Element("text", log.text) + "</groundspeak:log>";
        }
        text += "</groundspeak:logs></groundspeak:cache>";
        if (HasPictures(c)) {
            text += "<cvn:extensions><cvn:medialist>";
            for (int number = 1; number <= kDemoPicturesCount; ++number)
                text += std::string("<cvn:media type=\"Picture\">") + kDemoPicturesDevicePath + PictureName(c, number) +
                        "</cvn:media>";
            text += "</cvn:medialist></cvn:extensions></extensions>";
        }
        text += "</wpt>\r\n";
        day += 2;
    }
    text += "</gpx>\r\n";
    return text;
}

int DemoGeocachesFoundHere()
{
    int found = 0;
    for (const DemoCache& c : kCaches) {
        if (std::strncmp(c.code, "CV", 2) == 0 && c.logs[0].type != nullptr && std::strcmp(c.logs[0].type, "Found it") == 0)
            ++found;
    }
    return found;
}

bool WriteDemoGeocaches(const std::filesystem::path& root, double latitude, double longitude, std::string& error)
{
    const std::filesystem::path folder = root / kDemoPicturesFolder;
    if (!MakeFolder(folder, error))
        return false;
    for (const DemoCache& c : kCaches) {
        for (int number = 1; HasPictures(c) && number <= kDemoPicturesCount; ++number) {
            const std::filesystem::path path = folder / PictureName(c, number);
            if (!Photo(number).save(QString::fromStdString(path.string()), "JPG", 85)) {
                error = "cannot write " + path.string();
                return false;
            }
        }
    }
    return WriteFileBelow(root, kDemoGeocachesFile, DemoGeocachesGpx(latitude, longitude), error);
}

}  // namespace cvnDemoRoot
