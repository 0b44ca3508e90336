#!/usr/bin/env python3
"""Writes data/zdump_transitions.inc, the daylight-saving transitions of three real zones in
2009-2011 as zdump prints them (`zdump -v -c 2009,2012`; zdump comes with libc-bin and reads
the zones of tzdata), so that the time-zone test needs no tool at run time. Only for
regenerating the data: the project's setup does not install anything for it.

Each row is one transition: the zone, the first second (UT) of the new state, whether that
state is daylight saving, and the UTC offset in seconds from then on.

Usage: make_zdump_reference.py   (overwrites data/zdump_transitions.inc beside it)
"""
import os
import re
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ZONES = ['Europe/Berlin', 'America/New_York', 'Australia/Sydney']
MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec']
LINE = re.compile(r'^(\S+)\s+\w{3} (\w{3})\s+(\d+) (\d+):(\d+):(\d+) (\d+) UT = .* isdst=(\d) gmtoff=(-?\d+)$')


def main():
    rows = []
    for zone in ZONES:
        text = subprocess.run(['zdump', '-v', '-c', '2009,2012', zone], check=True,
                              capture_output=True, text=True).stdout
        previous = None
        for line in text.splitlines():
            m = LINE.match(line)
            if not m:
                continue
            name, month, day, hour, minute, second, year, isdst, gmtoff = m.groups()
            # zdump prints each transition as the last second before it and the first after.
            if previous is not None and isdst != previous:
                rows.append('{"%s", %d, %d, %d, %d, %d, %d, %s, %d},' % (
                    name, int(year), MONTHS.index(month) + 1, int(day), int(hour), int(minute),
                    int(second), 'true' if isdst == '1' else 'false', int(gmtoff)))
            previous = isdst
    with open(os.path.join(HERE, 'data', 'zdump_transitions.inc'), 'w') as out:
        out.write('// Written by make_zdump_reference.py from zdump -v -c 2009,2012; do not edit.\n')
        out.write('// zone, first UT second of the new state (year, month, day, hour, minute, second),\n')
        out.write('// daylight saving from then on, UTC offset in seconds from then on.\n')
        out.write('\n'.join(rows) + '\n')


if __name__ == '__main__':
    main()
