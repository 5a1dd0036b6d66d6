// Streams: the abstract stream, memory streams and file streams.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "vcl/Classes.h"

const TClassInfo& TStream::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TStream", &TObject::StaticClass());
  return info;
}
const TClassInfo& TCustomMemoryStream::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TCustomMemoryStream", &TStream::StaticClass());
  return info;
}
const TClassInfo& TMemoryStream::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Plain("TMemoryStream", &TCustomMemoryStream::StaticClass());
  return info;
}
const TClassInfo& TReadOnlyMemoryStream::StaticClass() {
  static const TClassInfo info =
      TClassInfo::Plain("TReadOnlyMemoryStream", &TCustomMemoryStream::StaticClass());
  return info;
}
const TClassInfo& TFileStream::StaticClass() {
  static const TClassInfo info = TClassInfo::Plain("TFileStream", &TStream::StaticClass());
  return info;
}

// ---------------------------------------------------------------------------
// TStream

void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count < 0 || Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || Write(buffer, count) != count) throw EWriteError("Stream write error");
}

// The stream is seeked to its end and then back, so the current position survives.
int64_t TStream::Size() {
  int64_t pos = Seek(0, soFromCurrent);
  int64_t size = Seek(0, soFromEnd);
  Seek(pos, soFromBeginning);
  return size;
}

int64_t TStream::CopyFrom(TStream* source, int64_t count) {
  // A count of 0 copies the whole source from its start, and the whole size is what gets returned.
  if (count == 0) {
    source->SetPosition(0);
    count = source->Size();
  }
  int64_t left = count;
  char buf[16384];
  while (left > 0) {
    int64_t n = std::min<int64_t>(left, sizeof buf);
    // The copy goes in 16 KiB chunks. ReadBuffer throws if the source runs short.
    source->ReadBuffer(buf, n);
    WriteBuffer(buf, n);
    left -= n;
  }
  return count;
}

TComponent* TStream::ReadComponent(TComponent* instance) {
  // When the reader goes out of scope, its destructor returns unread buffered bytes to this
  // stream.
  TReader reader(this, 4096);
  return reader.ReadRootComponent(instance);
}

void TStream::WriteComponent(TComponent* instance) {
  TWriter writer(this, 4096);
  writer.WriteRootComponent(instance);
}

// ---------------------------------------------------------------------------
// Memory streams

void TCustomMemoryStream::SetPointer(const uint8_t* memory, int64_t size) {
  FMemory = memory;
  FSize = size;
}

