// A read-only FUSE view of a folder as some FUSE mounts of FAT sticks show one: every
// file mode 0644, and no permission checks (no default_permissions, no access
// handler), so that access(X_OK) says yes for any file while execve refuses it.
//   fatlike FOLDER MOUNTPOINT    (ends, unmounting, on SIGTERM or fusermount -u)
#define FUSE_USE_VERSION 35
#include <fuse3/fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

std::string g_source;

std::string real(const char *path)
{
    return g_source + path;
}

int getattr(const char *path, struct stat *st, fuse_file_info *)
{
    if (lstat(real(path).c_str(), st) != 0)
        return -errno;
    if (S_ISREG(st->st_mode))
        st->st_mode = S_IFREG | 0644;
    return 0;
}

int readdir(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *, fuse_readdir_flags)
{
    DIR *dir = opendir(real(path).c_str());
    if (!dir)
        return -errno;
    while (const dirent *entry = ::readdir(dir))
        fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags(0));
    closedir(dir);
    return 0;
}

int open(const char *path, fuse_file_info *info)
{
    if ((info->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    const int fd = ::open(real(path).c_str(), O_RDONLY);
    if (fd < 0)
        return -errno;
    info->fh = uint64_t(fd);
    return 0;
}

int read(const char *, char *buffer, size_t size, off_t offset, fuse_file_info *info)
{
    const ssize_t n = pread(int(info->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

int release(const char *, fuse_file_info *info)
{
    close(int(info->fh));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fatlike FOLDER MOUNTPOINT\n");
        return 2;
    }
    char *source = realpath(argv[1], nullptr);
    if (!source) {
        std::perror(argv[1]);
        return 1;
    }
    g_source = source;
    fuse_operations ops{};
    ops.getattr = getattr;
    ops.readdir = readdir;
    ops.open = open;
    ops.read = read;
    ops.release = release;
    // Foreground, single-threaded; others may look in (the runs' sandboxed user).
    char name[] = "fatlike", fg[] = "-f", st[] = "-s", o[] = "-o", opts[] = "ro,allow_other,fsname=fatlike";
    char *args[] = {name, fg, st, o, opts, argv[2], nullptr};
    return fuse_main(6, args, &ops, nullptr);
}
