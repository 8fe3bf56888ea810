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

// Arguments and results as the library's (linkra.h); a failed call returns
// LINKRA_COMM_FAIL and leaves it in every array element it covers.
class ControllerLink {
public:
    virtual ~ControllerLink() = default;
    virtual int32_t OpenPort_Modbus(int32_t port, int32_t baudIndex, int32_t parityIndex) = 0;
    virtual int32_t ClosePort_Modbus(int32_t port) = 0;
    virtual int32_t Get_4X_DX(int32_t port, int32_t slave, int32_t number, int32_t count,
                              int32_t* values) = 0;
    virtual int32_t Get_3X_DX(int32_t port, int32_t slave, int32_t number, int32_t count,
                              int32_t* values) = 0;
    virtual int32_t Get_0X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes) = 0;
    virtual int32_t Get_1X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes) = 0;
    virtual int32_t Set_4X_D1(int32_t port, int32_t slave, int32_t number, int32_t value) = 0;
    virtual int32_t Set_0X_Bit1(int32_t port, int32_t slave, int32_t number) = 0;
    virtual int32_t Rst_0X_Bit1(int32_t port, int32_t slave, int32_t number) = 0;
};

// The link every window uses: liblinkra.so beside the program unless another
// link has been put in its place.
ControllerLink& controllerLink();
// Puts `link` in place of the library (nullptr puts the library back) and
// returns the link that was in place. For tests.
ControllerLink* replaceControllerLink(ControllerLink* link);

// liblinkra.so opened from one absolute path. A library that cannot be
// loaded, or lacks an operation, is reported once on standard error; the
// calls concerned then fail as on a closed port.
class LinkLibrary : public ControllerLink {
public:
    explicit LinkLibrary(std::filesystem::path file);
    ~LinkLibrary() override;
    LinkLibrary(const LinkLibrary&) = delete;
    LinkLibrary& operator=(const LinkLibrary&) = delete;

    // liblinkra.so in the directory of the running program.
    static std::filesystem::path besideProgram();

    int32_t OpenPort_Modbus(int32_t port, int32_t baudIndex, int32_t parityIndex) override;
    int32_t ClosePort_Modbus(int32_t port) override;
    int32_t Get_4X_DX(int32_t port, int32_t slave, int32_t number, int32_t count,
                      int32_t* values) override;
    int32_t Get_3X_DX(int32_t port, int32_t slave, int32_t number, int32_t count,
                      int32_t* values) override;
    int32_t Get_0X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes) override;
    int32_t Get_1X_B16(int32_t port, int32_t slave, int32_t number, int32_t* bytes) override;
    int32_t Set_4X_D1(int32_t port, int32_t slave, int32_t number, int32_t value) override;
    int32_t Set_0X_Bit1(int32_t port, int32_t slave, int32_t number) override;
    int32_t Rst_0X_Bit1(int32_t port, int32_t slave, int32_t number) override;

    enum class Op {
        OpenPort_Modbus,
        ClosePort_Modbus,
        Get_4X_DX,
        Get_3X_DX,
        Get_0X_B16,
        Get_1X_B16,
        Set_4X_D1,
        Set_0X_Bit1,
        Rst_0X_Bit1,
        Count
    };

private:
    static constexpr size_t OpCount = static_cast<size_t>(Op::Count);

    // The operation's address, or nullptr when it cannot be had.
    void* symbol(Op op);
    bool load();
    template <class Fn, class... Args> int32_t call(Op op, int32_t failed, Args... args)
    {
        if (void* address = symbol(op)) return reinterpret_cast<Fn>(address)(args...);
        return failed;
    }

    std::filesystem::path file_;
    void* handle_ = nullptr;
    bool loadTried_ = false;
    std::array<void*, OpCount> resolved_{};
    std::array<bool, OpCount> resolveTried_{};
};
