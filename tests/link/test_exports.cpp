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

const std::set<std::string> Operations = {
    "OpenPort_Modbus", "ClosePort_Modbus", "GetPort_Status", "Get_4X_D1",   "Get_4X_UnD1",
    "Get_3X_D1",       "Get_3X_UnD1",      "Get_4X_D8",      "Get_4X_UnD8", "Get_3X_D8",
    "Get_3X_UnD8",     "Get_4X_D16",       "Get_4X_DX",      "Get_3X_DX",   "Get_4X_DR1",
    "Get_3X_DR1",      "Get_3X_DR8",       "Set_4X_D1",      "Set_4X_D16",  "Get_0X_B16",
    "Get_1X_B16",      "Get_0X_Bit1",      "Get_1X_Bit1",    "Set_0X_Bit1", "Rst_0X_Bit1",
    "Get_FuD",
};

// The names of the symbols that a 64-bit ELF shared object defines in its dynamic table.
std::set<std::string> definedDynamicSymbols(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (image.size() < sizeof(Elf64_Ehdr)) return names;
    const char* base = image.data();
    auto* header = reinterpret_cast<const Elf64_Ehdr*>(base);
    auto* sections = reinterpret_cast<const Elf64_Shdr*>(base + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM) continue;
        const char* strings = base + sections[sections[i].sh_link].sh_offset;
        auto* symbols = reinterpret_cast<const Elf64_Sym*>(base + sections[i].sh_offset);
        size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (size_t k = 1; k < count; ++k)
            if (symbols[k].st_shndx != SHN_UNDEF) names.insert(strings + symbols[k].st_name);
    }
    return names;
}

TEST(SharedLibrary, exportsTheOperationsAndNothingElse)
{
    EXPECT_EQ(definedDynamicSymbols(LINKRA_LIBRARY_PATH), Operations);
}

TEST(SharedLibrary, servesItsOperationsThroughRunTimeBinding)
{
    void* library = dlopen(LINKRA_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const std::string& name : Operations)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
    EXPECT_EQ(dlsym(library, "ModbusTransact"), nullptr);

    using FuD = float (*)(int32_t, int32_t, float*);
    using Open = int32_t (*)(int32_t, int32_t, int32_t);
    using Read = int32_t (*)(int32_t, int32_t, int32_t);
    float values[8] = {};
    EXPECT_EQ(reinterpret_cast<FuD>(dlsym(library, "Get_FuD"))(1, 1, values), 1.11223f);
    EXPECT_EQ(values[7], 9.616355f);
    EXPECT_EQ(reinterpret_cast<Open>(dlsym(library, "OpenPort_Modbus"))(1, 9, 0),
              LINKRA_BAD_PARAMETER);
    EXPECT_EQ(reinterpret_cast<Read>(dlsym(library, "Get_4X_D1"))(200, 1, 1), LINKRA_COMM_FAIL);
    dlclose(library);
}

} // namespace
