#include "cvnNMEAParser.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstring>

#include "DegreesToMicrodegrees.h"
#include "cvnBCLDP.h"

namespace {

constexpr double kKnotsToMs = 0.514444;
constexpr double kKmhToMs = 0.277778;

// A copy of the satellites item, written back under its lock.
bool TakeSatellites(cvnCDataItem<cvnSatelliteInfo_t>& item, cvnSatelliteInfo_t& copy)
{
    if (item.Lock() != 0) {
        return false;
    }
    copy = item.Record();
    for (int i = copy.inViewCount; i < cvnSatelliteInfo_t::kMaxSatellites; ++i) {
        copy.details[i] = item.Record().details[i];
    }
    item.Unlock();
    return true;
}

void PutSatellites(cvnCDataItem<cvnSatelliteInfo_t>& item, const cvnSatelliteInfo_t& copy)
{
    if (item.Lock() != 0) {
        return;
    }
    item.Record() = copy;
    for (int i = copy.inViewCount; i < cvnSatelliteInfo_t::kMaxSatellites; ++i) {
        item.Record().details[i] = copy.details[i];
    }
    item.Unlock();
}

// Receivers report no more than this; larger values are refused rather than carried into
// the 16-bit speed of the match result.
constexpr double kMaxSpeedMs = 1000.0;

bool CourseInRange(double course) { return course >= 0.0 && course <= 360.0; }

}  // namespace

double NmeaToDegrees(double value)
{
    const double d = std::trunc(value * 0.01 + 1e-7);
    return d + (value - 100.0 * d) / 60.0;
}

double DegreesToNmea(double degrees)
{
    const double d = std::trunc(degrees);
    const double m = (degrees - d) * 60.0;
    return 100.0 * d + m;
}

int32_t FixTypeFromQuality(int quality)
{
    if (quality == 0) {
        return cvnPVTData_t::kNoFix;
    }
    return quality == 2 ? 1 : 0;
}

bool cvnNMEAParser::NextField()
{
    m_fieldLength = 0;
    m_field[0] = '\0';
    if (m_cursor >= m_length) {
        return false;
    }
    while (m_cursor < m_length && m_sentence[m_cursor] != ',' && m_sentence[m_cursor] != '*' &&
           m_fieldLength < kMaxChars) {
        m_field[m_fieldLength++] = m_sentence[m_cursor++];
    }
    m_field[m_fieldLength] = '\0';
    if (m_cursor < m_length) {
        ++m_cursor;
    }
    return true;
}

bool cvnNMEAParser::FieldNumber(double& value) const
{
    value = 0.0;
    if (m_fieldLength == 0) {
        return true;
    }
    const char* first = m_field;
    const char* last = m_field + m_fieldLength;
    // from_chars takes no leading plus.
    if (*first == '+') {
        ++first;
    }
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() && result.ptr == last && std::isfinite(value);
}

bool cvnNMEAParser::NextCoordinate(double limit, char negative, double& degrees)
{
    double value = 0.0;
    if (!NextNumber(value) || value < 0.0) {
        return false;
    }
    degrees = NmeaToDegrees(value);
    const double minutes = value - 100.0 * std::trunc(value * 0.01 + 1e-7);
    if (degrees > limit || minutes >= 60.0) {
        return false;
    }
    if (!NextField()) {
        return false;
    }
    if (m_fieldLength == 1 && m_field[0] == negative) {
        degrees = -degrees;
    }
    return true;
}

cvnNMEAParser::Join cvnNMEAParser::EpochStart(double t)
{
    if (m_second >= 0.0 && std::fabs(t - m_second) < kEpochWindow) {
        // The rest of an epoch that already went out is not taken into the next one.
        return m_pending >= 0.0 ? Join::Joined : Join::Late;
    }
    if (m_pending >= 0.0) {
        m_owner.OnEpochComplete();
    }
    // The kinds of the last second are awaited before an epoch ends ahead of the next time.
    if (m_second >= 0.0) {
        m_expected = m_secondKinds;
    }
    m_secondKinds = m_carriedKinds;
    m_carriedKinds = 0;
    m_second = t;
    m_pending = t;
    m_due = false;
    return Join::Opened;
}

