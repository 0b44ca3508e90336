// Filled in by its screen.
