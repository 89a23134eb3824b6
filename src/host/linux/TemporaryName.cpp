/*
 * Makes temporary file names that carry their writer's host and pid, reads them back, and deletes
 * the files whose writer is gone. Make and OwnerOf must agree on the layout, or SweepLeftovers no
 * longer recognises leftovers. The sweep reports no failure: what it cannot open or remove simply
 * stays.
 */
#include "host/linux/TemporaryName.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>

namespace sheetrun::host {
namespace {

constexpr std::string_view kPrefix = ".~sr-";
constexpr std::string_view kSuffix = ".tmp";

uint64_t RandomBits() {
  uint64_t bits = 0;
  ssize_t got = 0;
  do {
    got = getrandom(&bits, sizeof bits, 0);
  } while (got < 0 && errno == EINTR);
  if (got != static_cast<ssize_t>(sizeof bits)) {
    // Without the kernel's generator the name is still unique to this process; O_EXCL and the
    // retry on a taken name keep it safe, only guessable.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    bits ^= static_cast<uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15ULL ^
            static_cast<uint64_t>(now.tv_sec);
  }
  return bits;
}

bool ParseHex(std::string_view text, uint64_t& value) {
  // from_chars stops at the first character that is no hex digit, so the end must be checked too:
  // "12g4" would otherwise pass as 0x12.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return error == std::errc() && end == text.data() + text.size();
}

bool ProcessGone(pid_t pid) {
  // Signal 0 only tests for existence. EPERM means a live process of another user, so ESRCH alone
  // counts as gone.
  return kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

uint32_t TemporaryName::HostTag() {
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte is left out of the size so that a cut-off name still ends in a zero.
  if (gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
  uint32_t hash = 2166136261u;  // FNV-1a
  for (const char* p = name; *p != '\0'; ++p) {
    hash ^= static_cast<unsigned char>(*p);
    hash *= 16777619u;
  }
  return hash;
}

std::string TemporaryName::Make() {
  // Even a pid of 20 characters gives 55 characters and the final zero, within the 64.
  char name[64];
  std::snprintf(name, sizeof name, ".~sr-%08x-%ld-%016llx.tmp", HostTag(),
                static_cast<long>(getpid()), static_cast<unsigned long long>(RandomBits()));
  return name;
}

std::optional<TemporaryName::Owner> TemporaryName::OwnerOf(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
  std::string_view body =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  size_t first = body.find('-');
  size_t last = body.rfind('-');
  // In "0000002a-1234-00000000000000ff" the dashes are at 8 and 13, which leaves 30 - 13 - 1 = 16
  // digits for the random part.
  if (first != 8 || last == first || body.size() - last - 1 != 16) return std::nullopt;
  uint64_t tag = 0, random = 0;
  if (!ParseHex(body.substr(0, 8), tag) || !ParseHex(body.substr(last + 1), random)) {
    return std::nullopt;
  }
  std::string_view pid_text = body.substr(first + 1, last - first - 1);
  long pid = 0;
  auto [end, error] = std::from_chars(pid_text.data(), pid_text.data() + pid_text.size(), pid);
  // A pid of 0 or below must not get through, because kill would take it for a process group.
  if (error != std::errc() || end != pid_text.data() + pid_text.size() || pid <= 0) {
    return std::nullopt;
  }
  return Owner{static_cast<uint32_t>(tag), static_cast<pid_t>(pid)};
}

void TemporaryName::SweepLeftovers(const std::string& directory) {
  int dir_fd = open(directory.empty() ? "/" : directory.c_str(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (dir_fd < 0) return;
  DIR* dir = fdopendir(dir_fd);
  if (dir == nullptr) {
    close(dir_fd);
    return;
  }
  const uint32_t host = HostTag();
  const pid_t self = getpid();
  while (dirent* entry = readdir(dir)) {
    std::optional<Owner> owner = OwnerOf(entry->d_name);
    // The tag is compared before the pid is tested, since a pid from another machine says nothing
    // about processes here. This process's own files may still be in use.
    if (!owner || owner->host_tag != host || owner->pid == self || !ProcessGone(owner->pid)) {
      continue;
    }
    struct stat st {};
    // Looks at the entry itself, so a link or directory with a matching name is left in place.
    if (fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      unlinkat(dir_fd, entry->d_name, 0);
    }
  }
  // This closes dir_fd as well, which the stream has owned since fdopendir succeeded.
  closedir(dir);
}

}  // namespace sheetrun::host