void cvnNMEAParser::Finish()
{
    const cvnBCLDP::Epoch& epoch = m_owner.WorkingEpoch();
    m_finishedKinds = static_cast<uint8_t>((epoch.gsa ? kGsaKind : 0) | (epoch.gsv ? kGsvKind : 0));
    m_owner.OnEpochComplete();
    m_pending = -1.0;
    m_due = false;
}

bool cvnNMEAParser::ExpectedSeen() const
{
    const cvnBCLDP::Epoch& epoch = m_owner.WorkingEpoch();
    return ((m_expected & kGsaKind) == 0 || epoch.gsa) && ((m_expected & kGsvKind) == 0 || epoch.gsv);
}

void cvnNMEAParser::EpochEnd(bool finishes, double t)
{
    if (finishes && ExpectedSeen()) {
        Finish();
    } else {
        m_due = m_due || finishes;
        m_pending = t;
    }
}

void cvnNMEAParser::FinishIfDue()
{
    // The epoch waited past the sentences that end it for these kinds only: once they came it
    // goes out, without waiting for a next time that may never come (the end of a log).
    if (m_due && m_pending >= 0.0 && ExpectedSeen()) {
        Finish();
    }
}

bool cvnNMEAParser::Untimed(uint8_t kind)
{
    if (m_pending >= 0.0 || m_second < 0.0) {
        m_secondKinds |= kind;
        return true;
    }
    // Between an epoch that went out early and the next time: a kind that epoch already had
    // starts the next second (a receiver that left out a timed sentence); one it lacked is
    // the late rest of its own second and is not carried into the next.
    if ((m_finishedKinds & kind) != 0) {
        m_carriedKinds |= kind;
        return true;
    }
    m_secondKinds |= kind;
    return false;
}

bool cvnNMEAParser::LastFieldIsSystemId() const
{
    size_t end = m_cursor;
    while (end < m_length && m_sentence[end] != '*') {
        ++end;
    }
    return end >= 2 && m_sentence[end - 2] == ',' && std::isxdigit(static_cast<unsigned char>(m_sentence[end - 1]));
}

size_t cvnNMEAParser::FieldsLeft() const
{
    size_t fields = 1;
    for (size_t i = m_cursor; i < m_length && m_sentence[i] != '*'; ++i) {
        fields += m_sentence[i] == ',' ? 1 : 0;
    }
    return fields;
}

bool cvnNMEAParser::Parse(const char* sentence, size_t length)
{
    if (!m_owner.ReceiverInput()) {
        return true;
    }
    if (sentence == nullptr) {
        return false;
    }
    m_length = length < kMaxChars ? length : kMaxChars;
    std::memcpy(m_sentence, sentence, m_length);
    m_sentence[m_length] = '\0';
    m_cursor = 0;
    if (!NextField()) {
        return false;
    }
    if (std::strcmp(m_field, "$GPGGA") == 0) {
        return ParseGGA();
    }
    if (std::strcmp(m_field, "$GPRMC") == 0) {
        return ParseRMC();
    }
    if (std::strcmp(m_field, "$GPGSA") == 0) {
        return ParseGSA();
    }
    if (std::strcmp(m_field, "$GPGSV") == 0) {
        return ParseGSV();
    }
    if (std::strcmp(m_field, "$GPVTG") == 0) {
        return ParseVTG();
    }
    if (std::strcmp(m_field, "$GPGLL") == 0) {
        return ParseTimeOnly(4);
    }
    if (std::strcmp(m_field, "$GPZDA") == 0) {
        return ParseTimeOnly(0);
    }
    return true;
}

bool cvnNMEAParser::ParseTimeOnly(int fieldsBefore)
{
    for (int i = 0; i < fieldsBefore; ++i) {
        if (!NextField()) {
            return true;
        }
    }
    double t = 0.0;
    if (!NextNumber(t)) {
        return false;
    }
    // Only its time counts: a new one ends the epoch of the old.
    if (m_fieldLength != 0) {
        EpochStart(t);
    }
    return true;
}

