/*
 * Asks the kernel what this process may do with a path and which files it holds open, and mounts
 * and unmounts volumes. The access, listing and unmount calls hand back errno through `error`.
 * mountVolume is the long path: it runs the mount program first, and when that fails it settles
 * the file system type, has fuseMountCommand choose a FUSE program and runs that instead.
 */
#include "os/drives/DriveAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>

#include "os/Files.h"
#include "os/drives/BlockDevice.h"
#include "os/drives/MountTable.h"
#include "os/drives/ProgramRun.h"
#include "os/drives/VolumeProbe.h"

namespace os::drives {

bool canAccess(const std::string& path, bool read, bool write, bool execute, int& error)
{
    int mode = (read ? R_OK : 0) | (write ? W_OK : 0) | (execute ? X_OK : 0);
    // With no right asked for, the check is only whether the path exists.
    if (mode == 0)
        mode = F_OK;
    if (path.empty() || faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) != 0) {
        error = path.empty() ? ENOENT : errno;
        return false;
    }
    error = 0;
    return true;
}

bool openFilesUnder(const std::string& folder, std::vector<std::string>& files, int& error,
                    const std::string& fdFolder)
{
    files.clear();
    struct DirCloser {
        void operator()(DIR* d) const { closedir(d); }
    };
    std::unique_ptr<DIR, DirCloser> dir(opendir(fdFolder.c_str()));
    if (!dir) {
        error = errno;
        return false;
    }
    // isPathUnder expects no slash at the end: with "/media/a/" it would look for a second slash
    // after it and miss "/media/a/x". A lone "/" is kept.
    std::string prefix = folder;
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    // opendir's own descriptor shows up in the listing of /proc/self/fd too and must not count as
    // a file held open.
    const int ownFd = dirfd(dir.get());
    while (dirent* e = readdir(dir.get())) {
        if (e->d_name[0] == '.')
            continue;
        if (std::to_string(ownFd) == e->d_name)
            continue;
        char target[PATH_MAX];
        const std::string link = fdFolder + "/" + e->d_name;
        // readlink adds no NUL, so the name is built from the returned length. Pipes and sockets
        // give targets without a leading slash, which an absolute folder does not match.
        const ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
        if (n <= 0)
            continue;  // closed meanwhile
        const std::string path(target, static_cast<size_t>(n));
        if (isPathUnder(path, prefix))
            files.push_back(path);
    }
    error = 0;
    return true;
}

bool unmountAt(const std::string& mountPoint, int& error)
{
    if (umount2(mountPoint.c_str(), 0) != 0) {
        error = errno;
        return false;
    }
    error = 0;
    return true;
}

bool isEffectiveRoot()
{
    return geteuid() == 0;
}

bool isDirectory(const std::string& path)
{
    return os::isDirectory(path, true);
}

bool fuseMountCommand(const std::string& type, const std::string& device, const std::string& mountPoint,
                      std::string& program, std::vector<std::string>& arguments)
{
    if (type == "exfat") {
        // A block-device mount of its own.
        program = "/usr/sbin/mount.exfat-fuse";
        arguments = {device, mountPoint};
    } else if (type == "vfat") {
        // fusefat writes only when asked to ("rw+").
        program = "/usr/bin/fusefat";
        arguments = {"-o", "rw+,blkdev,fsname=" + device, device, mountPoint};
    } else {
        return false;
    }
    int error = 0;
    return canAccess(program, false, false, true, error);
}

bool mountVolume(const std::string& device, const std::string& mountPoint, const std::string& type, int timeoutMs,
                 std::string& output)
{
    std::vector<std::string> args;
    if (!type.empty())
        args = {"-t", type};
    args.push_back(device);
    args.push_back(mountPoint);
    ProgramResult run = runProgram("/usr/bin/mount", args, timeoutMs);
    output = run.output;
    if (run.exited && run.exitStatus == 0)
        return true;
    std::string fuseType = type;
    // Without a given type the device is probed, but only for the two types that have a FUSE
    // program. If that fails, fuseType stays empty and fuseMountCommand returns false.
    if (fuseType.empty()) {
        std::uint32_t major = 0, minor = 0;
        VolumeIdentity identity;
        if (deviceNumberOfNode(device, major, minor)
            && probeFileSystemType(major, minor, device, {"exfat", "vfat"}, identity))
            fuseType = identity.type;
    }
    std::string program;
    // This replaces the mount arguments in args. When it returns false, output still holds what
    // the mount program said.
    if (!fuseMountCommand(fuseType, device, mountPoint, program, args))
        return false;
    run = runProgram(program, args, timeoutMs);
    output = run.output;
    return run.exited && run.exitStatus == 0;
}

} // namespace os::drives
