#pragma once

namespace sim {

class RegisterMap;

// How the values of one input are held in registers: a signed 16-bit
// integer with k implied decimals, by the same rule as the station's
// scaling. Temperature inputs (types 0..13) also carry the unit; the process
// itself runs in degrees Celsius, or in the plain engineering value of a
// linear input (types 14 and above).
class InputScaling {
public:
    InputScaling(int unit, int type, int dot);

    int decimals() const { return decimals_; }
    double toEng(int raw) const;
    // Nearest register value, a half going to the even neighbour, within 16 bits.
    int toRaw(double eng) const;
    // Between the shown unit and the process's own (Celsius or linear).
    double toProcess(double eng) const;
    double fromProcess(double value) const;

private:
    int unit_;
    bool temperature_;
    int decimals_;
};

// The main and auxiliary inputs as the configuration registers set them now.
struct Scaling {
    InputScaling main;
    InputScaling aux;

    static Scaling from(const RegisterMap& map);
};

} // namespace sim
