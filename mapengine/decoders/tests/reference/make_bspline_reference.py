#!/usr/bin/python3
"""Writes bsplineReference.inc, the cubic B-spline kernel at a table of points, so the tests
need no tool at run time: scipy.interpolate.BSpline.basis_element([-2, -1, 0, 1, 2])
(python3-scipy), zero outside [-2, 2].

Run with /usr/bin/python3 (the Debian packages) from this folder; it overwrites
bsplineReference.inc one level up.
"""
import os

from scipy.interpolate import BSpline

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'bsplineReference.inc')

POINTS = [-2.5, -2.0, -1.999, -1.75, -1.5, -1.0, -0.75, -0.5, -0.2441, -0.000244140625, 0.0, 0.1,
          0.25, 0.5, 0.999755859375, 1.0, 1.25, 1.5, 1.9, 2.0, 3.0]


def main():
    spline = BSpline.basis_element([-2, -1, 0, 1, 2], extrapolate=False)
    lines = ['// Written by reference/make_bspline_reference.py; do not edit.',
             'struct BSplineCase { double t; double value; };',
             'constexpr BSplineCase kBSplineCases[] = {']
    for t in POINTS:
        v = 0.0 if t <= -2.0 or t >= 2.0 else float(spline(t))
        lines.append('    {%r, %.17g},' % (t, v))
    lines.append('};')
    with open(OUT, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
