// Filled in by its screens.