int64_t TCustomMemoryStream::Read(void* buffer, int64_t count) {
  // A position at or past the end reads nothing and returns 0.
  if (count <= 0 || FPosition >= FSize) return 0;
  int64_t n = std::min(count, FSize - FPosition);
  std::memcpy(buffer, FMemory + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TCustomMemoryStream::Seek(int64_t offset, uint16_t origin) {
  // Origins other than current and end count from the beginning. Seeking past the end is allowed,
  // and only a negative result throws.
  int64_t base = origin == soFromCurrent ? FPosition : (origin == soFromEnd ? FSize : 0);
  int64_t pos = base + offset;
  if (pos < 0) throw EStreamError("Stream seek before its beginning");
  FPosition = pos;
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream* stream) {
  if (FSize > 0) stream->WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const std::string& fileName) {
  TFileStream f(fileName, fmCreate);
  SaveToStream(&f);
}

TMemoryStream::~TMemoryStream() { std::free(FData); }

void TMemoryStream::Reserve(int64_t capacity) {
  if (capacity <= FCapacity) return;
  // Grows by half again, so that many small writes stay linear.
  int64_t grown = FCapacity > (INT64_MAX - 64) / 3 * 2 ? capacity : FCapacity + FCapacity / 2 + 64;
  grown = std::max(grown, capacity);
  // Sizes beyond size_t are refused before realloc, which would otherwise see a truncated size.
  void* p = static_cast<uint64_t>(grown) <= SIZE_MAX
                ? std::realloc(FData, static_cast<size_t>(grown))
                : nullptr;
  if (!p) throw EOutOfMemory("Out of memory while expanding memory stream");
  FData = static_cast<uint8_t*>(p);
  FCapacity = grown;
  // realloc may move the block, so FMemory must follow FData.
  FMemory = FData;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  // FPosition + count must not overflow, since it becomes the new size.
  if (FPosition > INT64_MAX - count) throw EStreamError("Stream write beyond the largest size");
  int64_t end = FPosition + count;
  Reserve(end);
  // Bytes skipped by a seek past the end read as zeros.
  if (FPosition > FSize) std::memset(FData + FSize, 0, static_cast<size_t>(FPosition - FSize));
  std::memcpy(FData + FPosition, buffer, static_cast<size_t>(count));
  FPosition = end;
  if (end > FSize) FSize = end;
  return count;
}

void TMemoryStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError("Invalid stream size");
  Reserve(size);
  // Growth is zero-filled. Shrinking keeps the capacity and moves the position back inside the new
  // size.
  if (size > FSize) std::memset(FData + FSize, 0, static_cast<size_t>(size - FSize));
  FSize = size;
  if (FPosition > size) FPosition = size;
}

void TMemoryStream::Clear() {
  std::free(FData);
  FData = nullptr;
  FCapacity = 0;
  FMemory = nullptr;
  FSize = 0;
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
  // The source is read from its start whatever its position, and this stream ends at position 0.
  stream->SetPosition(0);
  int64_t n = stream->Size();
  SetSize(n);
  if (n > 0) stream->ReadBuffer(FData, n);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream f(fileName, fmOpenRead);
  LoadFromStream(&f);
}

int64_t TReadOnlyMemoryStream::Write(const void*, int64_t) {
  throw EWriteError("Stream write error: the stream is read-only");
}

// ---------------------------------------------------------------------------
// TFileStream

TFileStream::TFileStream(const std::string& fileName, uint16_t mode) : FFileName(fileName) {
  if (mode == fmCreate) {
    // fmCreate makes the file or truncates an existing one to empty, opened for reading and
    // writing.
    FHandle = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (FHandle < 0)
      throw EFCreateError("Cannot create file \"" + fileName + "\": " + std::strerror(errno));
    return;
  }
  // The low two bits of `mode` choose the access. Any value other than write or read-write opens
  // the file read-only.
  int flags =
      (mode & 3) == fmOpenWrite ? O_WRONLY : ((mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY);
  FHandle = ::open(fileName.c_str(), flags | O_CLOEXEC);
  if (FHandle < 0)
    throw EFOpenError("Cannot open file \"" + fileName + "\": " + std::strerror(errno));
  struct stat st;
  // Opening a directory read-only can succeed, so when fstat reports a directory the handle is
  // closed and the open throws.
  if (::fstat(FHandle, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(FHandle);
    FHandle = -1;
    throw EFOpenError("Cannot open file \"" + fileName + "\": it is a directory");
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

namespace {

// Moves `count` bytes by repeated calls of `io(done, left)` (a read or a
// write of `left` bytes at offset `done`), again after a signal; stops at
// the end of the file or at an error. Returns the bytes moved.
template <class Io>
int64_t Transfer(int64_t count, Io io) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n = io(done, static_cast<size_t>(count - done));
    // A call cut short by a signal is retried. A return of 0 means end of file.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

}  // namespace

int64_t TFileStream::Read(void* buffer, int64_t count) {
  auto* p = static_cast<char*>(buffer);
  return Transfer(count,
                  [&](int64_t done, size_t left) { return ::read(FHandle, p + done, left); });
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  const auto* p = static_cast<const char*>(buffer);
  return Transfer(count,
                  [&](int64_t done, size_t left) { return ::write(FHandle, p + done, left); });
}

int64_t TFileStream::Seek(int64_t offset, uint16_t origin) {
  int whence = origin == soFromCurrent ? SEEK_CUR : (origin == soFromEnd ? SEEK_END : SEEK_SET);
  off_t r = ::lseek(FHandle, static_cast<off_t>(offset), whence);
  if (r < 0) throw EStreamError("Cannot seek in file \"" + FFileName + "\"");
  return r;
}

void TFileStream::SetSize(int64_t size) {
  if (::ftruncate(FHandle, static_cast<off_t>(size)) != 0)
    throw EStreamError("Cannot set the size of file \"" + FFileName + "\"");
  // After a truncation the position is moved back inside the new size.
  if (Position() > size) Seek(size, soFromBeginning);
}

// ---------------------------------------------------------------------------

namespace {

[[noreturn]] void FailToCreate(const std::string& fileName, int error) {
  throw EFCreateError("Cannot create file \"" + fileName + "\": " + std::strerror(error));
}

// Opens a new file fileName.tmpXXXXXXXX that did not exist before, neither
// as a file nor as a link (O_EXCL, O_NOFOLLOW); answers its descriptor and
// name. A name somebody else took is passed over for another.
int CreateTemporary(const std::string& fileName, std::string& tmpName) {
  // The generator is seeded once, mixing random_device with the process id.
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    // The suffix is eight hex digits from the low 32 bits of each draw.
    std::snprintf(suffix, sizeof suffix, ".tmp%08llx",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
    tmpName = fileName + suffix;
    const int fd =
        ::open(tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // Only a name that already exists moves on to another try. Any other error throws at once, and
    // 100 taken names throw EEXIST.
    if (errno != EEXIST) FailToCreate(fileName, errno);
  }
  FailToCreate(fileName, EEXIST);
}

// A stream that writes to the temporary file of a replacement; a failed
// write names the file being replaced.
class TReplacementStream : public TStream {
 public:
  TReplacementStream(int fd, const std::string& target) : FHandle(fd), FTarget(target) {}
  // The stream only writes, so a read returns nothing.
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override {
    const char* p = static_cast<const char*>(buffer);
    int64_t done = 0;
    while (done < count) {
      const ssize_t n = ::write(FHandle, p + done, static_cast<size_t>(count - done));
      if (n < 0 && errno == EINTR) continue;
      // A write of 0 bytes would loop forever, so it is reported as EIO.
      if (n <= 0) FailToCreate(FTarget, n == 0 ? EIO : errno);
      done += n;
    }
    return count;
  }
  int64_t Seek(int64_t offset, uint16_t origin) override {
    const int whence =
        origin == soFromCurrent ? SEEK_CUR : (origin == soFromEnd ? SEEK_END : SEEK_SET);
    const off_t r = ::lseek(FHandle, static_cast<off_t>(offset), whence);
    if (r < 0) FailToCreate(FTarget, errno);
    return r;
  }

 private:
  int FHandle;
  // The target is held by reference, so the name passed in must outlive the stream, as
  // ReplaceFileContent's `fileName` does.
  const std::string& FTarget;
};

}  // namespace

// The content goes to a new temporary file beside the target, created so
// that a file or link planted there is never opened, and that file is
// renamed over the target: a failure leaves the old content whole and
// removes the temporary file; the errors of the file system name the
// target, not the temporary file.
void ReplaceFileContent(const std::string& fileName, const std::function<void(TStream*)>& write) {
  std::string tmpName;
  const int fd = CreateTemporary(fileName, tmpName);
  // If `write` throws, the temporary file is closed and removed, and the exception goes on. The
  // target stays as it was.
  try {
    TReplacementStream stream(fd, fileName);
    write(&stream);
  } catch (...) {
    ::close(fd);
    ::unlink(tmpName.c_str());
    throw;
  }
  int error = 0;
  // A failed close can mean the data did not reach the file, so it stops the rename.
  if (::close(fd) != 0) error = errno;
  // rename replaces the target in one step, so readers see either the old content or the new.
  if (error == 0 && std::rename(tmpName.c_str(), fileName.c_str()) == 0) return;
  if (error == 0) error = errno;
  ::unlink(tmpName.c_str());
  FailToCreate(fileName, error);
}

void ReplaceFileContent(const std::string& fileName, const std::string& bytes) {
  // The whole string is written in one WriteBuffer call.
  ReplaceFileContent(fileName, [&bytes](TStream* stream) {
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  });
}
