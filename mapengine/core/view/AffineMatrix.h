// A plane affine transform: X = a*x + b*y + e, Y = c*x + d*y + f.
#pragma once

struct AffineMatrix {
    double a;
    double b;
    double e;
    double c;
    double d;
    double f;
};

// Determinants at or below this magnitude count as singular.
constexpr double kAffineSingularLimit = 1e-15;

// Inverts the linear part (and, with withTranslation, the translation) of a matrix.
// Returns 1 on success, 0 for a singular or non-finite matrix; out is then untouched.
// Without the translation flag out's e and f are left as they are.
int InvertAffine(const AffineMatrix& matrix, AffineMatrix* out, int withTranslation);
