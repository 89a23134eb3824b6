#pragma once
// The DOS file-sharing rule between two opens of one file: the later open is refused when the
// earlier one denies what it asks for, or when it would deny what the earlier one already has.
// Compatibility mode counts as denying nothing.
#include "host/DosTypes.h"

namespace sheetrun::host {

struct OpenMode {
  DosAccess access = DosAccess::kRead;
  DosShare share = DosShare::kCompatibility;
};

inline bool AccessReads(DosAccess access) {
  return access != DosAccess::kWrite;
}
inline bool AccessWrites(DosAccess access) {
  return access != DosAccess::kRead;
}
inline bool ShareDeniesRead(DosShare share) {
  return share == DosShare::kDenyAll || share == DosShare::kDenyRead;
}
inline bool ShareDeniesWrite(DosShare share) {
  return share == DosShare::kDenyAll || share == DosShare::kDenyWrite;
}

inline bool SharingAllows(const OpenMode& earlier, const OpenMode& later) {
  if (AccessReads(later.access) && ShareDeniesRead(earlier.share)) return false;
  if (AccessWrites(later.access) && ShareDeniesWrite(earlier.share)) return false;
  if (AccessReads(earlier.access) && ShareDeniesRead(later.share)) return false;
  if (AccessWrites(earlier.access) && ShareDeniesWrite(later.share)) return false;
  return true;
}

}  // namespace sheetrun::host
