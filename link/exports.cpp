// The exported operations.
