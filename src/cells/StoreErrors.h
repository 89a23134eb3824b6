#pragma once
// The errors of the cell store and of virtual memory, by their ErrNo in the error text table, and
// the interfaces through which they are reported. The store decides what each code does; showing
// texts, the out-of-memory rescue and the orderly end belong to the screen and start-up code,
// which implement StoreErrorReporter.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sheetrun::cells {

enum class StoreError : uint8_t {
  kNone = 0,
  kAllVmBuffersLocked = 1,      // "All VM buffers are locked"
  kAllEmsBuffersLocked = 2,     // "All EMS buffers are locked"
  kUnexpectedEmmError = 4,      // "Unexpected EMM error"
  kOutOfMemory = 5,             // "Out of memory"
  kSegmentTableFull = 6,        // "Segment Table full"
  kNameTableCorrupt = 7,        // "Name Table corrupt"
  kNameTableFull = 8,           // "Name Table full"
  kAttributeTableOverflow = 9,  // "Attribute Table overflow"
  kInvalidCoordinate = 10,      // " -- Invalid Coordinate"
  kNotEnoughVmBuffers = 21,     // "Not enough buffers for virtual memory"
  kDiskError = 30,              // "Disk error"
  kUnexpectedError = 31,        // "Unexpected error"
};

inline int ErrNoOf(StoreError e) {
  return static_cast<int>(e);
}

// What one round of the out-of-memory rescue came to.
enum class RescueAnswer : uint8_t {
  kSaved,       // the worksheet was saved: the store gives up the request and goes on
  kAskAgain,    // the save was cancelled or failed: the rescue is offered once more
  kCannotSave,  // no save can be offered now: "Out of memory" and the orderly end
};

class StoreErrorReporter {
 public:
  virtual ~StoreErrorReporter() = default;
  // The error text table's text for err_no.
  virtual std::string_view ErrorText(int err_no) const = 0;
  // Shows a text on the control panel with the error bell; the caller goes on afterwards.
  virtual void ShowStoreError(int err_no, std::string_view text) = 0;
  // One round of the out-of-memory rescue: message 261 "Out of memory. Press [Enter] and save
  // your data", then the file-save command. Every round waits for the user, since the store asks
  // again for as long as the answer is kAskAgain.
  virtual RescueAnswer RescueOutOfMemory() = 0;
  // Shows the text and ends the program in order (by the orderly end's exception).
  virtual void EndAfterStoreError(int err_no, std::string_view text) = 0;
};

// Thrown when a reporter's EndAfterStoreError came back: the store never goes on after an error
// that leaves its pages in doubt.
class StoreFatalError : public std::runtime_error {
 public:
  StoreFatalError(StoreError code, std::string_view text)
      : std::runtime_error(std::string(text)), code_(code) {}
  StoreError Code() const { return code_; }

 private:
  StoreError code_;
};

// Where virtual memory sends its failures (the store's ReportStoreError).
class StoreErrorSink {
 public:
  virtual ~StoreErrorSink() = default;
  virtual void ReportStoreError(StoreError code) = 0;
};

}  // namespace sheetrun::cells
