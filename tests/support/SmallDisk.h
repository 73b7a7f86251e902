#pragma once
// A real full disk for the tests that must see one: a memory file system of a few hundred KB
// mounted on a fresh folder (root only; elsewhere the test is skipped), and a write call that
// fails as a full disk does, for the tests that inject it instead.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "core/persistence/CheckedFiles.h"

namespace testsupport {

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes) {
        root = dir.path() / "disk";
        std::filesystem::create_directory(root);
        if (::geteuid() != 0) return;
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        mounted = ::mount("tmpfs", root.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted) ::umount2(root.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return mounted; }
    // A folder on the small disk, ending without '/'.
    std::string path(const std::string& name = "") const { return name.empty() ? root.string() : (root / name).string(); }
    // Fills what is left of the disk but `keepBytes` with one file.
    void fillLeaving(uint64_t keepBytes) const {
        const std::filesystem::space_info space = std::filesystem::space(root);
        const uint64_t fill = space.available > keepBytes ? space.available - keepBytes : 0;
        std::FILE* file = std::fopen((root / "filler").c_str(), "wb");
        if (!file) return;
        std::string block(4096, 'f');
        for (uint64_t written = 0; written < fill;) {
            const size_t n = size_t(std::min<uint64_t>(block.size(), fill - written));
            if (std::fwrite(block.data(), 1, n, file) != n) break;
            written += n;
        }
        std::fclose(file);
    }

private:
    TempDir dir;
    std::filesystem::path root;
    bool mounted = false;
};

// The write call of a disk that takes `budget` more bytes and then is full.
struct FullDiskWrites {
    static inline std::atomic<int64_t> budget{0};
    static ssize_t write(int fd, const void* bytes, size_t size) {
        const int64_t left = budget.load();
        if (left <= 0) {
            errno = ENOSPC;
            return -1;
        }
        const size_t n = size_t(std::min<int64_t>(left, int64_t(size)));
        budget -= int64_t(n);
        return ::write(fd, bytes, n);
    }
};

// Puts a full disk (after `budget` bytes) in place of write(2) for the scope.
class InjectedFullDisk {
public:
    explicit InjectedFullDisk(int64_t budget = 0) {
        FullDiskWrites::budget = budget;
        game::setFileWriteCall(&FullDiskWrites::write);
    }
    ~InjectedFullDisk() { game::setFileWriteCall(nullptr); }
    InjectedFullDisk(const InjectedFullDisk&) = delete;
    InjectedFullDisk& operator=(const InjectedFullDisk&) = delete;
};

} // namespace testsupport
