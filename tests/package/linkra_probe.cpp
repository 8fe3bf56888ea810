// linkra-probe LIBRARY: loads the liblinkra.so at LIBRARY, as the station
// loads its own, opens port 1 (LINKRA_COM1) at 19200 bit/s with even parity
// and prints the holding register 3 of slave 1. The package check runs it on
// the library a package installed. Exit status 1 when the library or an
// operation is missing, or no valid reply came.
#include "linkra.h"

#include <cstdio>
#include <dlfcn.h>

namespace {

template <typename F> F bind(void* library, const char* name)
{
    void* symbol = dlsym(library, name);
    if (!symbol) std::fprintf(stderr, "linkra-probe: no %s in the library\n", name);
    return reinterpret_cast<F>(symbol);
}

constexpr int32_t kPort = 1, kBaud19200 = 2, kEven = 2, kSlave = 1, kRegister = 3;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: linkra-probe LIBRARY\n", stderr);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "linkra-probe: %s\n", dlerror());
        return 1;
    }
    const auto open = bind<decltype(&OpenPort_Modbus)>(library, "OpenPort_Modbus");
    const auto read = bind<decltype(&Get_4X_D1)>(library, "Get_4X_D1");
    const auto close = bind<decltype(&ClosePort_Modbus)>(library, "ClosePort_Modbus");
    if (!open || !read || !close) return 1;
    if (open(kPort, kBaud19200, kEven) != LINKRA_OK) {
        std::fputs("linkra-probe: port 1 does not open\n", stderr);
        return 1;
    }
    const int32_t value = read(kPort, kSlave, kRegister);
    close(kPort);
    std::printf("%d\n", value);
    return value == -8888 ? 1 : 0;
}
