// The receiver's NMEA 0183 sentences into the working records of the current epoch: GGA,
// RMC, GSA, GSV and VTG are read, every other sentence is accepted and ignored. The parser
// decides when an epoch's sentences are complete and hands the epoch to the component. Runs
// on the worker thread under the LDP lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cvnLDPParts.h"

class cvnBCLDP;

// ddmm.mmmm to degrees and back.
double NmeaToDegrees(double value);
double DegreesToNmea(double degrees);
// Fix type from the GGA quality: 5 for 0 (no fix), 1 for 2 (differential), else 0.
int32_t FixTypeFromQuality(int quality);

class cvnNMEAParser : public cvnILDPSentenceParser {
public:
    static constexpr size_t kMaxChars = 94;
    static constexpr double kEpochWindow = 0.12;  // seconds between sentences of one epoch

    explicit cvnNMEAParser(cvnBCLDP& owner) : m_owner(owner) {}

    void ParseSentence(const char* sentence, size_t length) override { Parse(sentence, length); }
    // False when a known sentence missed a field or carried a wrong unit letter or an
    // impossible coordinate; nothing of it is stored then.
    bool Parse(const char* sentence, size_t length);

    double PendingTime() const { return m_pending; }
    uint32_t RmcCount() const { return m_rmcCount; }
    // The receiver's position and course of the last stored RMC, for the propagation.
    int32_t RawLatitudeMicro() const { return m_rawLatitude; }
    int32_t RawLongitudeMicro() const { return m_rawLongitude; }
    int32_t RawCourse() const { return m_rawCourse; }

private:
    bool NextField();
    // The current field as a number; an empty field reads 0. False for text that is no number.
    bool FieldNumber(double& value) const;
    bool NextNumber(double& value) { return NextField() && FieldNumber(value); }
    // ddmm.mmmm and its hemisphere letter into signed degrees; false past 90 / 180 degrees or
    // at 60 minutes and more.
    bool NextCoordinate(double limit, char negative, double& degrees);
    // Where a timed sentence (GGA, RMC, GLL, ZDA) goes: it opened a new epoch (ending the
    // one of an older time), joined the open epoch of its second, or came after that epoch
    // already went out.
    enum class Join { Opened, Joined, Late };
    static constexpr uint8_t kGsaKind = 1;
    static constexpr uint8_t kGsvKind = 2;
    Join EpochStart(double t);
    // Ends the epoch when asked and the untimed kinds of the last second have come.
    void EpochEnd(bool finishes, double t);
    bool ExpectedSeen() const;
    // Hands on a due epoch once the awaited kinds have come.
    void FinishIfDue();
    // Hands the epoch on ahead of the next time.
    void Finish();
    // False when an untimed sentence belongs to an epoch that already went out.
    bool Untimed(uint8_t kind);
    // Fields from the cursor to the checksum.
    size_t FieldsLeft() const;
    // The sentence ends in a one-digit field (the GNSS system ID of NMEA 4.10).
    bool LastFieldIsSystemId() const;
    bool ParseTimeOnly(int fieldsBefore);
    bool ParseGGA();
    bool ParseRMC();
    bool ParseGSA();
    bool ParseGSV();
    bool ParseVTG();

    cvnBCLDP& m_owner;
    char m_sentence[kMaxChars + 1] = {};
    size_t m_length = 0;
    size_t m_cursor = 0;
    char m_field[kMaxChars + 1] = {};
    size_t m_fieldLength = 0;
    double m_pending = -1.0;
    double m_second = -1.0;      // UTC time of the last epoch opened
    uint8_t m_secondKinds = 0;   // untimed kinds seen in that second
    uint8_t m_expected = 0;      // untimed kinds of the second before
    uint8_t m_finishedKinds = 0; // untimed kinds of the epoch that went out early
    uint8_t m_carriedKinds = 0;  // untimed kinds taken since, for the next second
    bool m_due = false;          // the open epoch had what ends it and waits for those kinds only
    int m_lastGsv = 0;
    int m_gsvCount = 0;
    uint32_t m_rmcCount = 0;
    int32_t m_rawLatitude = 0;
    int32_t m_rawLongitude = 0;
    int32_t m_rawCourse = 0;
};
