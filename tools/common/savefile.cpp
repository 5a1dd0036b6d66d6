/*
 * Replaces a file's content through a temporary sibling. CreateTemporary opens a fresh file beside
 * the target under a random name. WriteAll pushes every byte into it, and SaveFileReplacing closes
 * it and renames it over the target. On any failure SaveFileReplacing unlinks the temporary file
 * and raises EFCreateError with the first error seen.
 */
#include "savefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "vcl/Classes.h"

namespace {

[[noreturn]] void Fail(const std::string& fileName, int error) {
  throw EFCreateError("Cannot create file \"" + fileName + "\": " + std::strerror(error));
}

// Opens a new file fileName.tmpXXXXXXXX that did not exist before, neither
// as a file nor as a link; answers its descriptor and name.
int CreateTemporary(const std::string& fileName, std::string& tmpName) {
  // Seeded once per process from the random device mixed with the process id, so processes started
  // at the same moment still draw different suffixes.
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".tmp%08llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
    tmpName = fileName + suffix;
    const int fd =
        ::open(tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // Only a name collision leads to another try; any other open error fails at once with that
    // errno.
    if (errno != EEXIST) Fail(fileName, errno);
  }
  Fail(fileName, EEXIST);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that moves no bytes sets no errno, so EIO is set to give the caller a cause to
      // report.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void SaveFileReplacing(const std::string& fileName, const std::string& bytes) {
  std::string tmpName;
  const int fd = CreateTemporary(fileName, tmpName);
  int error = 0;
  if (!WriteAll(fd, bytes)) error = errno;
  // A close error counts too, but never hides an earlier write error.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(tmpName.c_str(), fileName.c_str()) == 0) return;
  // Reached only when rename failed, so errno here is rename's.
  if (error == 0) error = errno;
  ::unlink(tmpName.c_str());
  Fail(fileName, error);
}
