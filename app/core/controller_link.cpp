/*
 * Routes each link operation either to liblinkra.so beside the program or to a link put in its
 * place for tests. The same operation list yields this file's name table and the header's Op
 * enumerators in the same order, so opNames[i] is the name exported for Op i. Each forwarding
 * method resolves its symbol through symbol() on first use, and symbol() opens the library once
 * through load(). When the library or the symbol is missing, the call ends through its no-reply
 * function, which returns LINKRA_COMM_FAIL.
 */
#include "core/controller_link.h"

#include "core/link_service.h"

#include <dlfcn.h>

#include <algorithm>
#include <iostream>
#include <type_traits>

namespace {

#define VEXTRAL_LINK_NAME(name, ...) #name,
constexpr const char* opNames[] = {VEXTRAL_LINK_OPERATIONS(VEXTRAL_LINK_NAME)};
#undef VEXTRAL_LINK_NAME

// Null means the library is the link in use; only replaceControllerLink changes it.
ControllerLink* replacement = nullptr;

} // namespace

int32_t noCountedReply(int32_t, int32_t, int32_t, int32_t count, int32_t* values)
{
    // A count outside 1..64 leaves the values untouched and only returns the failure.
    if (count >= 1 && count <= 64) std::fill_n(values, count, LINKRA_COMM_FAIL);
    return LINKRA_COMM_FAIL;
}

int32_t noBitReply(int32_t, int32_t, int32_t, int32_t* bytes)
{
    // Both bytes are filled, so the caller reads COMM_FAIL rather than whatever the buffer held.
    std::fill_n(bytes, 2, LINKRA_COMM_FAIL);
    return LINKRA_COMM_FAIL;
}

LinkLibrary& linkLibrary()
{
    // The library is a function-local static: it is made at the first call and destroyed at
    // program end, and LinkService calls this before starting its thread.
    static LinkLibrary library(LinkLibrary::besideProgram());
    return library;
}

ControllerLink& controllerLink()
{
    if (replacement) return *replacement;
    return linkLibrary();
}

ControllerLink* replaceControllerLink(ControllerLink* link)
{
    // What was asked before goes out on the link it was asked of.
    if (LinkService* service = startedLinkService()) service->lineReplaced();
    // With no replacement in place, controllerLink() gives the library itself, so the pointer
    // returned can be handed back later to restore it.
    ControllerLink* before = replacement ? replacement : &controllerLink();
    replacement = link;
    return before;
}

LinkLibrary::LinkLibrary(std::filesystem::path file) : file_(std::move(file)) {}

LinkLibrary::~LinkLibrary()
{
    if (handle_) dlclose(handle_);
}

std::filesystem::path LinkLibrary::besideProgram()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // A failed lookup gives an empty path, which load() then refuses because it is not absolute.
    if (error) return {};
    return program.parent_path() / "liblinkra.so";
}

// Opens the library once. Only an absolute path is opened, so neither the
// current directory nor the loader's search path can supply the code.
bool LinkLibrary::load()
{
    // Only the first call tries to open the library; later calls repeat its outcome, so a failed
    // load is reported only once.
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
    // When the load has failed, resolveTried_ stays false, but load() answers at once from
    // loadTried_, so resolved_ stays null and nothing further is printed.
    if (!resolveTried_[i] && load()) {
        resolveTried_[i] = true;
        resolved_[i] = dlsym(handle_, opNames[i]);
        if (!resolved_[i])
            std::cerr << "vextral: the controller link library " << file_.string() << " has no "
                      << opNames[i] << "; that operation fails\n";
    }
    return resolved_[i];
}

// Each operation calls the library's function of its name, or ends as a call
// without a reply when there is none. Its parameters must be the library's.
#define VEXTRAL_LINK_CALL(name, parameters, arguments, failure)                                    \
    static_assert(std::is_same_v<decltype(&::name), int32_t(*) parameters>,                        \
                  "the parameters of " #name " are not those of linkra.h");                        \
    int32_t LinkLibrary::name parameters                                                           \
    {                                                                                              \
        if (void* address = symbol(Op::name))                                                      \
            return reinterpret_cast<decltype(&::name)>(address) arguments;                         \
        return failure arguments;                                                                  \
    }
VEXTRAL_LINK_OPERATIONS(VEXTRAL_LINK_CALL)
#undef VEXTRAL_LINK_CALL
