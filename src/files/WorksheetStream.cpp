/*
 * Gives the record layer one way to read and write both forms of file. Start must succeed before
 * Read works, and End shuts reading off for good. On output, Start comes before the first Write
 * and Finish after the last.
 */
#include "files/WorksheetStream.h"

#include <algorithm>
#include <cstring>

#include "files/WorksheetFormat.h"

namespace sheetrun::files {

WorksheetInput::StartResult WorksheetInput::Start() {
  uint8_t head[4] = {};
  size_t got = file_.Read(head, sizeof head);
  if (file_.Failed()) return StartResult::kIoError;
  // A file shorter than four bytes has no magic, so it can still start as a plain one.
  bool magic = got == sizeof head && std::memcmp(head, wks::kPackedMagic.data(), sizeof head) == 0;
  if (magic != packed_) return StartResult::kWrongForm;
  if (packed_) {
    decoder_.DecoderStart(file_);
  } else {
    std::memcpy(lead_, head, got);
    lead_count_ = got;
  }
  started_ = true;
  return StartResult::kOk;
}

bool WorksheetInput::Read(uint8_t* destination, size_t count) {
  if (!started_ || ended_) return false;
  if (packed_) {
    if (count == 0) return !decoder_.Failed();
    return decoder_.DecoderRead(static_cast<int64_t>(count), destination);
  }
  // A first plain Read of 6 bytes takes 4 from lead_ and 2 from the file.
  size_t from_lead = std::min(count, lead_count_ - lead_next_);
  if (from_lead > 0) {
    std::memcpy(destination, lead_ + lead_next_, from_lead);
    lead_next_ += from_lead;
  }
  if (from_lead == count) return true;
  size_t rest = count - from_lead;
  return file_.Read(destination + from_lead, rest) == rest;
}

void WorksheetInput::End() {
  // The destructor calls this again; ended_ keeps the decoder from being ended twice.
  if (started_ && !ended_ && packed_) decoder_.DecoderEnd();
  ended_ = true;
}

void WorksheetOutput::Start() {
  if (!packed_) return;
  file_.Write(wks::kPackedMagic.data(), wks::kPackedMagic.size());
  encoder_.EncoderStart(file_);
}

bool WorksheetOutput::Finish() {
  // Must precede the flush, so that the codec's last bytes are flushed too.
  if (packed_) encoder_.EncoderFinish();
  return file_.Flush() && !file_.Failed();
}

}  // namespace sheetrun::files
