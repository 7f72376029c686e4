/*
 * Checks, deletes and replaces files. A write has two steps that share one temporary name derived
 * from the target: the bytes are written beside it, then renamed over it, so writeBeside has to
 * succeed before putInPlace is called for the same path.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace engine {

std::string Files::join(std::string_view dir, std::string_view name) {
  // An absolute name replaces dir altogether, as the path operator defines it.
  return (std::filesystem::path(dir) / std::filesystem::path(name)).string();
}

bool Files::exists(const std::string& path) {
  std::error_code ec;
  // A directory, or a path that cannot be examined, counts as not there.
  return std::filesystem::is_regular_file(path, ec);
}

void Files::remove(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) throw std::runtime_error("cannot delete '" + path + "': " + ec.message());
}

namespace {

[[noreturn]] void failWriting(const std::string& path, int err) {
  throw std::runtime_error("cannot write '" + path + "': " + std::generic_category().message(err));
}

}  // namespace

void Files::writeAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
  writeBeside(path, bytes);
  putInPlace(path);
}

void Files::writeBeside(const std::string& path, std::span<const uint8_t> bytes) {
  const std::string tmp = besidePath(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) failWriting(path, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal that arrives before anything was written is no failure; the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept first, since close and unlink may overwrite errno.
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      failWriting(path, err);
    }
    // write may take fewer bytes than asked: if it takes 60 of 100, the next turn asks for the
    // remaining 40.
    done += static_cast<size_t>(n);
  }
  // A full disk can show only when the file is closed.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    failWriting(path, err);
  }
}

void Files::putInPlace(const std::string& path) {
  const std::string tmp = besidePath(path);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    failWriting(path, err);
  }
}

}  // namespace engine
