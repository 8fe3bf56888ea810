#pragma once
// The immutable flag of a file, which binds the super-user too: the tests
// make a file unwritable with it where the mode bits do not bind. Header
// only, for the soak run as well.
#include <filesystem>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Sets or clears the flag; false where the file system has none or the file
// does not open.
inline bool setImmutable(const std::filesystem::path& file, bool on)
{
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}
