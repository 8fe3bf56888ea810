/*
 * Reads values from connection strings and maps Windows drive paths onto a folder tree on this
 * machine. connectionStringValue walks the semicolon-separated items and compares each trimmed key
 * without regard to case. mapWindowsPath checks the drive prefix and takes the root folder from
 * drivesFolder, which reads environment variables. It then appends the remaining path parts under
 * a folder named for the lower-cased drive letter, and reports in `why` the reason for any
 * refusal.
 */
#include "db_path.h"

#include <cctype>
#include <cstdlib>

namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool sameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An environment variable, or empty when it is unset or empty.
std::filesystem::path fromEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

} // namespace

std::string connectionStringValue(std::string_view connection, std::string_view key)
{
    // The first matching item wins, and an item without '=' is skipped. The value is everything
    // after the first '=', so it may hold '=' itself. For example, "Provider=x; Data Source =
    // d:\a.mdb ;" with key "data source" gives "d:\a.mdb".
    while (!connection.empty()) {
        const size_t semicolon = connection.find(';');
        const std::string_view item = connection.substr(0, semicolon);
        const size_t equals = item.find('=');
        if (equals != std::string_view::npos && sameWord(trimmed(item.substr(0, equals)), key))
            return std::string(trimmed(item.substr(equals + 1)));
        if (semicolon == std::string_view::npos) break;
        connection.remove_prefix(semicolon + 1);
    }
    return {};
}

std::filesystem::path drivesFolder()
{
    // VEXTRAL_DRIVES is taken as it stands, even when it is relative.
    if (auto drives = fromEnv("VEXTRAL_DRIVES"); !drives.empty()) return drives;
    // XDG says a relative value is to be ignored.
    if (auto data = fromEnv("XDG_DATA_HOME"); data.is_absolute())
        return data / "vextral" / "drives";
    if (auto home = fromEnv("HOME"); !home.empty())
        return home / ".local" / "share" / "vextral" / "drives";
    return {};
}

std::optional<std::filesystem::path> mapWindowsPath(std::string_view windowsPath, std::string& why)
{
    windowsPath = trimmed(windowsPath);
    // The path needs at least three characters: a letter, a colon, then either a backslash or a
    // slash.
    if (windowsPath.size() < 3 || !std::isalpha(static_cast<unsigned char>(windowsPath[0])) ||
        windowsPath[1] != ':' || (windowsPath[2] != '\\' && windowsPath[2] != '/')) {
        why = "it does not begin with a drive letter and a backslash";
        return std::nullopt;
    }
    const std::filesystem::path drives = drivesFolder();
    if (drives.empty()) {
        why = "neither VEXTRAL_DRIVES, XDG_DATA_HOME nor HOME is set";
        return std::nullopt;
    }
    std::filesystem::path mapped =
        drives / std::string(1, char(std::tolower(static_cast<unsigned char>(windowsPath[0]))));
    std::string_view rest = windowsPath.substr(3);
    bool named = false;
    // Parts made empty by doubled separators, and parts that are ".", add nothing. For example,
    // "d:\Pvlog\\.\x.mdb" becomes <drives>/d/Pvlog/x.mdb. A ".." anywhere refuses the whole path,
    // even where it would stay inside the drive.
    while (!rest.empty()) {
        const size_t sep = rest.find_first_of("\\/");
        const std::string_view part = rest.substr(0, sep);
        if (part == "..") {
            why = "it leaves its drive folder";
            return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            mapped /= std::string(part);
            named = true;
        }
        if (sep == std::string_view::npos) break;
        rest.remove_prefix(sep + 1);
    }
    // "d:\" or "d:\.\" add no part, so they name only the drive folder.
    if (!named) {
        why = "it names no file";
        return std::nullopt;
    }
    return mapped;
}
