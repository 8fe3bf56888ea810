// The texts of the coded configuration rows: the read-back text per code,
// the row's own texts and number applied.
#include "config/code_texts.h"

#include <gtest/gtest.h>

namespace {

// The list has entries for codes 0 and 1, and a read-back text table for codes 0, 1 and 5.
TEST(CodeTexts, ACodeWithoutTextHasNone)
{
    static constexpr const char* entries[] = {"0:a ", "1:b "};
    // Code 1's flag asks for the row's number to be appended, so with number "2" its text reads
    // "B2".
    static constexpr config::CodeText texts[] = {{0, "A"}, {1, "B", true}, {5, "F"}};
    static constexpr config::CodeList list{entries, texts};
    // The row's own text for code 5 is used in place of the list's "F".
    static constexpr config::CodeText own[] = {{5, "own"}};
    const config::ConfigRow row{.reg = config::parameter("KeyLock"),
                                .tab = 1,
                                .columns = nullptr,
                                .line = 0,
                                .name = "",
                                .list = &list,
                                .ownTexts = own,
                                .number = "2"};
    const config::CodeTexts shown(row);
    EXPECT_EQ(*shown.text(0), "A");
    EXPECT_EQ(*shown.text(1), "B2");
    EXPECT_EQ(*shown.text(5), "own");
    // A code in neither table, such as a negative code or the -8888 read failure, gives nullptr
    // rather than an empty text.
    for (int32_t code : {2, 3, 6, -1, -8888, 32767})
        EXPECT_EQ(shown.text(code), nullptr) << code;
}

} // namespace