bool cvnNMEAParser::ParseGGA()
{
    double t = 0.0;
    if (!NextNumber(t)) {
        return false;
    }
    const Join join = EpochStart(t);
    if (join == Join::Late) {
        return true;
    }
    cvnBCLDP::Epoch& epoch = m_owner.WorkingEpoch();
    cvnPositionData_t p = epoch.position;
    cvnPVTData_t v = epoch.pvt;
    cvnDetailedPVTData_t d = epoch.detailed;
    m_lastGsv = 0;

    double latitude = 0.0;
    double longitude = 0.0;
    double quality = 0.0;
    double satellites = 0.0;
    double hdop = 0.0;
    double altitude = 0.0;
    if (!NextCoordinate(90.0, 'S', latitude) || !NextCoordinate(180.0, 'W', longitude) || !NextNumber(quality) ||
        !NextNumber(satellites) || !NextNumber(hdop)) {
        return false;
    }
    const int q = static_cast<int>(quality < 0.0 || quality > 1000.0 ? 0.0 : quality);
    const int s = q != 0 ? 1 : (p.status != 0 ? 2 : 0);
    const int32_t f = FixTypeFromQuality(q);
    v.fixType = f;
    d.fixType = f;
    d.satellitesUsed = static_cast<uint8_t>(satellites >= 0.0 && satellites <= 255.0 ? satellites : 0.0);
    d.hdop = static_cast<float>(hdop);
    d.horizontalError = static_cast<float>(5.0 * hdop);
    if (!NextNumber(altitude)) {
        return false;
    }
    // An empty altitude is no 0 m: the last one stays, marked as not of this fix.
    const bool noAltitude = m_fieldLength == 0;
    if (s == 1) {
        p.altitude = noAltitude ? m_owner.PublishedAltitude() : altitude;
    }
    d.fixQuality = cvnBCLDP::QualityFromHdop(hdop, f, s);
    p.latitude = latitude;
    p.longitude = longitude;
    if (s == 0 && latitude == 0.0 && longitude == 0.0) {
        const cvnBCLDP::LastKnown& last = m_owner.LastKnownPosition();
        p.longitude = last.longitude;
        p.latitude = last.latitude;
        p.altitude = last.altitude;
    }
    p.status = s;
    if (m_owner.AcceptNofixPosition() || s == 1) {
        epoch.position = p;
        epoch.pvt = v;
        epoch.detailed = d;
        epoch.altitudeStale = s == 1 && noAltitude;
    } else if (s == 2) {
        // A lost fix goes out as lost, not as the last fix rejected.
        epoch.position.status = s;
        epoch.pvt.fixType = f;
        epoch.detailed.fixType = f;
    }
    epoch.gga = true;
    epoch.ggaTime = t;
    EpochEnd(join == Join::Joined && (epoch.rmc || epoch.vtg), t);
    return true;
}

bool cvnNMEAParser::ParseRMC()
{
    double t = 0.0;
    if (!NextNumber(t)) {
        return false;
    }
    const Join join = EpochStart(t);
    if (join == Join::Late) {
        return true;
    }
    cvnBCLDP::Epoch& epoch = m_owner.WorkingEpoch();
    cvnPVTData_t v = epoch.pvt;
    m_lastGsv = 0;
    if (!NextField()) {
        return false;
    }
    const bool valid = m_fieldLength == 1 && m_field[0] == 'A';
    double latitude = 0.0;
    double longitude = 0.0;
    double knots = 0.0;
    double course = 0.0;
    double date = 0.0;
    if (!NextCoordinate(90.0, 'S', latitude) || !NextCoordinate(180.0, 'W', longitude) || !NextNumber(knots)) {
        return false;
    }
    const bool noSpeed = m_fieldLength == 0;
    if (!NextNumber(course)) {
        return false;
    }
    const bool noCourse = m_fieldLength == 0;
    if (!NextNumber(date) || knots < 0.0 || knots * kKnotsToMs > kMaxSpeedMs || !CourseInRange(course)) {
        return false;
    }
    // The records cannot say "unknown": an empty speed or course keeps the last published one.
    float lastCourse = 0.0f;
    float lastSpeed = 0.0f;
    if (noSpeed || noCourse) {
        m_owner.PublishedMotion(lastCourse, lastSpeed);
    }
    v.speed = noSpeed ? lastSpeed : static_cast<float>(knots * kKnotsToMs);
    v.course = noCourse ? lastCourse : static_cast<float>(course);
    if (m_owner.AcceptNofixPosition() || valid) {
        epoch.pvt = v;
        epoch.position.latitude = latitude;
        epoch.position.longitude = longitude;
        m_rawLatitude = DegreesToMicrodegrees(latitude);
        m_rawLongitude = DegreesToMicrodegrees(longitude);
        m_rawCourse = static_cast<int32_t>(v.course + 0.5f);
        epoch.rawFix = true;
        epoch.rawLatitude = m_rawLatitude;
        epoch.rawLongitude = m_rawLongitude;
        epoch.rawCourse = m_rawCourse;
    }
    epoch.rmc = true;
    epoch.rmcValid = valid;
    m_owner.SetGpsTime(t, date >= 0.0 && date < 1.0e6 ? static_cast<int32_t>(date) : 0);
    EpochEnd(join == Join::Joined && epoch.gga, t);
    ++m_rmcCount;
    return true;
}

