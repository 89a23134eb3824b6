/*
 * Saves the changed parameters by building a complete new program file: a copy of the old one,
 * with the changed streams, a trailer if the content grew, and the settings block written over it.
 * The snapshot supplies the contents, while the block stored in the old file tells where the
 * streams lie. The program's own handle is closed first and opened again at the end. In between,
 * the old file stays held until the new one has taken its name.
 */
#include "start/ParameterSaver.h"

#include "program/ByteIo.h"
#include "program/CodecFile.h"
#include "program/OvrTrailer.h"
#include "program/ProgramSectionWriter.h"

namespace sheetrun::start {

using host::DosAccess;
using host::DosDisposition;
using host::DosError;
using host::DosShare;

namespace so = program::settings_offset;

namespace {

// Gives kNone when the file was read without error but its content was refused; Fail then shows
// message 153 alone.
DosError ErrorOf(program::CodecFile& f) {
  return f.Failed() ? f.LastError() : DosError::kNone;
}

}  // namespace

// Returns false so that a caller can report and leave in one statement. Closing program_ a second
// time changes nothing.
bool ParameterSaver::Fail(DosError error) {
  messages_.ShowMessage(kMsgSaveFailed, "");
  if (error != DosError::kNone) messages_.ShowFileError(error);
  program_.Close();
  return false;
}

bool ParameterSaver::SaveParameters(ParameterSource& source) {
  const std::string path = program_.Path();
  // This handle may have write access, and under DOS sharing rules the deny-write open below would
  // then be refused.
  program_.Close();
  // Others may go on reading the old program, but nobody writes it meanwhile.
  host::OpenResult opened =
      files_.Open(path, DosAccess::kRead, DosShare::kDenyWrite, DosDisposition::kOpenExisting);
  if (!opened.file) {
    messages_.ShowErrorText(kErrCantOpen, path);
    return false;
  }
  // Held by pointer so that the old file can be released at a chosen point, before program_ opens
  // the path again.
  auto old_holder = std::make_unique<program::CodecFile>(std::move(opened.file));
  program::CodecFile& old_file = *old_holder;
  messages_.ShowStatus(kMsgSavingParameters);
  ParameterSnapshot snap = source.TakeSnapshot();

  // Where the section lies and what the file's own block says about its streams.
  program::LocatedSection section;
  if (!old_file.Seek(old_file.Size()) ||
      !program::LocateSection(old_file, program::SectionKind::kProgram, section))
    return Fail(ErrorOf(old_file));
  program::SettingsBlock stored;
  old_file.Seek(section.start);
  if (old_file.Read(stored.MutableBytes().data(), program::SettingsBlock::kSize) !=
      program::SettingsBlock::kSize)
    return Fail(ErrorOf(old_file));
  // Stored offsets count from 1: a stored 2001 means byte 2000 of the section, and a stored 0
  // becomes -1 and is refused. An offset inside the settings block or behind the trailer would
  // make the save overwrite something else.
  int64_t state_stream_offset = static_cast<int64_t>(stored.Long(so::kStateStream)) - 1;
  if (state_stream_offset < program::SettingsBlock::kSize ||
      section.start + state_stream_offset > section.trailer)
    return Fail(DosError::kNone);

  // Formulas, start screen and state are rewritten in this order in one run, so the formula stream
  // must begin before the state stream. It matters only when the snapshot brings formulas.
  const int64_t formula_stream_offset = static_cast<int64_t>(stored.Long(so::kFormulaStream)) - 1;
  if (snap.formulas && (formula_stream_offset < program::SettingsBlock::kSize ||
                        formula_stream_offset >= state_stream_offset))
    return Fail(DosError::kNone);

  // The new program starts as a copy of the old one, stale bytes and all.
  host::OpenResult created = files_.CreateReplacement(path, DosShare::kDenyWrite);
  if (!created.file) return Fail(created.error);
  bool written = false;
  {
    program::CodecFile out(std::move(created.file));
    old_file.Seek(0);
    std::vector<uint8_t> piece(64 * 1024);
    // A short read marks the end. A file of 131072 bytes takes two full pieces and a third read of
    // 0 bytes, which ends the loop.
    for (;;) {
      size_t n = old_file.Read(piece.data(), piece.size());
      if (n > 0) out.Write(piece.data(), n);
      if (n < piece.size() || old_file.Failed() || out.Failed()) break;
    }
    DosError error = old_file.Failed() ? old_file.LastError() : ErrorOf(out);
    if (error == DosError::kNone) {
      program::SettingsBlock block = snap.settings;
      const auto offset_plus_one = [&] {
        // The reverse of the reading above: position 2000 in the section is stored as 2001. It
        // must be called before the stream in question is written.
        return static_cast<uint32_t>(out.Tell() - section.start + 1);
      };
      // With formulas, the streams behind them may shift, so their offsets are taken afresh.
      // Without them, the state stream starts at its old place.
      if (snap.formulas) {
        out.Seek(section.start + formula_stream_offset);
        program::WriteFormulaStream(out, *snap.formulas);
        block.SetLong(so::kStartScreenStream, offset_plus_one());
        program::WriteStartScreenStream(out, snap.start_screen);
        block.SetLong(so::kStateStream, offset_plus_one());
      } else {
        out.Seek(section.start + state_stream_offset);
      }
      program::StateImage state = snap.state;
      std::vector<program::StoredCellHead> heads;
      std::vector<program::StoredCellText> texts;
      // Must come before the state stream is written: it puts the stored form of the column index
      // into this copy of the state, and fills the heads and texts for the two streams that
      // follow.
      program::BuildProgramCells(snap.cells, state, heads, texts);
      program::WriteStateStream(out, state, snap.strings);
      program::WriteCellRecordStream(out, heads);
      block.SetLong(so::kCellContentStream, static_cast<uint32_t>(out.Tell() - section.start + 1));
      program::WriteCellContentStream(out, texts);
      uint32_t length = static_cast<uint32_t>(out.Tell() - section.start + 1);
      uint32_t stored_length = section.length;
      // With a stored length of 9000, new content of 8500 keeps 9000 and the old trailer, while
      // 9500 gets a new trailer and becomes the stored length.
      if (length > stored_length) {
        stored_length = length;
        program::WriteTrailer(out, length);
      }
      // The streams this save did not write keep the offsets the file has.
      block.SetLong(so::kFormulaStream, stored.Long(so::kFormulaStream));
      if (!snap.formulas) {
        for (int off : {so::kStateStream, so::kStartScreenStream})
          block.SetLong(off, stored.Long(off));
      }
      block.SetLong(so::kSectionLength, stored_length);
      block.SetWord(so::kSaveParametersOff, snap.loaded_save_switch);
      if (snap.display_flags_were_zero) block.ClearDisplayFlags();
      // The block lies first in the section but is written last, because its offsets and length
      // are known only now.
      out.Seek(section.start);
      out.Write(block.Bytes().data(), program::SettingsBlock::kSize);
      out.Sync();
      // The writes above are not checked one by one; this check decides whether the new file may
      // replace the old one.
      error = ErrorOf(out);
      // Takes the old program's place while the old one is still held against writers.
      if (error == DosError::kNone) error = out.Raw()->Commit();
    }
    written = error == DosError::kNone;
    if (!written) {
      messages_.ShowMessage(kMsgSaveFailed, "");
      if (error != DosError::kNone) messages_.ShowFileError(error);
    }
  }  // the new file is closed here (and removed when it never took the old one's place)
  // Released before Open, whose first attempt asks for write access and would clash with this
  // deny-write handle.
  old_holder.reset();
  if (!written) {
    program_.Close();
    return false;
  }
  if (!program_.Open(path, 0)) return false;
  messages_.RedrawMessageArea();
  return true;
}

}  // namespace sheetrun::start
