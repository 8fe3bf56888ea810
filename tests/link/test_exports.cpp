// What liblinkra.so shows to the program that loads it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "linkra.h"

namespace {

// Together with InstrumentOperations, this is exactly the set of names the library must define
// dynamically. The first test fails on any name missing or extra.
const std::set<std::string> Operations = {
    "OpenPort_Modbus", "ClosePort_Modbus", "GetPort_Status", "Get_4X_D1",   "Get_4X_UnD1",
    "Get_3X_D1",       "Get_3X_UnD1",      "Get_4X_D8",      "Get_4X_UnD8", "Get_3X_D8",
    "Get_3X_UnD8",     "Get_4X_D16",       "Get_4X_DX",      "Get_3X_DX",   "Get_4X_DR1",
    "Get_3X_DR1",      "Get_3X_DR8",       "Set_4X_D1",      "Set_4X_D16",  "Get_0X_B16",
    "Get_1X_B16",      "Get_0X_Bit1",      "Get_1X_Bit1",    "Set_0X_Bit1", "Rst_0X_Bit1",
    "Get_FuD",
};

// The fixed-register operations for other makers' instruments.
const std::set<std::string> InstrumentOperations = {
    "Get_3500SegSP",  "Get_818PV",        "Get_818SV",       "Set_818SV",      "Get_JT_BitPV",
    "Get_JT_PV",      "Get_Computer_S",   "Get_Slope_ADJ",   "Get_Slow_Time",  "Get_Slow_CTime",
    "Get_Over_A",     "Get_Limit_A",      "Get_Over_V",      "Get_Limit_V",    "Get_Input_S",
    "Get_Load_V",     "Get_Load_A",       "Get_Load_B",      "Get_Load_C",     "Set_Computer_S",
    "Set_Slow_Time",  "Set_Slow_CTime",   "Set_Over_A",      "Set_Limit_A",    "Set_Over_V",
    "Set_Limit_V",    "Get_WestPV",       "Get_WestSV",      "Set_WestSV",     "Get_2604PV",
    "Get_2604SV",     "Set_2604SV",       "Get_2604OP",      "Get_2604AM",     "Set_2604AM",
    "Get_2604PRun",   "Set_2604PRun",     "Set_2604P1",      "Get_2604SegNo",  "Get_2604LP1SV",
    "Get_2604LP2SV",  "Set_2604LP1SV",    "Set_2604LP2SV",   "Get_2604PRTime", "Set_2604PRTime",
    "Get_2604ProgRT", "Get_2604SegLTime", "Get_2604ProgLRT", "Get_JETTER_8DD", "Get_JETTER_DD",
    "Get_FUJIPXR_PV", "Get_FUJIPXR_SV",   "Set_FUJIPXR_SV",  "Get_Jinnou_PV",  "Get_Jinnou_SV",
    "Set_Jinnou_SV",  "Get_Shinko_SV",    "Get_Shinko_Run",  "Get_Shinko_PV",  "Get_Shinko_MV",
    "Set_Shinko_SV",  "Set_Shinko_Run",   "Set_Shinko_MV",   "Get_EuPV",       "Get_EuSV",
    "Set_EuSV",
};

// The names of the symbols that a 64-bit ELF shared object defines in its dynamic table.
std::set<std::string> definedDynamicSymbols(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    // A file that cannot be read, or is shorter than an ELF header, yields no names, so the
    // comparison fails instead of passing vacuously.
    if (image.size() < sizeof(Elf64_Ehdr)) return names;
    const char* base = image.data();
    auto* header = reinterpret_cast<const Elf64_Ehdr*>(base);
    // Section headers sit at e_shoff. Each SHT_DYNSYM section names its string table through
    // sh_link, and each st_name is an offset into that table.
    auto* sections = reinterpret_cast<const Elf64_Shdr*>(base + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM) continue;
        const char* strings = base + sections[sections[i].sh_link].sh_offset;
        auto* symbols = reinterpret_cast<const Elf64_Sym*>(base + sections[i].sh_offset);
        size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        // Entry 0 of a symbol table is the reserved null symbol, so counting starts at 1.
        // SHN_UNDEF entries are imports from other libraries, not definitions.
        for (size_t k = 1; k < count; ++k)
            if (symbols[k].st_shndx != SHN_UNDEF) names.insert(strings + symbols[k].st_name);
    }
    return names;
}

TEST(SharedLibrary, exportsTheOperationsAndNothingElse)
{
    std::set<std::string> all = Operations;
    all.insert(InstrumentOperations.begin(), InstrumentOperations.end());
    // Equality, not inclusion: a helper left visible fails this test as surely as a missing
    // operation.
    EXPECT_EQ(definedDynamicSymbols(LINKRA_LIBRARY_PATH), all);
}

TEST(SharedLibrary, servesItsOperationsThroughRunTimeBinding)
{
    // RTLD_NOW resolves every reference at load time, so an unresolved one makes dlopen fail here
    // instead of at a later call.
    void* library = dlopen(LINKRA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const std::string& name : InstrumentOperations)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
    for (const std::string& name : Operations)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
    // A function used only inside the library must not be reachable by name.
    EXPECT_EQ(dlsym(library, "ModbusTransact"), nullptr);

    using FuD = float (*)(int32_t, int32_t, float*);
    using Open = int32_t (*)(int32_t, int32_t, int32_t);
    using Read = int32_t (*)(int32_t, int32_t, int32_t);
    // Calling through the bare pointers shows the exports work when bound at run time. Each
    // pointer type must match the exported signature exactly, and the float results are compared
    // for exact equality.
    float values[8] = {};
    EXPECT_EQ(reinterpret_cast<FuD>(dlsym(library, "Get_FuD"))(1, 1, values), 1.11223f);
    EXPECT_EQ(values[7], 9.616355f);
    // Error results must also come back through the run-time pointers: a refused open, and a read
    // on port 200 that fails with LINKRA_COMM_FAIL.
    EXPECT_EQ(reinterpret_cast<Open>(dlsym(library, "OpenPort_Modbus"))(1, 9, 0),
              LINKRA_BAD_PARAMETER);
    EXPECT_EQ(reinterpret_cast<Read>(dlsym(library, "Get_4X_D1"))(200, 1, 1), LINKRA_COMM_FAIL);
    dlclose(library);
}

} // namespace
