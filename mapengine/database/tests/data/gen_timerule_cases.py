#!/usr/bin/env python3
"""Writes TimeRuleCases.inc: for every month of 2000-2030 the day of the first and of the last
Monday ... Sunday, and for every year the dates of the 1st, 2nd, 10th, 52nd and 53rd Monday ...
Sunday of the year, as dateutil's rrule finds them. Run once; the output is kept."""
import datetime

from dateutil.rrule import MONTHLY, YEARLY, rrule, weekdays

FIRST, LAST = 2000, 2030
NTH = (1, 2, 10, 52, 53)

with open("TimeRuleCases.inc", "w") as out:
    out.write("// Written by gen_timerule_cases.py from dateutil's rrule; do not edit.\n")
    out.write("#define TIME_RULE_MONTHS \\\n")
    for year in range(FIRST, LAST + 1):
        for month in range(1, 13):
            start = datetime.datetime(year, month, 1)
            first, last = [], []
            for wd in weekdays:   # MO ... SU
                first.append(rrule(MONTHLY, count=1, dtstart=start, byweekday=wd(+1))[0].day)
                last.append(rrule(MONTHLY, count=1, dtstart=start, byweekday=wd(-1))[0].day)
            out.write("    {%d, %d, {%s}, {%s}}, \\\n" % (year, month, ", ".join(map(str, first)),
                                                         ", ".join(map(str, last))))
    out.write("\n#define TIME_RULE_YEARS \\\n")
    for year in range(FIRST, LAST + 1):
        start = datetime.datetime(year, 1, 1)
        for wd_index, wd in enumerate(weekdays):
            for n in NTH:
                hits = list(rrule(YEARLY, count=1, dtstart=start, until=datetime.datetime(year, 12, 31),
                                  byweekday=wd(+n)))
                if hits and hits[0].year == year:
                    d = hits[0]
                    out.write("    {%d, %d, %d, %d, %d}, \\\n" % (year, wd_index + 1, n, d.month, d.day))
    out.write("\n")
