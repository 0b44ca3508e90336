// Placeholder until the first tool object lands.
