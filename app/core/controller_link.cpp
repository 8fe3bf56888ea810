#include "core/controller_link.h"

#include <dlfcn.h>

#include <algorithm>
#include <iostream>

namespace {

constexpr std::array<const char*, 9> opNames{
    "OpenPort_Modbus", "ClosePort_Modbus", "Get_4X_DX",   "Get_3X_DX",   "Get_0X_B16",
    "Get_1X_B16",      "Set_4X_D1",        "Set_0X_Bit1", "Rst_0X_Bit1",
};

ControllerLink* replacement = nullptr;

// What a counted read leaves behind without a reply: COMM_FAIL in every
// element it covers (none for a count it refuses).
int32_t failedCountedRead(int32_t count, int32_t* values)
{
    if (count >= 1 && count <= 64) std::fill_n(values, count, LINKRA_COMM_FAIL);
    return LINKRA_COMM_FAIL;
}

int32_t failedBitRead(int32_t* bytes)
{
    std::fill_n(bytes, 2, LINKRA_COMM_FAIL);
    return LINKRA_COMM_FAIL;
}

} // namespace

ControllerLink& controllerLink()
{
    if (replacement) return *replacement;
    static LinkLibrary library(LinkLibrary::besideProgram());
    return library;
}

ControllerLink* replaceControllerLink(ControllerLink* link)
{
    ControllerLink* before = replacement ? replacement : &controllerLink();
    replacement = link;
    return before;
}

LinkLibrary::LinkLibrary(std::filesystem::path file) : file_(std::move(file))
{
    static_assert(opNames.size() == OpCount);
}

LinkLibrary::~LinkLibrary()
{
    if (handle_) dlclose(handle_);
}

std::filesystem::path LinkLibrary::besideProgram()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return program.parent_path() / "liblinkra.so";
}

// Opens the library once. Only an absolute path is opened, so neither the
// current directory nor the loader's search path can supply the code.
bool LinkLibrary::load()
{
    if (loadTried_) return handle_ != nullptr;
    loadTried_ = true;
    if (!file_.is_absolute()) {
        std::cerr << "vextral: the controller link library has no absolute path (" << file_.string()
                  << "); every link operation fails\n";
        return false;
    }
    handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        std::cerr << "vextral: cannot load the controller link library: " << dlerror()
                  << "; every link operation fails\n";
    return handle_ != nullptr;
}

void* LinkLibrary::symbol(Op op)
{
    const auto i = static_cast<size_t>(op);
    if (!resolveTried_[i] && load()) {
        resolveTried_[i] = true;
        resolved_[i] = dlsym(handle_, opNames[i]);
        if (!resolved_[i])
            std::cerr << "vextral: the controller link library " << file_.string() << " has no "
                      << opNames[i] << "; that operation fails\n";
    }
    return resolved_[i];
}

int32_t LinkLibrary::OpenPort_Modbus(int32_t port, int32_t baudIndex, int32_t parityIndex)
{
    return call<decltype(&::OpenPort_Modbus)>(Op::OpenPort_Modbus, LINKRA_COMM_FAIL, port,
                                              baudIndex, parityIndex);
}

int32_t LinkLibrary::ClosePort_Modbus(int32_t port)
{
    return call<decltype(&::ClosePort_Modbus)>(Op::ClosePort_Modbus, LINKRA_COMM_FAIL, port);
}

int32_t LinkLibrary::Get_4X_DX(int32_t port, int32_t slave, int32_t number, int32_t count,
                               int32_t* values)
{
    if (!symbol(Op::Get_4X_DX)) return failedCountedRead(count, values);
    return call<decltype(&::Get_4X_DX)>(Op::Get_4X_DX, 0, port, slave, number, count, values);
}

int32_t LinkLibrary::Get_3X_DX(int32_t port, int32_t slave, int32_t number, int32_t count,
                               int32_t* values)
{
    if (!symbol(Op::Get_3X_DX)) return failedCountedRead(count, values);
    return call<decltype(&::Get_3X_DX)>(Op::Get_3X_DX, 0, port, slave, number, count, values);
}

int32_t LinkLibrary::Get_0X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes)
{
    if (!symbol(Op::Get_0X_B16)) return failedBitRead(bytes);
    return call<decltype(&::Get_0X_B16)>(Op::Get_0X_B16, 0, port, slave, number, bytes);
}

int32_t LinkLibrary::Get_1X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes)
{
    if (!symbol(Op::Get_1X_B16)) return failedBitRead(bytes);
    return call<decltype(&::Get_1X_B16)>(Op::Get_1X_B16, 0, port, slave, number, bytes);
}

int32_t LinkLibrary::Set_4X_D1(int32_t port, int32_t slave, int32_t number, int32_t value)
{
    return call<decltype(&::Set_4X_D1)>(Op::Set_4X_D1, LINKRA_COMM_FAIL, port, slave, number,
                                        value);
}

int32_t LinkLibrary::Set_0X_Bit1(int32_t port, int32_t slave, int32_t number)
{
    return call<decltype(&::Set_0X_Bit1)>(Op::Set_0X_Bit1, LINKRA_COMM_FAIL, port, slave, number);
}

int32_t LinkLibrary::Rst_0X_Bit1(int32_t port, int32_t slave, int32_t number)
{
    return call<decltype(&::Rst_0X_Bit1)>(Op::Rst_0X_Bit1, LINKRA_COMM_FAIL, port, slave, number);
}
