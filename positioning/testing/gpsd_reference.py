#!/usr/bin/env python3
"""Makes the NMEA logs of the parser's gpsd comparison and stores gpsd's reading of them.

Run from the repository root when the logs change:
    python3 positioning/testing/gpsd_reference.py positioning/tests/data
Needs gpsd (gpsfake) and gpsbabel; the tests only read what this stores.

Logs: receiver.nmea, a receiver's order of sentences (GGA, GSA, GSV, RMC, VTG) over a
moving track with changing DOPs and satellites; babel.nmea, gpsbabel's NMEA of a GPX track.
References (*.ref), one line per epoch (UTC time of day):
    E time lat lon altMSL speed track mode hdop pdop vdop
    S prn el az ss used        (satellites with SNR 1-59, gpsd's order)
"""
import json
import math
import os
import subprocess
import sys


def sentence(body):
    s = 0
    for c in body:
        s ^= ord(c)
    return "$%s*%02X" % (body, s)


def nmea_coord(value, positive, negative, degree_digits):
    hemi = positive if value >= 0 else negative
    value = abs(value)
    d = int(value)
    m = (value - d) * 60.0
    return "%0*d%07.4f" % (degree_digits, d, m), hemi


def receiver_log():
    lines = []
    lat, lon = 47.3769001, 8.5417002
    for i in range(30):
        hh, mm, ss = 10, 20 + (i // 60), i % 60
        t = "%02d%02d%02d.%03d" % (hh, mm, ss, 0 if i % 3 else 500)
        course = (350.0 + 7.5 * i) % 360.0
        speed_kn = 4.0 + 0.7 * i
        lat += 0.00002 * math.cos(math.radians(course)) * (1 + i % 4)
        lon += 0.00003 * math.sin(math.radians(course)) * (1 + i % 4)
        alt = 400.0 + 1.3 * i
        hdop = 0.8 + 0.1 * (i % 7)
        pdop = hdop + 0.7
        vdop = hdop + 0.3
        la, ns = nmea_coord(lat, "N", "S", 2)
        lo, ew = nmea_coord(lon, "E", "W", 3)
        prns = [2, 5, 9, 12, 15, 17, 21, 24, 26, 29]
        used = prns[: 5 + i % 5]
        fix = 3
        altitude = "%.1f" % alt
        lines.append(sentence("GPGGA,%s,%s,%s,%s,%s,1,%02d,%.1f,%s,M,47.0,M,," %
                              (t, la, ns, lo, ew, len(used), hdop, altitude)))
        sats = ",".join("%02d" % p for p in used) + "," * (12 - len(used))
        lines.append(sentence("GPGSA,A,%d,%s,%.1f,%.1f,%.1f" % (fix, sats, pdop, hdop, vdop)))
        blocks = []
        for k, p in enumerate(prns):
            snr = "" if (p + i) % 9 == 0 else "%02d" % ((20 + 3 * k + i) % 70)
            blocks.append("%02d,%02d,%03d,%s" % (p, 10 + 7 * k, (40 * k + 3 * i) % 360, snr))
        total = 3
        for n in range(total):
            chunk = blocks[4 * n: 4 * n + 4]
            lines.append(sentence("GPGSV,%d,%d,%02d,%s" % (total, n + 1, len(prns), ",".join(chunk))))
        lines.append(sentence("GPRMC,%s,A,%s,%s,%s,%s,%.2f,%.2f,%02d0524,," %
                              (t, la, ns, lo, ew, speed_kn, course, 1 + i // 60)))
        lines.append(sentence("GPVTG,%.2f,T,,M,%.2f,N,%.2f,K" % (course, speed_kn, speed_kn * 1.852)))
    return "".join(l + "\r\n" for l in lines)


def babel_log(directory):
    points = []
    lat, lon = -33.8688197, 151.2092955
    for i in range(20):
        lat += 0.00011 * (1 + i % 3)
        lon -= 0.00007 * (2 - i % 2)
        points.append('<trkpt lat="%.7f" lon="%.7f"><ele>%.1f</ele><time>2025-02-03T23:59:%02dZ</time>'
                      '<course>%.1f</course><speed>%.2f</speed><fix>3d</fix><sat>8</sat>'
                      '<hdop>1.1</hdop><vdop>1.6</vdop><pdop>1.9</pdop></trkpt>'
                      % (lat, lon, 25.0 + 0.5 * i, 30 + i, (300.0 + 3.0 * i) % 360.0, 6.0 + 0.25 * i))
    gpx = ('<?xml version="1.0" encoding="UTF-8"?>\n<gpx version="1.0" creator="tests" '
           'xmlns="http://www.topografix.com/GPX/1/0"><trk><trkseg>%s</trkseg></trk></gpx>\n' % "".join(points))
    truth = os.path.join(directory, "truth.gpx")
    with open(truth, "w") as f:
        f.write(gpx)
    out = subprocess.run(["gpsbabel", "-i", "gpx", "-f", truth, "-o", "nmea,gprmc=1,gpgga=1,gpvtg=1,gpgsa=1",
                          "-F", "-"], check=True, capture_output=True, text=True).stdout
    return "".join(l.rstrip("\r") + "\r\n" for l in out.splitlines() if l.startswith("$"))


def reference(log_path):
    out = subprocess.run(["gpsfake", "-1", "-p", "-q", log_path], capture_output=True, text=True,
                         timeout=600).stdout
    # gpsd reports the sky when an epoch's GSV group is complete, before that epoch's timed
    # TPV: a sky belongs to the next timed TPV.
    epochs = {}
    order = []
    sky = None
    for line in out.splitlines():
        if not line.startswith("{"):
            continue
        report = json.loads(line)
        if report.get("class") == "TPV" and "time" in report:
            key = report["time"]
            if key not in epochs:
                epochs[key] = {"sky": sky}
                order.append(key)
                sky = None
            epochs[key]["tpv"] = report
        elif report.get("class") == "SKY":
            sky = report
    lines = []
    for key in order:
        tpv = epochs[key]["tpv"]
        sky = epochs[key]["sky"] or {}
        clock = key.split("T")[1].rstrip("Z")
        h, m, s = clock.split(":")
        utc = "%s%s%s" % (h, m, s)
        if key[:2] != "20":
            raise SystemExit("gpsd read a date outside this century: " + key)
        lines.append("E %s %.9f %.9f %.4f %.3f %.4f %d %.2f %.2f %.2f" % (
            utc, tpv.get("lat", 0.0), tpv.get("lon", 0.0), tpv.get("altMSL", 0.0), tpv.get("speed", 0.0),
            tpv.get("track", 0.0), tpv.get("mode", 0), sky.get("hdop", 0.0), sky.get("pdop", 0.0),
            sky.get("vdop", 0.0)))
        for sat in sky.get("satellites", []):
            ss = sat.get("ss", 0)
            if 1 <= ss <= 59:
                lines.append("S %d %d %d %d %d" % (sat["PRN"], sat.get("el", 0), sat.get("az", 0), ss,
                                                    1 if sat.get("used") else 0))
    return "\n".join(lines) + "\n"


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "positioning/tests/data"
    os.makedirs(directory, exist_ok=True)
    logs = {"receiver": receiver_log(), "babel": babel_log(directory)}
    for name, text in logs.items():
        path = os.path.join(directory, name + ".nmea")
        with open(path, "w", newline="") as f:
            f.write(text)
        with open(os.path.join(directory, name + ".ref"), "w") as f:
            f.write(reference(path))


if __name__ == "__main__":
    main()