bool cvnNMEAParser::ParseGSA()
{
    if (!Untimed(kGsaKind)) {
        return true;
    }
    cvnBCLDP::Epoch& epoch = m_owner.WorkingEpoch();
    cvnDetailedPVTData_t d = epoch.detailed;
    m_lastGsv = 0;
    double mode = 0.0;
    if (!NextField() || !NextNumber(mode)) {
        return false;
    }
    const int fixMode = mode == 2.0 || mode == 3.0 ? static_cast<int>(mode) : 0;
    std::memcpy(d.fixDimension, fixMode == 2 ? "2D" : fixMode == 3 ? "3D" : "NA", 3);

    // Exactly 12 satellite fields, then PDOP, HDOP, VDOP and perhaps the system ID of newer
    // receivers: with one field less every value after it would be read one place early.
    // Twelve fields alone are the satellites without their DOPs.
    const size_t left = FieldsLeft();
    if (left != 12 && left != 15 && !(left == 16 && LastFieldIsSystemId())) {
        return false;
    }
    cvnSatelliteInfo_t satellites;
    if (!TakeSatellites(m_owner.SatellitesItem(), satellites)) {
        return false;
    }
    uint8_t used = 0;
    for (int i = 0; i < 12; ++i) {
        double prn = 0.0;
        if (!NextNumber(prn)) {
            return false;
        }
        satellites.usedList[i] = static_cast<uint8_t>(prn > 0.0 && prn < 256.0 ? prn : 0.0);
        used += satellites.usedList[i] != 0 ? 1 : 0;
    }
    satellites.usedList[12] = 0;
    satellites.usedList[13] = 0;
    satellites.usedCount = fixMode != 0 ? used : 0;
    PutSatellites(m_owner.SatellitesItem(), satellites);

    double pdop = 0.0;
    double hdop = 0.0;
    double vdop = 0.0;
    if (!NextNumber(pdop) || !NextNumber(hdop) || !NextNumber(vdop)) {
        return false;
    }
    d.pdop = static_cast<float>(pdop);
    d.hdop = static_cast<float>(hdop);
    d.horizontalError = static_cast<float>(5.0 * hdop);
    d.vdop = static_cast<float>(vdop);
    d.reserved0 = d.reserved1 = d.reserved2 = 0.0f;
    d.satellitesUsed = satellites.usedCount;
    epoch.detailed = d;
    epoch.gsa = true;
    FinishIfDue();
    return true;
}

