/*
 * Tests the mapping of Windows drive paths onto a drive folder chosen from environment variables,
 * and the lookup of values in connection strings. EnvVar sets or clears one variable for a scope
 * and puts back its earlier value, so cases can set VEXTRAL_DRIVES, XDG_DATA_HOME and HOME in
 * turn. A refused mapping must give an empty result together with a non-empty reason.
 */
#include "platform/db_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name)
    {
        // getenv's text is copied into a string at once, because the setenv or unsetenv that
        // follows may invalidate the pointer.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value clears the variable instead of setting it.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was unset before the scope is unset again, not set to an empty value.
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct MappingCase {
    const char* windowsPath;
    const char* mapped; // nullptr: refused
};

TEST(DrivePaths, MapOntoTheDriveFolderAndNeverLeaveIt)
{
    const EnvVar drives("VEXTRAL_DRIVES", "/srv/drives");
    // The drive letter is lowercased, surrounding spaces trimmed, and doubled separators and "."
    // dropped, while "..." stays an ordinary name. The path is refused if it contains any "..",
    // has nothing after the drive, is drive-relative, relative, UNC, POSIX or empty.
    const MappingCase cases[] = {
        {"d:\\Pvlog\\Rdatabj.mdb", "/srv/drives/d/Pvlog/Rdatabj.mdb"},
        {"D:\\Pvlog\\Rdatabj.mdb", "/srv/drives/d/Pvlog/Rdatabj.mdb"},
        {" d:/Pvlog//Rdatabj.mdb ", "/srv/drives/d/Pvlog/Rdatabj.mdb"},
        {"d:\\Pvlog\\.\\Rdatabj.mdb", "/srv/drives/d/Pvlog/Rdatabj.mdb"},
        {"c:\\...\\x.mdb", "/srv/drives/c/.../x.mdb"},
        {"d:\\Pvlog\\..\\..\\etc\\passwd", nullptr},
        {"d:\\..", nullptr},
        {"d:\\Pvlog\\..", nullptr},
        {"d:\\", nullptr},
        {"d:Rdatabj.mdb", nullptr},
        {"Pvlog\\Rdatabj.mdb", nullptr},
        {"\\\\server\\share\\Rdatabj.mdb", nullptr},
        {"/etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto mapped = mapWindowsPath(c.windowsPath, why);
        if (c.mapped) {
            ASSERT_TRUE(mapped) << c.windowsPath << ": " << why;
            EXPECT_EQ(mapped->string(), c.mapped) << c.windowsPath;
        } else {
            EXPECT_FALSE(mapped) << c.windowsPath << " gave " << mapped->string();
            EXPECT_FALSE(why.empty()) << c.windowsPath;
        }
    }
}

TEST(DrivePaths, DriveFolderFollowsTheEnvironment)
{
    struct Case {
        const char* drives;
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // Order of choice: VEXTRAL_DRIVES if non-empty, else XDG_DATA_HOME/vextral/drives if that is
    // absolute, else HOME/.local/share/vextral/drives, else an empty path.
    const Case cases[] = {
        {"/a", "/x", "/h", "/a"},
        {nullptr, "/x", "/h", "/x/vextral/drives"},
        {"", "/x", "/h", "/x/vextral/drives"},
        {nullptr, "relative", "/h", "/h/.local/share/vextral/drives"},
        {nullptr, nullptr, "/h", "/h/.local/share/vextral/drives"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        const EnvVar drives("VEXTRAL_DRIVES", c.drives);
        const EnvVar xdg("XDG_DATA_HOME", c.xdg);
        const EnvVar home("HOME", c.home);
        EXPECT_EQ(drivesFolder().string(), c.folder);
    }
    // With all three variables unset the drive folder is empty, and mapping a drive path then
    // fails.
    const EnvVar drives("VEXTRAL_DRIVES", nullptr);
    const EnvVar xdg("XDG_DATA_HOME", nullptr);
    const EnvVar home("HOME", nullptr);
    std::string why;
    EXPECT_FALSE(mapWindowsPath("d:\\Pvlog\\Rdatabj.mdb", why));
}

TEST(ConnectionStrings, ValuesAreFoundByKeyInAnyCase)
{
    const char* program = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=d:\\Pvlog\\Rdatabj.mdb;"
                          "Persist Security Info=False";
    // Keys match in any case, spaces around the key and the value are trimmed, and a missing key
    // or an empty string gives "".
    EXPECT_EQ(connectionStringValue(program, "Data Source"), "d:\\Pvlog\\Rdatabj.mdb");
    EXPECT_EQ(connectionStringValue(program, "provider"), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(connectionStringValue(" DATA SOURCE = e:\\x.mdb ;", "Data Source"), "e:\\x.mdb");
    EXPECT_EQ(connectionStringValue("Provider=x", "Data Source"), "");
    EXPECT_EQ(connectionStringValue("", "Data Source"), "");
}

} // namespace
