/*
 * Encodes the parts of a program section as packed streams and ties them together with offsets in
 * the settings block and a closing trailer. Small streams are built whole and packed at once;
 * formulas, cell records and cell texts go through a buffer that is emptied as it fills. The order
 * of streams and fields is a contract with ProgramSectionReader, which reads several of them with
 * no offset or marker to guide it.
 */
#include "program/ProgramSectionWriter.h"

#include "program/ByteIo.h"
#include "program/CodecEncoder.h"
#include "program/OvrTrailer.h"

namespace sheetrun::program {

namespace so = settings_offset;

namespace {

void PutString(ByteWriter& w, std::string_view s) {
  // The form ReadString takes back. The reader refuses screen lines and slots over 512 bytes and
  // cell texts over 1024.
  w.U16Le(static_cast<uint16_t>(s.size()));
  w.Text(s);
}

// A stream packed as its bytes are made, a piece at a time, so that a large stream is never
// whole in memory; the codec makes the same bytes as from the stream in one piece.
class PackedStream {
 public:
  static constexpr size_t kPiece = 64 * 1024;

  explicit PackedStream(CodecFile& file) : writer_(bytes_) {
    bytes_.reserve(kPiece + 1024);
    encoder_.EncoderStart(file);
  }
  ByteWriter& Out() {
    // The size is tested only here, so callers ask for the writer once per record. A record is
    // never split between pieces, and a piece may exceed 64 KB by the last record put into it.
    if (bytes_.size() >= kPiece) Hand();
    return writer_;
  }
  void Finish() {
    // The remaining bytes reach the encoder only through this call; a stream left without Finish
    // loses them.
    Hand();
    encoder_.EncoderFlush();
  }

 private:
  void Hand() {
    encoder_.EncoderWrite(bytes_);
    bytes_.clear();
  }

  std::vector<uint8_t> bytes_;
  ByteWriter writer_;
  Encoder encoder_;
};

void Pack(CodecFile& file, const std::vector<uint8_t>& bytes) {
  Encoder e;
  e.EncoderStart(file);
  e.EncoderWrite(bytes);
  e.EncoderFlush();
}

// The formulas of a section as it holds them.
class SectionFormulas : public FormulaRecords {
 public:
  // Keeps a reference, so the vector must outlive this object; the callers below use it only as a
  // temporary for one call.
  explicit SectionFormulas(const std::vector<StoredFormula>& formulas) : formulas_(formulas) {}
  size_t Count() const override { return formulas_.size(); }
  int16_t Column(size_t i) const override { return formulas_[i].column; }
  int16_t Row(size_t i) const override { return formulas_[i].row; }
  std::span<const uint8_t> Bytes(size_t i) const override { return formulas_[i].bytes; }

 private:
  const std::vector<StoredFormula>& formulas_;
};

}  // namespace

void WriteStartScreenStream(CodecFile& file,
                            const std::array<std::string, kStartScreenLines>& lines) {
  std::vector<uint8_t> bytes;
  ByteWriter w(bytes);
  for (const std::string& line : lines) PutString(w, line);
  Pack(file, bytes);
}

void WriteFormulaStream(CodecFile& file, const std::vector<StoredFormula>& formulas) {
  WriteFormulaStream(file, SectionFormulas(formulas));
}

void WriteFormulaStream(CodecFile& file, const FormulaRecords& formulas) {
  PackedStream stream(file);
  for (size_t i = 0; i < formulas.Count(); ++i) {
    ByteWriter& w = stream.Out();
    const std::span<const uint8_t> bytes = formulas.Bytes(i);
    w.I16Le(formulas.Column(i));
    w.I16Le(formulas.Row(i));
    w.U16Le(static_cast<uint16_t>(bytes.size()));
    w.Bytes(bytes);
  }
  // The closing head: a negative row.
  ByteWriter& w = stream.Out();
  // The reader takes all six bytes of a head before it looks at the row, so the column and length
  // must be written here too.
  w.I16Le(0);
  w.I16Le(-1);
  w.U16Le(0);
  stream.Finish();
}

void WriteStateStream(CodecFile& file, const StateImage& state, const StringSlots& strings) {
  std::vector<uint8_t> bytes(state.Bytes().begin(), state.Bytes().end());
  ByteWriter w(bytes);
  // The strings are appended behind the image in slot order, with the same slot left out as in
  // ReadState.
  for (int slot = 1; slot <= StringSlots::kSlots; ++slot)
    if (slot != StringSlots::kSkippedSlot) PutString(w, strings.Slot(slot));
  Pack(file, bytes);
}

// The stream carries no count and no end mark. The reader takes the number from the column index
// in the state stream, so cells must agree with the state written before it.
void WriteCellRecordStream(CodecFile& file, const std::vector<StoredCellHead>& cells) {
  PackedStream stream(file);
  for (const StoredCellHead& c : cells) {
    ByteWriter& w = stream.Out();
    w.U16Le(static_cast<uint16_t>(c.flags & ~0x4000));
    w.I16Le(c.row);
  }
  stream.Finish();
}

void WriteCellContentStream(CodecFile& file, const std::vector<StoredCellText>& texts) {
  PackedStream stream(file);
  for (const StoredCellText& t : texts) {
    ByteWriter& w = stream.Out();
    w.I16Le(t.position.page);
    w.I16Le(t.position.offset);
    // Nothing in the stream announces the count, so run must match the 0x0602 bits in the flags of
    // the cell at this position, or the reader would take the count for a text length.
    if (t.run) w.U16Le(t.run_count);
    PutString(w, t.text);
  }
  ByteWriter& w = stream.Out();
  w.I16Le(-1);
  w.I16Le(-1);
  stream.Finish();
}

void WriteProgramSection(CodecFile& file, ProgramSection& section) {
  WriteProgramSection(file, section, SectionFormulas(section.formulas));
}

void WriteProgramSection(CodecFile& file, ProgramSection& section, const FormulaRecords& formulas) {
  int64_t start = file.Tell();
  SettingsBlock& s = section.settings;
  auto offset_plus_one = [&] { return static_cast<uint32_t>(file.Tell() - start + 1); };
  // This first copy holds the place of the 512 bytes, since the offsets are not known until the
  // streams are written. The formula stream then starts at 512 and is stored as 513.
  file.Write(s.Bytes().data(), SettingsBlock::kSize);
  s.SetLong(so::kFormulaStream, offset_plus_one());
  WriteFormulaStream(file, formulas);
  s.SetLong(so::kStartScreenStream, offset_plus_one());
  WriteStartScreenStream(file, section.start_screen);
  s.SetLong(so::kStateStream, offset_plus_one());
  WriteStateStream(file, section.state, section.strings);
  // No offset is stored for this stream; it has to follow the state stream directly.
  WriteCellRecordStream(file, section.cells);
  s.SetLong(so::kCellContentStream, offset_plus_one());
  WriteCellContentStream(file, section.texts);
  // Taken before the trailer is written, so it is the byte count of the section plus 1, as
  // LocateSection expects for a program section.
  uint32_t length = offset_plus_one();
  s.SetLong(so::kSectionLength, length);
  WriteTrailer(file, length);
  int64_t end = file.Tell();
  file.Seek(start);
  file.Write(s.Bytes().data(), SettingsBlock::kSize);
  // Leaves the file just past the trailer, the position from which LocateSection works.
  file.Seek(end);
}

}  // namespace sheetrun::program
