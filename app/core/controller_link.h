// The program's way to the controller: the operations of linkra that the
// windows call, behind an interface that tests replace with a fake. The
// program itself talks to liblinkra.so, loaded at run time from its own
// directory and bound by name at each operation's first call.
#pragma once

#include <linkra.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

// The operations the program calls, one row each: the name liblinkra.so
// exports it by, its parameters as linkra.h declares them (the build checks
// this), the arguments passed on, and how a call without a reply ends. Every
// list of operations below is this one expanded.
// clang-format off
#define VEXTRAL_LINK_OPERATIONS(X) \
    X(OpenPort_Modbus,  (int32_t port, int32_t baudIndex, int32_t parityIndex),                        (port, baudIndex, parityIndex),       noReply)        \
    X(ClosePort_Modbus, (int32_t port),                                                                 (port),                               noReply)        \
    X(Get_4X_DX,        (int32_t port, int32_t slave, int32_t number, int32_t count, int32_t* values), (port, slave, number, count, values), noCountedReply) \
    X(Get_3X_DX,        (int32_t port, int32_t slave, int32_t number, int32_t count, int32_t* values), (port, slave, number, count, values), noCountedReply) \
    X(Get_0X_B16,       (int32_t port, int32_t slave, int32_t number, int32_t* bytes),                 (port, slave, number, bytes),         noBitReply)     \
    X(Get_1X_B16,       (int32_t port, int32_t slave, int32_t number, int32_t* bytes),                 (port, slave, number, bytes),         noBitReply)     \
    X(Set_4X_D1,        (int32_t port, int32_t slave, int32_t number, int32_t value),                  (port, slave, number, value),         noReply)        \
    X(Set_0X_Bit1,      (int32_t port, int32_t slave, int32_t number),                                 (port, slave, number),                noReply)        \
    X(Rst_0X_Bit1,      (int32_t port, int32_t slave, int32_t number),                                 (port, slave, number),                noReply)
// clang-format on

// Arguments and results as the library's (linkra.h); every link implements
// every operation.
#define VEXTRAL_LINK_PURE(name, parameters, ...) virtual int32_t name parameters = 0;
class ControllerLink {
public:
    virtual ~ControllerLink() = default;
    VEXTRAL_LINK_OPERATIONS(VEXTRAL_LINK_PURE)
};
#undef VEXTRAL_LINK_PURE

// The ends of a call without a reply, each taking the arguments of the
// operations it ends and returning LINKRA_COMM_FAIL: nothing left behind;
// COMM_FAIL in the `count` elements a counted read covers (none for a count
// linkra refuses); in both bytes of a 16-bit read.
inline int32_t noReply(auto...)
{
    return LINKRA_COMM_FAIL;
}
int32_t noCountedReply(int32_t port, int32_t slave, int32_t number, int32_t count, int32_t* values);
int32_t noBitReply(int32_t port, int32_t slave, int32_t number, int32_t* bytes);

// The link every window uses: liblinkra.so beside the program unless another
// link has been put in its place.
ControllerLink& controllerLink();
// liblinkra.so beside the program, made at the first call.
class LinkLibrary;
LinkLibrary& linkLibrary();

// Puts `link` in place of the library (nullptr puts the library back), once
// the link service has done what was asked of it, and returns the link that
// was in place. For tests.
ControllerLink* replaceControllerLink(ControllerLink* link);

// liblinkra.so opened from one absolute path. A library that cannot be
// loaded, or lacks an operation, is reported once on standard error; the
// calls concerned then fail as on a closed port.
#define VEXTRAL_LINK_OVERRIDE(name, parameters, ...) int32_t name parameters override;
#define VEXTRAL_LINK_ENUMERATOR(name, ...) name,
class LinkLibrary : public ControllerLink {
public:
    explicit LinkLibrary(std::filesystem::path file);
    ~LinkLibrary() override;
    LinkLibrary(const LinkLibrary&) = delete;
    LinkLibrary& operator=(const LinkLibrary&) = delete;

    // liblinkra.so in the directory of the running program.
    static std::filesystem::path besideProgram();

    VEXTRAL_LINK_OPERATIONS(VEXTRAL_LINK_OVERRIDE)

private:
    enum class Op { VEXTRAL_LINK_OPERATIONS(VEXTRAL_LINK_ENUMERATOR) Count };
    static constexpr size_t OpCount = static_cast<size_t>(Op::Count);

    // The operation's address, or nullptr when it cannot be had.
    void* symbol(Op op);
    bool load();

    std::filesystem::path file_;
    void* handle_ = nullptr;
    bool loadTried_ = false;
    std::array<void*, OpCount> resolved_{};
    std::array<bool, OpCount> resolveTried_{};
};
#undef VEXTRAL_LINK_OVERRIDE
#undef VEXTRAL_LINK_ENUMERATOR
