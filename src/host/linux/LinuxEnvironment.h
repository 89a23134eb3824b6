#pragma once
// The process environment, as a DOS program reads it. PATH and VMPATH hold host paths: PATH is a
// list joined by ":", where DOS joins by ";", and an absolute host path is a path on drive C:
// (the host's "/"), so both are given in DOS form ("/usr/bin:/opt/app" is read as
// "C:\usr\bin;C:\opt\app"). Every other variable is given as it is.
#include <optional>
#include <string>
#include <string_view>

#include "host/Environment.h"

namespace sheetrun::host {

class LinuxEnvironment : public Environment {
 public:
  std::optional<std::string> Get(std::string_view name) const override;

  // One host path in DOS form: "/x/y" is "C:\x\y"; a relative path keeps its place.
  static std::string DosPathOf(std::string_view host_path);
  // A host search list ("a:b") in DOS form ("A;B").
  static std::string DosPathListOf(std::string_view host_list);
};

}  // namespace sheetrun::host
