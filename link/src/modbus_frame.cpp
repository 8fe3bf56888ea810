// Modbus RTU framing and CRC.
