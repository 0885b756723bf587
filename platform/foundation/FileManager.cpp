#include "platform/foundation/FileManager.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/foundation/Clock.h"

namespace fs = std::filesystem;

namespace foundation {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path ensureDirectory(fs::path path) {
    std::error_code ignored;
    fs::create_directories(path, ignored);
    return path;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Flushes a folder's entry list so a rename in it survives a power cut.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

fs::path FileManager::homeDirectory() {
    if (auto home = environment("ZENTROVA_HOME"); !home.empty()) {
        return ensureDirectory(home);
    }
    if (auto xdg = environment("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
        return ensureDirectory(fs::path(xdg) / "zentrova");
    }
    auto home = environment("HOME");
    if (home.empty()) {
        // A service started without HOME: ask the user database, as the shell would.
        std::vector<char> buffer(16384);
        struct passwd entry {};
        struct passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir) {
            home = found->pw_dir;
        }
    }
    if (home.empty()) {
        home = ".";
    }
    return ensureDirectory(fs::path(home) / ".local" / "share" / "zentrova");
}

fs::path FileManager::documentsDirectory() {
    return ensureDirectory(homeDirectory() / "Documents");
}

fs::path FileManager::cachesDirectory() {
    return ensureDirectory(homeDirectory() / "Library" / "Caches");
}

fs::path FileManager::preferencesDirectory() {
    return ensureDirectory(homeDirectory() / "Library" / "Preferences");
}

std::optional<Bytes> FileManager::readFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> FileManager::readTextFile(const fs::path& path) {
    auto bytes = readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool FileManager::writeAtomically(const fs::path& path,
                                  std::span<const std::uint8_t> bytes,
                                  std::optional<mode_t> mode) {
    if (path.filename().empty()) {
        return false;
    }
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!createDirectories(dir)) {
        return false;
    }
    // mkstemp creates the file with 0600, so nothing is ever readable by others before fchmod.
    std::string temp = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fchmod(fd, mode.value_or(0644)) == 0 && writeAll(fd, bytes.data(), bytes.size()) &&
              ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(dir);
    return true;
}

bool FileManager::writeAtomically(const fs::path& path, std::string_view text, std::optional<mode_t> mode) {
    return writeAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                           mode);
}

bool FileManager::fileExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileManager::isDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileManager::removeItem(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec && !fs::exists(fs::symlink_status(path, ec));
}

bool FileManager::createDirectories(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

std::optional<std::vector<fs::path>> FileManager::contentsOfDirectory(const fs::path& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) {
        return std::nullopt;
    }
    std::vector<fs::path> entries;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            return std::nullopt;
        }
        entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::optional<double> FileManager::modificationDate(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9;
}

std::optional<mode_t> FileManager::permissions(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return st.st_mode & 07777;
}

bool FileManager::setPermissions(const fs::path& path, mode_t mode) {
    return ::chmod(path.c_str(), mode) == 0;
}

std::optional<fs::path> FileManager::moveAside(const fs::path& path, std::string_view reason) {
    if (!fileExists(path)) {
        return std::nullopt;
    }
    const auto seconds = static_cast<long long>(std::floor(nowSeconds()));
    const std::string base =
        path.filename().string() + "." + std::string(reason) + "-" + std::to_string(seconds);
    for (int attempt = 1; attempt < 1000; ++attempt) {
        fs::path target = path.parent_path() / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
        if (fileExists(target)) {
            continue;
        }
        std::error_code ec;
        fs::rename(path, target, ec);
        if (ec) {
            return std::nullopt;
        }
        return target;
    }
    return std::nullopt;
}

}  // namespace foundation
