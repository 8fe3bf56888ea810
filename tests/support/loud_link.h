// A base for fakes that answer only the operations a test or benchmark
// means to call: any other operation ends the program with its name on
// standard error, so that a call the fake was not written for is never
// taken for a silent line.
#pragma once

#include "core/controller_link.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>

#define VEXTRAL_LINK_LOUD(name, parameters, arguments, ...)                                        \
    int32_t name parameters override                                                               \
    {                                                                                              \
        static_cast<void>(std::forward_as_tuple arguments);                                        \
        std::fprintf(stderr, "a fake link does not implement " #name ", which was called\n");      \
        std::abort();                                                                              \
    }
class LoudLink : public ControllerLink {
public:
    VEXTRAL_LINK_OPERATIONS(VEXTRAL_LINK_LOUD)
};
#undef VEXTRAL_LINK_LOUD
