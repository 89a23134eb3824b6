/*
 * Runs the File commands from their menu or prompt to the closing message: questions go through
 * ui_, and the work goes to the worksheet files, the reservation or the DIF and text transfers.
 * The number a command returns tells the caller how far to go back, so a negative menu result is
 * kept apart from an ordinary Esc. DIF Load and Import open their file through OpenToRead and lend
 * the stream to a CodecFile, so the stream has to outlive it. Hooks may be unset and are tested
 * before each call.
 */
#include "files/FileCommands.h"

#include "files/DifReader.h"
#include "files/FileChooser.h"
#include "files/TextLines.h"
#include "host/BorrowedFile.h"
#include "program/CodecFile.h"

namespace sheetrun::files {

namespace key = screen::key;

namespace {
constexpr int kMenuExisting = 75;
constexpr int kMenuAdmin = 96;
constexpr int kMenuReservation = 97;
constexpr int kMenuDif = 12;
constexpr int kMenuImport = 27;
constexpr int kMenuErase = 98;
constexpr int kMenuList = 99;
// Menus 98 and 99 share their first four items: WK?, PRN, PIC (Graph) and any file (Other).
constexpr const char* kKindExtensions[] = {".WK?", ".PRN", ".PIC", ".*"};

const char* KindExtension(int item) {
  // Menu items count from 1, so item 1 takes index 0. The null for any other item, 0 and negative
  // ones included, is also how Erase and List learn that no kind of file was chosen.
  return item >= 1 && item <= 4 ? kKindExtensions[item - 1] : nullptr;
}

// The worksheet files this program makes carry its own data-file extension, and that is what the
// first kind ("WK?", "Worksheet files") lists and erases; .WK? only when the settings name none.
std::string KindPattern(int item, const std::string& data_extension) {
  if (item == 1 && !data_extension.empty()) return data_extension;
  // Items 2 to 4, and item 1 without a data extension, take the fixed table. Erase and List test
  // KindExtension first, so they do not come here with an item outside it.
  const char* extension = KindExtension(item);
  return extension ? extension : "";
}

// Names are compared by the reservation's own rule, so the linked-file list and the reservation
// agree on which names mean one file.
bool SameName(std::string_view a, std::string_view b) {
  return Reservation::SameFile(a, b);
}
}  // namespace

// The constructor hangs this on the ask_existing hook of files_. Every menu result but 2 and 3
// counts as Cancel, which covers Esc and Ctrl+Break.
ExistingChoice FileCommands::AskExisting() {
  switch (ui_.ShowMenu(kMenuExisting)) {
    case 2:
      return ExistingChoice::kReplace;
    case 3:
      return ExistingChoice::kBackup;
    default:
      return ExistingChoice::kCancel;
  }
}

int FileCommands::Save(int code) {
  const bool whole = code == 2;
  std::string name =
      whole ? ui_.ChooseFile(msg::kSaveFileName, reservation_.DataFile(), settings_.DataExtension())
            : ui_.ChooseFile(msg::kXtractFileName, "", settings_.DataExtension());
  if (name.empty()) return 0;
  // The block starts as the whole sheet, counted from 1. Save keeps it so, because PointRange
  // below is reached only for Xtract.
  CellBlock block{1, 1, cells_.LastColumn(), cells_.LastRow()};
  if (!whole && !ui_.PointRange(msg::kXtractRange, block)) return 0;
  ui_.ShowWait();
  bool saved = files_.SaveFile(name, whole, block, save_mode);
  // The mode comes back before the result is looked at, so a failed save does not leave WAIT
  // showing. The caller gets 0 for a failure and for a cancelled prompt alike.
  ui_.RestoreMode();
  return saved ? 1 : 0;
}

int FileCommands::Erase() {
  for (;;) {
    const int kind = ui_.ShowMenu(kMenuErase);
    // This test has to precede KindExtension, which gives null for a negative item too and would
    // turn Ctrl+Break into a plain return to the File menu.
    if (kind < 0) return -1;  // Ctrl+Break leaves the whole dialogue
    if (!KindExtension(kind)) return 0;
    const std::string extension = KindPattern(kind, settings_.DataExtension());
    std::string name = ui_.ChooseFile(msg::kEraseFileName, "", extension);
    if (name.empty()) continue;
    // Only a capital Y erases: a slip of the finger keeps the file.
    if (ui_.AskKeyAbout(msg::kDelete, name, msg::kYToConfirm) != 'Y') return 0;
    files_.EraseFile(name);
    return 1;
  }
}

// With the current directory C:\DATA, an entry C:\DATA\SALES.QSF is listed as SALES.QSF, while
// C:\DATA\OLD\SALES.QSF keeps its full path because a separator still follows the prefix. Only
// neighbouring entries are compared, so a file that returns after another one is listed again.
std::vector<std::string> FileCommands::LinkedNames() {
  std::vector<std::string> names;
  if (!hooks_.link_entries) return names;
  std::string directory = hooks_.current_directory ? hooks_.current_directory() : std::string();
  if (!directory.empty() && directory.back() != '\\') directory += '\\';
  std::string previous;
  bool first = true;
  for (const LinkEntry& entry : hooks_.link_entries()) {
    // The flag lets the first entry through whatever its name is, as there is no previous one to
    // compare it with yet.
    if (!first && SameName(entry.file, previous)) continue;
    first = false;
    previous = entry.file;
    std::string name = FileChooser::Upper(entry.file);
    // The name must be longer than the directory, so that something is left to show once the
    // prefix is cut off.
    if (!directory.empty() && name.size() > directory.size() &&
        SameName(std::string_view(name).substr(0, directory.size()), directory) &&
        name.find_first_of("\\/", directory.size()) == std::string::npos) {
      name.erase(0, directory.size());
    }
    names.push_back(std::move(name));
  }
  return names;
}

int FileCommands::List() {
  const int item = ui_.ShowMenu(kMenuList);
  if (item < 0) return -1;  // Ctrl+Break
  if (KindExtension(item)) {
    // The name is only looked at: nothing opens it.
    return ui_.ListFiles(msg::kListDirectory, KindPattern(item, settings_.DataExtension())).empty()
               ? 0
               : -1;
  }
  if (item == 5) return ui_.ShowNames(msg::kListDirectory, LinkedNames()) ? -1 : 0;
  return 0;
}

int FileCommands::ReservationMenu() {
  for (;;) {
    const int choice = ui_.ShowMenu(kMenuAdmin);
    if (choice < 0) return -1;  // Ctrl+Break leaves the whole dialogue
    if (choice == 2) {
      if (hooks_.link_refresh) hooks_.link_refresh();
      return 1;
    }
    if (choice != 1) return 0;
    // Menu 97 returns after each Get or Release, so several can follow one another without passing
    // through menu 96.
    for (;;) {
      const int item = ui_.ShowMenu(kMenuReservation);
      if (item < 0) return -1;
      if (item != 1 && item != 2) break;  // Esc: menu 96 again, one level up
      ReservationItem(item);
      ui_.Redraw();
    }
  }
}

// Item 2 releases and item 1 gets; the caller lets no other item through. Both look at Held first,
// so a second Get or a Release with nothing held ends in a message and changes nothing.
void FileCommands::ReservationItem(int item) {
  if (item == 2) {
    if (!reservation_.Held()) {
      messages_.ShowMessage(msg::kNoReservation);
    } else {
      reservation_.Release();
      if (hooks_.close_program_file) hooks_.close_program_file();
    }
    return;
  }
  if (reservation_.Held()) {
    messages_.ShowMessage(msg::kHaveReservation);
    return;
  }
  switch (reservation_.ReserveFile(reservation_.DataFile())) {
    case Reservation::Reserve::kReserved:
      // The program file follows only a reservation that was really made, and only while the
      // settings flag that turns saved parameters off is clear.
      if (!settings_.Flag(program::settings_offset::kSaveParametersOff) &&
          hooks_.reserve_program_file) {
        hooks_.reserve_program_file();
      }
      break;
    case Reservation::Reserve::kMissing:
      messages_.ShowError(err::kFileNotFound, reservation_.DataFile());
      break;
    case Reservation::Reserve::kDenied:
      messages_.ShowMessage(msg::kReservedElsewhere);
      break;
    case Reservation::Reserve::kFailed:
      messages_.ShowError(err::kCantOpen, reservation_.DataFile());
      break;
  }
}

void FileCommands::Directory() {
  std::string text = hooks_.current_directory ? hooks_.current_directory() : std::string();
  if (!ui_.EditText(msg::kEditDirectory, text)) return;
  // A change_directory hook that is not set counts as a failed change, so the user sees an error
  // and not silence.
  if (!hooks_.change_directory || !hooks_.change_directory(text)) {
    messages_.ShowError(err::kDirectoryMissing);
  }
}

bool FileCommands::AskOrder(int msg_no, TupleOrder& order) {
  for (;;) {
    screen::KeyCode k = ui_.AskKey(msg_no);
    // Only a to z are folded to capitals; codes outside that range, such as those of Enter and
    // Esc, pass unchanged to the tests below.
    if (k >= 'a' && k <= 'z') k = static_cast<screen::KeyCode>(k - 'a' + 'A');
    if (k == 'R' || k == key::kEnter) {
      order = TupleOrder::kRows;
      return true;
    }
    if (k == 'C') {
      order = TupleOrder::kColumns;
      return true;
    }
    // Leaving here does not touch order, so the caller's variable keeps its earlier value.
    if (k == key::kEsc || k == key::kBreak) return false;
    messages_.ErrorBeep();
  }
}

int FileCommands::Dif() {
  const int choice = ui_.ShowMenu(kMenuDif);
  if (choice < 0) return -1;  // Ctrl+Break
  if (choice != 1 && choice != 2) return 0;
  // False means only that a prompt was left or the existing-file check said no. A transfer that
  // failed after showing its message still counts as run and gives 1.
  const bool ran = choice == 1 ? DifSave() : DifLoad();
  ui_.RestoreMode();
  return ran ? 1 : 0;
}

bool FileCommands::DifSave() {
  std::string name = ui_.ChooseFile(msg::kDifSaveName, "", ".DIF");
  if (name.empty() || !files_.ExistingFileCheck(name)) return false;
  // Until it is complete the new file lies beside the old one: a cancelled range or order, or a
  // failed write, leaves the file as it was.
  std::unique_ptr<host::DosFile> stream = opener_.Open(start::OpenKind::kCreate, name);
  if (!stream) {
    messages_.ShowError(err::kCantOpen, name);
    return true;
  }
  CellBlock block;
  TupleOrder order = TupleOrder::kRows;
  if (!ui_.PointRange(msg::kDifRange, block) || !AskOrder(msg::kDifSaveOrder, order)) return false;
  ui_.ShowWait();
  bool ok = false;
  host::DosError error = host::DosError::kNone;
  {
    // BorrowedFile lends the stream without giving it away, so it can still be committed after
    // this block. The block also ends the CodecFile before Commit, which is why LastError is read
    // inside it.
    program::CodecFile file(std::make_unique<host::BorrowedFile>(*stream));
    // Sync is tried only after a complete Save, so a failure in Save is not hidden by a later
    // success.
    ok = DifTransfer::Save(file, cells_, block, order) && file.Sync();
    if (!ok) error = file.LastError();
  }
  if (ok) {
    error = stream->Commit();
    ok = error == host::DosError::kNone;
  }
  stream.reset();
  if (!ok) {
    // The error is recorded first, because ShowFileErrorText is not handed one.
    errors_.Record(error);
    messages_.ShowFileErrorText();
    messages_.ShowMessage(msg::kDifNotSaved);
    return true;
  }
  ui_.Redraw();
  return true;
}

std::unique_ptr<host::DosFile> FileCommands::OpenToRead(const std::string& name) {
  uint8_t attributes = 0;
  // Asking for the attributes first separates the two messages: a name that is not there does not
  // exist, while one that is there but gives no usable stream can't be opened.
  if (fs_.GetAttributes(name, attributes) != host::DosError::kNone) {
    messages_.ShowError(err::kFileDoesNotExist, name);
    return nullptr;
  }
  std::unique_ptr<host::DosFile> stream;
  const bool directory = (attributes & host::kDirectory) != 0;
  if (!directory) stream = opener_.Open(start::OpenKind::kSharedRead, name);
  // Dropping a device leaves the pointer null, so the test below answers for a directory, a failed
  // open and a device alike.
  if (stream && stream->IsDevice()) stream.reset();
  if (!stream) messages_.ShowError(err::kCantOpen, name);
  return stream;
}

bool FileCommands::DifLoad() {
  std::string name = ui_.ChooseFile(msg::kDifLoadName, "", ".DIF");
  if (name.empty()) return false;
  std::unique_ptr<host::DosFile> stream = OpenToRead(name);
  if (!stream) return true;
  // Each of these objects reads through the one declared before it. They are destroyed in reverse
  // order, so the declarations must stay in this order.
  program::CodecFile file(std::make_unique<host::BorrowedFile>(*stream));
  TextLines lines(file);
  DifReader reader(lines);
  // A file too short to be DIF is refused before the order is asked for.
  if (DifLoadResult::End end = DifTransfer::SkipHeader(reader); end != DifLoadResult::End::kDone) {
    ShowDifLoadEnd(end);
    return true;
  }
  TupleOrder order = TupleOrder::kRows;
  if (!AskOrder(msg::kDifLoadOrder, order)) {
    ui_.Redraw();
    return false;
  }
  ui_.ShowWait();
  // The same reader goes on from where SkipHeader left it; a new one would lose that place.
  DifLoadResult r =
      DifTransfer::Load(reader, entries_, ui_.PointerColumn(), ui_.PointerRow(), order);
  ui_.Redraw();
  // Cells stored before a refusal or read error stay counted, so a load that stopped halfway still
  // marks the worksheet as changed.
  if (r.stored > 0) change_.Changed();
  if (r.refused_msg > 0) messages_.ShowMessage(r.refused_msg);
  ShowDifLoadEnd(r.end);
  return true;
}

// kStoreFailed is silent here because DifLoad has already shown refused_msg when there was one.
void FileCommands::ShowDifLoadEnd(DifLoadResult::End end) {
  switch (end) {
    case DifLoadResult::End::kDone:
    case DifLoadResult::End::kStoreFailed:
      break;
    case DifLoadResult::End::kHeaderShort:
    case DifLoadResult::End::kFileEnded:
      messages_.ShowMessage(msg::kFileLoadingError);
      break;
    case DifLoadResult::End::kFormatError:
      messages_.ShowMessage(msg::kDifFormatError);
      break;
    case DifLoadResult::End::kReadError:
      messages_.ShowFileErrorText();
      messages_.ShowMessage(msg::kFileLoadingError);
      break;
  }
}

bool FileCommands::Import() {
  int kind = ui_.ShowMenu(kMenuImport);
  if (kind != 1 && kind != 2) return false;
  std::string name = ui_.ChooseFile(msg::kImportFileName, "", ".PRN");
  if (name.empty()) return false;
  std::unique_ptr<host::DosFile> stream = OpenToRead(name);
  if (!stream) return true;
  ui_.ShowWait();
  // The change is marked before the import begins, whatever it goes on to store; DIF Load marks it
  // afterwards, from its count.
  change_.Changed();
  ImportResult r;
  {
    program::CodecFile file(std::make_unique<host::BorrowedFile>(*stream));
    // The two menu items share this whole path and differ only in the flag kind == 2.
    r = TextImport::Import(file, entries_, ui_.PointerColumn(), ui_.PointerRow(), kind == 2,
                           reader_settings);
  }
  switch (r.end) {
    case ImportResult::End::kRefused:
      messages_.ShowMessage(r.refused_msg);
      break;
    case ImportResult::End::kUnreadable:
      messages_.ShowMessage(msg::kFileLoadingError);
      break;
    case ImportResult::End::kReadError:
      messages_.ShowFileErrorText();
      break;
    default:
      break;
  }
  // A refused or broken import comes here as well, so the mode and the recalculation do not depend
  // on how it ended.
  ui_.RestoreMode();
  if (hooks_.recalculate_if_automatic) hooks_.recalculate_if_automatic();
  return true;
}

}  // namespace sheetrun::files