bool cvnNMEAParser::ParseGSV()
{
    if (!Untimed(kGsvKind)) {
        return true;
    }
    double total = 0.0;
    double number = 0.0;
    double inView = 0.0;
    if (!NextNumber(total) || !NextNumber(number) || !NextNumber(inView)) {
        return false;
    }
    if (total < 1.0 || total > 20.0 || number < 1.0 || number > total || total != std::trunc(total) ||
        number != std::trunc(number)) {
        return false;
    }
    const int message = static_cast<int>(number);
    const int last = static_cast<int>(total);
    cvnCDataItem<cvnSatelliteInfo_t>& item = m_owner.SatellitesItem();
    cvnSatelliteInfo_t satellites;
    if (!TakeSatellites(item, satellites)) {
        return false;
    }
    if (message == 1) {
        satellites.inViewCount = 0;
        std::memset(satellites.inViewList, 0, sizeof satellites.inViewList);
        for (cvnSatelliteEntry_t& entry : satellites.details) {
            entry = cvnSatelliteEntry_t{};
        }
        m_gsvCount = 0;
        PutSatellites(item, satellites);
    }
    if (message != m_lastGsv + 1) {
        m_lastGsv = 0;
        return true;
    }
    for (int block = 0; block < 4 && m_gsvCount < cvnSatelliteInfo_t::kMaxSatellites; ++block) {
        double prn = 0.0;
        double elevation = 0.0;
        double azimuth = 0.0;
        double snr = 0.0;
        if (!NextNumber(prn) || !NextNumber(elevation) || !NextNumber(azimuth) || !NextNumber(snr)) {
            break;
        }
        if (snr < 1.0 || snr > 59.0) {
            continue;
        }
        cvnSatelliteEntry_t& entry = satellites.details[m_gsvCount];
        entry.number = static_cast<uint8_t>(prn >= 0.0 && prn < 256.0 ? prn : 0.0);
        entry.azimuth = static_cast<uint16_t>(azimuth >= 0.0 && azimuth < 65536.0 ? azimuth : 0.0);
        entry.elevation = static_cast<uint8_t>(elevation >= 0.0 && elevation < 256.0 ? elevation : 0.0);
        entry.signal = static_cast<uint16_t>(snr);
        entry.used = 0;
        for (int i = 0; i < cvnSatelliteInfo_t::kMaxSatellites && satellites.usedList[i] != 0; ++i) {
            if (satellites.usedList[i] == entry.number) {
                entry.used = 1;
                break;
            }
        }
        satellites.inViewList[m_gsvCount] = entry.number;
        ++m_gsvCount;
        satellites.inViewCount = static_cast<uint8_t>(m_gsvCount);
    }
    PutSatellites(item, satellites);
    if (message == last) {
        for (int i = m_gsvCount; i < cvnSatelliteInfo_t::kMaxSatellites; ++i) {
            satellites.details[i] = cvnSatelliteEntry_t{};
            satellites.inViewList[i] = 0;
        }
        const uint8_t published = m_owner.PublishedSatellitesUsed();
        satellites.usedCount = static_cast<uint8_t>(m_gsvCount < published ? m_gsvCount : published);
        PutSatellites(item, satellites);
        m_owner.WorkingEpoch().gsv = true;
        if ((m_owner.WantedMask() & 0x10u) != 0) {
            m_owner.PublishOnce(cvnBCLDP::kSatellites);
        }
    }
    m_lastGsv = message;
    if (message == last) {
        FinishIfDue();
    }
    return true;
}

bool cvnNMEAParser::ParseVTG()
{
    if (m_pending < 0.0) {
        return true;
    }
    // A VTG after the sentences that end its epoch is not taken, though the epoch waited for
    // its GSA or GSV: the RMC's motion stands. It still ends the epoch once they came.
    if (m_due) {
        if (ExpectedSeen()) {
            Finish();
        }
        return true;
    }
    static constexpr char kUnits[4] = {'T', 'M', 'N', 'K'};
    double values[4] = {};
    bool empty[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!NextNumber(values[i])) {
            return false;
        }
        empty[i] = m_fieldLength == 0;
        if (!NextField() || m_fieldLength != 1 || m_field[0] != kUnits[i]) {
            return false;
        }
    }
    const double speed = values[3] * kKmhToMs;
    if (!CourseInRange(values[0]) || speed < 0.0 || speed > kMaxSpeedMs) {
        return false;
    }
    cvnBCLDP::Epoch& epoch = m_owner.WorkingEpoch();
    // An empty field keeps what the epoch has, or the last published value before its RMC.
    float lastCourse = epoch.pvt.course;
    float lastSpeed = epoch.pvt.speed;
    if ((empty[0] || empty[3]) && !epoch.rmc) {
        m_owner.PublishedMotion(lastCourse, lastSpeed);
    }
    epoch.pvt.course = empty[0] ? lastCourse : static_cast<float>(values[0]);
    epoch.pvt.speed = empty[3] ? lastSpeed : static_cast<float>(speed);
    epoch.vtg = true;
    if (epoch.gga || (epoch.rmc && epoch.gsa)) {
        m_due = true;
        FinishIfDue();
    }
    return true;
}
