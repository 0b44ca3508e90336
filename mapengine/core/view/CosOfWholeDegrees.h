// Cosine of an angle rounded to whole degrees, from a table, never below cos 87 degrees.
#pragma once

double CosOfWholeDegrees(double degrees);
