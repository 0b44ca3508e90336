#include "AffineMatrix.h"

#include <cmath>

int InvertAffine(const AffineMatrix& m, AffineMatrix* out, int withTranslation)
{
    const double det = m.a * m.d - m.c * m.b;
    // Written so that a NaN determinant fails too.
    if (!(std::fabs(det) > kAffineSingularLimit))
        return 0;
    const double a = m.d / det;
    const double b = -m.b / det;
    const double c = -m.c / det;
    const double d = m.a / det;
    const double e = withTranslation ? -(a * m.e + b * m.f) : 0.0;
    const double f = withTranslation ? -(c * m.e + d * m.f) : 0.0;
    // Infinite or NaN terms would pass as invertible and then project every point to
    // garbage; such a matrix counts as singular.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d) ||
        !std::isfinite(e) || !std::isfinite(f))
        return 0;
    out->a = a;
    out->b = b;
    out->c = c;
    out->d = d;
    if (withTranslation) {
        out->e = e;
        out->f = f;
    }
    return 1;
}
