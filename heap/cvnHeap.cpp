// the heap library
