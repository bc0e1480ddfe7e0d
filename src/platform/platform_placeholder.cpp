// Replaced by the terminal backend.
