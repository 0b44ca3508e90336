// replaced by the host layer
