// Process-wide state.
