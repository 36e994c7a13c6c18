// Files for the tests of the library and the export: a private current directory, whole
// files written and read back as bytes, and two ways for writes to run out of space: a
// small tmpfs (root only) and a limit on the size of any file (anyone).
#pragma once
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/scenario.h"

// A fresh directory that is the current directory for the object's lifetime.
struct workdir {
    std::string path;
    std::string old;
    workdir() : path(temp_dir()), old(std::filesystem::current_path().string()) {
        std::filesystem::current_path(path);
    }
    ~workdir() {
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    workdir(const workdir&) = delete;
    workdir& operator=(const workdir&) = delete;
};

inline void put_file(const std::string& name, const std::string& bytes) {
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string get_file(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline bool has_file(const std::string& name) { return std::filesystem::exists(name); }

// A tmpfs of `bytes` mounted on a new directory `at` (relative to the current one).
// mounted is false where mounting is not allowed; the test then skips.
struct small_fs {
    std::string at;
    bool mounted = false;
    small_fs(const std::string& dir, long bytes) : at(dir) {
        std::filesystem::create_directory(at);
        std::string opt = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted = mount("tmpfs", at.c_str(), "tmpfs", 0, opt.c_str()) == 0;
    }
    ~small_fs() {
        if (mounted) umount2(at.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove_all(at, ec);
    }
    small_fs(const small_fs&) = delete;
    small_fs& operator=(const small_fs&) = delete;
};

// Fills the file system under `file` until no byte more fits, then gives back `spare`
// bytes (rounded by the file system to whole pages).
inline void fill_up(const std::string& file, long spare) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return;
    std::setvbuf(f, nullptr, _IONBF, 0);
    static const std::string chunk(4096, 'x');
    long put = 0;
    while (std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size()) put += 4096;
    std::fclose(f);
    put = static_cast<long>(std::filesystem::file_size(file));
    if (spare > 0) std::filesystem::resize_file(file, put > spare ? put - spare : 0);
}

// While it lives, no file of the process may grow past `bytes`: a write beyond the limit
// fails with EFBIG on any file system, as a full disk fails with ENOSPC, and needs no
// privilege. SIGXFSZ, which would end the process, is ignored meanwhile.
struct fsize_limit {
    rlimit old{};
    struct sigaction oldact {};
    explicit fsize_limit(long bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        struct sigaction ign {};
        ign.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ign, &oldact);
        rlimit lim = old;
        lim.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~fsize_limit() {
        setrlimit(RLIMIT_FSIZE, &old);
        sigaction(SIGXFSZ, &oldact, nullptr);
    }
    fsize_limit(const fsize_limit&) = delete;
    fsize_limit& operator=(const fsize_limit&) = delete;
};
