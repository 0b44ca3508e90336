#!/usr/bin/env python3
"""Makes the logs of the epoch-order comparison and stores gpsd's reading of them.

Run from the repository root when the logs change:
    python3 positioning/testing/gpsdecode_reference.py positioning/tests/data
Needs gpsdecode (gpsd-clients); the tests only read what this stores.

One 15-minute track south and west of 0/0 over a UTC midnight (with its date step) and a
stretch of 2D fixes without altitude, written in two orders of sentences per second:
    orders_sirf.nmea      GGA, GSA, GSV..., RMC, VTG
    orders_rmcfirst.nmea  RMC, VTG, GGA, GSA, GSV..., GLL
References (*.ref), one line per epoch, as gpsd_reference.py writes them, with the date and
"-" for an altitude that gpsd did not get:
    E time lat lon altMSL speed track mode hdop pdop vdop date
    S prn el az ss used
"""
import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gpsd_reference import nmea_coord, sentence  # noqa: E402

SECONDS = 900
START = 23 * 3600 + 52 * 60 + 30  # 23:52:30 on 31 December 2024
FLAT = range(300, 361)            # seconds of 2D fixes: fix mode 2, no altitude


def seconds_of(i):
    day, clock = divmod(START + i, 86400)
    hh, rest = divmod(clock, 3600)
    mm, ss = divmod(rest, 60)
    date = "311224" if day == 0 else "010125"
    return "%02d%02d%02d.000" % (hh, mm, ss), date


def second(i, lat, lon):
    t, date = seconds_of(i)
    course = (200.0 + 0.9 * i) % 360.0
    knots = 8.0 + 6.0 * math.sin(i / 40.0) + 6.5
    alt = 120.0 + 25.0 * math.sin(i / 90.0)
    hdop = 0.7 + 0.1 * (i % 13)
    pdop = hdop + 0.6 + 0.05 * (i % 5)
    vdop = hdop + 0.2 + 0.05 * (i % 7)
    la, ns = nmea_coord(lat, "N", "S", 2)
    lo, ew = nmea_coord(lon, "E", "W", 3)
    prns = [1, 3, 6, 8, 11, 14, 17, 19, 22, 25, 28, 31]
    view = prns[: 8 + i % 5]
    used = view[: 4 + i % 5]
    flat = i in FLAT
    altitude = "" if flat else "%.1f" % alt
    gga = sentence("GPGGA,%s,%s,%s,%s,%s,1,%02d,%.1f,%s,M,14.0,M,," %
                   (t, la, ns, lo, ew, len(used), hdop, altitude))
    sats = ",".join("%02d" % p for p in used) + "," * (12 - len(used))
    gsa = sentence("GPGSA,A,%d,%s,%.1f,%.1f,%.1f" % (2 if flat else 3, sats, pdop, hdop, vdop))
    blocks = []
    for k, p in enumerate(view):
        snr = "" if (p + i) % 11 == 0 else "%02d" % (18 + (5 * k + i) % 35)
        blocks.append("%02d,%02d,%03d,%s" % (p, 5 + 6 * k, (29 * k + i) % 360, snr))
    total = (len(blocks) + 3) // 4
    gsv = [sentence("GPGSV,%d,%d,%02d,%s" % (total, n + 1, len(view), ",".join(blocks[4 * n: 4 * n + 4])))
           for n in range(total)]
    rmc = sentence("GPRMC,%s,A,%s,%s,%s,%s,%.2f,%.2f,%s,," % (t, la, ns, lo, ew, knots, course, date))
    vtg = sentence("GPVTG,%.2f,T,,M,%.2f,N,%.2f,K" % (course, knots, knots * 1.852))
    gll = sentence("GPGLL,%s,%s,%s,%s,%s,A" % (la, ns, lo, ew, t))
    step = knots * 0.514444 / 111120.0
    lat += step * math.cos(math.radians(course))
    lon += step * math.sin(math.radians(course)) / math.cos(math.radians(lat))
    return {"gga": gga, "gsa": gsa, "gsv": gsv, "rmc": rmc, "vtg": vtg, "gll": gll}, lat, lon


def logs():
    lat, lon = -34.6036844, -58.3815591
    sirf, rmcfirst = [], []
    for i in range(SECONDS):
        s, lat, lon = second(i, lat, lon)
        sirf += [s["gga"], s["gsa"]] + s["gsv"] + [s["rmc"], s["vtg"]]
        rmcfirst += [s["rmc"], s["vtg"], s["gga"], s["gsa"]] + s["gsv"] + [s["gll"]]
    text = lambda lines: "".join(l + "\r\n" for l in lines)
    return {"orders_sirf": text(sirf), "orders_rmcfirst": text(rmcfirst)}


def reference(log_path):
    with open(log_path, "rb") as f:
        out = subprocess.run(["gpsdecode", "-j"], stdin=f, capture_output=True, text=True, check=True,
                             timeout=600).stdout
    # gpsd reports each cycle's sky before its TPV; the last TPV of a time is its reading.
    epochs = {}
    order = []
    sky = None
    for line in out.splitlines():
        if not line.startswith("{"):
            continue
        report = json.loads(line)
        if report.get("class") == "SKY":
            sky = report
        elif report.get("class") == "TPV" and "time" in report:
            key = report["time"]
            if key not in order:
                order.append(key)
            epochs[key] = {"tpv": report, "sky": sky}
    lines = []
    for key in order:
        tpv = epochs[key]["tpv"]
        sky = epochs[key]["sky"] or {}
        day, clock = key.rstrip("Z").split("T")
        h, m, s = clock.split(":")
        yyyy, mo, dd = day.split("-")
        alt = "%.4f" % tpv["altMSL"] if "altMSL" in tpv else "-"
        lines.append("E %s%s%s %.9f %.9f %s %.3f %.4f %d %.2f %.2f %.2f %s%s%s" % (
            h, m, s, tpv.get("lat", 0.0), tpv.get("lon", 0.0), alt, tpv.get("speed", 0.0), tpv.get("track", 0.0),
            tpv.get("mode", 0), sky.get("hdop", 0.0), sky.get("pdop", 0.0), sky.get("vdop", 0.0), dd, mo, yyyy[2:]))
        for sat in sky.get("satellites", []):
            ss = sat.get("ss", 0)
            if 1 <= ss <= 59:
                lines.append("S %d %d %d %d %d" % (sat["PRN"], sat.get("el", 0), sat.get("az", 0), ss,
                                                    1 if sat.get("used") else 0))
    return "\n".join(lines) + "\n"


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "positioning/tests/data"
    os.makedirs(directory, exist_ok=True)
    for name, text in logs().items():
        path = os.path.join(directory, name + ".nmea")
        with open(path, "w", newline="") as f:
            f.write(text)
        with open(os.path.join(directory, name + ".ref"), "w") as f:
            f.write(reference(path))


if __name__ == "__main__":
    main()
