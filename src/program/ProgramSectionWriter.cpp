#include "program/ProgramSectionWriter.h"

#include "program/ByteIo.h"
#include "program/CodecEncoder.h"
#include "program/OvrTrailer.h"

namespace sheetrun::program {

namespace so = settings_offset;

namespace {

void PutString(ByteWriter& w, std::string_view s) {
  w.U16Le(static_cast<uint16_t>(s.size()));
  w.Text(s);
}

void Pack(CodecFile& file, const std::vector<uint8_t>& bytes) {
  Encoder e;
  e.EncoderStart(file);
  e.EncoderWrite(bytes);
  e.EncoderFlush();
}

}  // namespace

void WriteStartScreenStream(CodecFile& file,
                            const std::array<std::string, kStartScreenLines>& lines) {
  std::vector<uint8_t> bytes;
  ByteWriter w(bytes);
  for (const std::string& line : lines) PutString(w, line);
  Pack(file, bytes);
}

void WriteFormulaStream(CodecFile& file, const std::vector<StoredFormula>& formulas) {
  std::vector<uint8_t> bytes;
  ByteWriter w(bytes);
  for (const StoredFormula& f : formulas) {
    w.I16Le(f.column);
    w.I16Le(f.row);
    w.U16Le(static_cast<uint16_t>(f.bytes.size()));
    w.Bytes(f.bytes);
  }
  // The closing head: a negative row.
  w.I16Le(0);
  w.I16Le(-1);
  w.U16Le(0);
  Pack(file, bytes);
}

void WriteStateStream(CodecFile& file, const StateImage& state, const StringSlots& strings) {
  std::vector<uint8_t> bytes(state.Bytes().begin(), state.Bytes().end());
  ByteWriter w(bytes);
  for (int slot = 1; slot <= StringSlots::kSlots; ++slot)
    if (slot != StringSlots::kSkippedSlot) PutString(w, strings.Slot(slot));
  Pack(file, bytes);
}

void WriteCellRecordStream(CodecFile& file, const std::vector<StoredCellHead>& cells) {
  std::vector<uint8_t> bytes;
  bytes.reserve(cells.size() * 4);
  ByteWriter w(bytes);
  for (const StoredCellHead& c : cells) {
    w.U16Le(static_cast<uint16_t>(c.flags & ~0x4000));
    w.I16Le(c.row);
  }
  Pack(file, bytes);
}

void WriteCellContentStream(CodecFile& file, const std::vector<StoredCellText>& texts) {
  std::vector<uint8_t> bytes;
  ByteWriter w(bytes);
  for (const StoredCellText& t : texts) {
    w.I16Le(t.position.page);
    w.I16Le(t.position.offset);
    if (t.run) w.U16Le(t.run_count);
    PutString(w, t.text);
  }
  w.I16Le(-1);
  w.I16Le(-1);
  Pack(file, bytes);
}

void WriteProgramSection(CodecFile& file, ProgramSection& section) {
  int64_t start = file.Tell();
  SettingsBlock& s = section.settings;
  auto offset_plus_one = [&] { return static_cast<uint32_t>(file.Tell() - start + 1); };
  file.Write(s.Bytes().data(), SettingsBlock::kSize);
  s.SetLong(so::kFormulaStream, offset_plus_one());
  WriteFormulaStream(file, section.formulas);
  s.SetLong(so::kStartScreenStream, offset_plus_one());
  WriteStartScreenStream(file, section.start_screen);
  s.SetLong(so::kStateStream, offset_plus_one());
  WriteStateStream(file, section.state, section.strings);
  WriteCellRecordStream(file, section.cells);
  s.SetLong(so::kCellContentStream, offset_plus_one());
  WriteCellContentStream(file, section.texts);
  uint32_t length = offset_plus_one();
  s.SetLong(so::kSectionLength, length);
  WriteTrailer(file, length);
  int64_t end = file.Tell();
  file.Seek(start);
  file.Write(s.Bytes().data(), SettingsBlock::kSize);
  file.Seek(end);
}

}  // namespace sheetrun::program
