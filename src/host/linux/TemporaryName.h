#pragma once
// Names of the files a run writes before they take the place of the file they replace:
//
//   .~sr-HHHHHHHH-PID-RRRRRRRRRRRRRRRR.tmp
//
// HHHHHHHH is a hash of the machine's host name and PID the writing process, so that a run can
// tell a leftover of a process that is gone (killed, crashed) from one another run is still
// writing, also in a directory that several machines share; the random part makes the name
// impossible to guess or race for. The leading dot hides the file from DOS listings.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sheetrun::host {

class TemporaryName {
 public:
  struct Owner {
    uint32_t host_tag = 0;
    pid_t pid = 0;
  };

  // A new name for this process (fresh random part at every call).
  static std::string Make();
  // The writer of a name made by Make, or nothing for any other name.
  static std::optional<Owner> OwnerOf(std::string_view name);
  // This machine's tag.
  static uint32_t HostTag();

  // Removes from the host directory the temporaries of this machine's processes that no longer
  // exist. Files of live processes, of other machines and of other names are left alone.
  static void SweepLeftovers(const std::string& directory);
};

}  // namespace sheetrun::host
