// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into the record's tests (LD_PRELOAD): statfs(2) and fstatfs(2) say NFS for
// the folder KEISAN_TEST_NFS_FOLDER names and everything under it, read at each call, and
// pass every other call on as it was.
#include <dlfcn.h>
#include <linux/magic.h>
#include <sys/statfs.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool underTheFolder(const char* path) {
    const char* folder = std::getenv("KEISAN_TEST_NFS_FOLDER");
    if (folder == nullptr || *folder == '\0') return false;
    char real[PATH_MAX], top[PATH_MAX];
    if (realpath(path, real) == nullptr || realpath(folder, top) == nullptr) return false;
    const size_t length = std::strlen(top);
    return std::strncmp(real, top, length) == 0 && (real[length] == '\0' || real[length] == '/');
}

bool fileUnderTheFolder(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    return underTheFolder(link);
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

template <typename Info>
int said(int result, Info* info, bool nfs) {
    if (result == 0 && nfs) info->f_type = NFS_SUPER_MAGIC;
    return result;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int statfs(const char* path, struct statfs* info) noexcept {
    static const auto real = next<int (*)(const char*, struct statfs*)>("statfs");
    return said(real(path, info), info, underTheFolder(path));
}

__attribute__((visibility("default"))) int statfs64(const char* path, struct statfs64* info) noexcept {
    static const auto real = next<int (*)(const char*, struct statfs64*)>("statfs64");
    return said(real(path, info), info, underTheFolder(path));
}

__attribute__((visibility("default"))) int fstatfs(int fd, struct statfs* info) noexcept {
    static const auto real = next<int (*)(int, struct statfs*)>("fstatfs");
    return said(real(fd, info), info, fileUnderTheFolder(fd));
}

__attribute__((visibility("default"))) int fstatfs64(int fd, struct statfs64* info) noexcept {
    static const auto real = next<int (*)(int, struct statfs64*)>("fstatfs64");
    return said(real(fd, info), info, fileUnderTheFolder(fd));
}

}  // extern "C"
