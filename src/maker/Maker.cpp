/*
 * Turns the sheetmk command line into one job and runs it: making a program file or a stand-alone
 * executable, listing one back, appending menus, or making and listing help files. MakerMain sorts
 * the arguments and hands over to the function of that job, which reports its own failure on err
 * and returns the exit status. A stand-alone executable is laid out as runner, menu section and
 * program section, and listing finds the two sections from the end backwards. Output files go
 * through NewFileBeside, whose Commit is called once the content was written without an error.
 */
#include "maker/Maker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/linux/NewFileBeside.h"
#include "maker/AppSource.h"
#include "maker/DefaultMenus.h"
#include "maker/DescriptorFile.h"
#include "maker/HelpSource.h"
#include "maker/Lister.h"
#include "maker/ProgramBuilder.h"
#include "program/BuildSettings.h"
#include "program/CodecFile.h"
#include "program/CodecMemoryFile.h"
#include "program/OvrTrailer.h"
#include "program/ProgramSectionReader.h"
#include "program/ProgramSectionWriter.h"

namespace sheetrun::maker {

namespace {

using Bytes = std::vector<uint8_t>;

// POSIX has no call that just reads the umask, so it is set to zero and put back at once.
mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Read in one piece of the file's size where it has one, so that a large source is in memory
// once and not in the doublings of a growing buffer.
template <typename Buffer>
bool ReadWhole(const std::string& path, Buffer& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::error_code failed;
  const auto size = std::filesystem::file_size(path, failed);
  if (!failed && std::filesystem::is_regular_file(path, failed)) {
    out.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken gives fewer bytes than asked for; gcount() cuts
    // off the zeros left at the end.
    out.resize(static_cast<size_t>(in.gcount()));
    // A file that grew meanwhile is read to its end.
    out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Reaching the end sets the eof and fail bits in an ordinary read, so bad() is asked, which
  // stands for a real read error.
  return !in.bad();
}

// Written beside the target and renamed over it, so that a failed make leaves nothing half done
// and a file planted beside the target is never written through.
bool WriteWhole(const std::string& path, const Bytes& bytes, bool executable) {
  host::NewFileBeside file;
  if (file.Create(path, O_WRONLY) != 0) return false;
  if (file.WriteAll(bytes.data(), bytes.size()) != 0) return false;
  // A program made stand-alone runs; a program file keeps what the old one had (new: the umask's).
  if (executable) file.SetFinalMode(0755 & ~CurrentUmask());
  // The mode is set before the commit, so that the target appears with it: under a umask of 027,
  // 0755 becomes 0750.
  return file.Commit() == 0;
}

// An open file over a byte vector. Both members share the vector, so bytes filled beforehand can
// be read through file, and what is written through file is found in bytes after a flush. bytes
// has to be declared first, since file is initialised from it.
struct Memory {
  std::shared_ptr<Bytes> bytes = std::make_shared<Bytes>();
  program::CodecFile file{std::make_unique<program::CodecMemoryFile>(bytes)};
};

// The bytes of an executable without a menu section at its end.
Bytes WithoutMenuSection(const Bytes& exe) {
  Memory m;
  *m.bytes = exe;
  // The search starts from the end of the executable, where an appended section lies.
  m.file.Seek(static_cast<int64_t>(exe.size()));
  program::LocatedSection at;
  if (program::LocateSection(m.file, program::SectionKind::kMenu, at)) {
    uint8_t magic[4];
    // What was located counts as menus only when it begins with the menu magic; otherwise the
    // executable comes back whole.
    if (m.file.Read(magic, 4) == 4 && program::LoadU32Le(magic) == program::kMenuSectionMagic)
      return Bytes(exe.begin(), exe.begin() + at.start);
  }
  return exe;
}

int Make(const std::string& source_path, const std::string& output, bool standalone,
         const std::string& runner_path, std::ostream& err) {
  std::string text;
  if (!ReadWhole(source_path, text)) {
    err << source_path << ": cannot read the source\n";
    return 1;
  }
  AppSource source;
  SourceError error;
  BuiltProgram built;
  // The text is moved into the AppSource and the AppSource into the builder, which empties it as
  // it works. Either step refuses with a line and a message, printed as path:line: message.
  if (!ReadSourceText(std::move(text), source, error) ||
      !BuildProgram(std::move(source), standalone, built, error)) {
    err << source_path << ":" << error.line << ": " << error.message << "\n";
    return 1;
  }
  Bytes runner;
  if (standalone) {
    if (!ReadWhole(runner_path, runner)) {
      err << runner_path << ": cannot read the runner\n";
      return 1;
    }
    // Menus the runner already carries are dropped, as the program's own are written in their
    // place below. The build settings are then patched within the runner's bytes; an output of
    // out/BUDGET.bin gives the application name BUDGET.
    runner = WithoutMenuSection(runner);
    program::BuildSettings build;
    build.app_name = std::filesystem::path(output).stem().string();
    build.runner_mode = false;
    program::PatchResult patched = program::PatchBuildSettings(runner, build);
    if (patched != program::PatchResult::kPatched) {
      err << output << ": " << program::PatchResultText(patched) << "\n";
      return 1;
    }
  }
  // Written beside the target and renamed over it, so that a failed make leaves nothing half
  // done and a file planted beside the target is never written through; written as it is made,
  // so that the program is not in memory a second time.
  host::NewFileBeside file;
  bool written = file.Create(output, O_WRONLY) == 0;
  if (written) {
    // The block ends the CodecFile before the mode is set and the file committed.
    program::CodecFile out(std::make_unique<DescriptorFile>(file.Fd()));
    if (standalone) {
      out.Write(runner.data(), runner.size());
      // Swapping with an empty vector gives the runner's memory back before the program is
      // written.
      Bytes().swap(runner);
      program::WriteMenuSection(out, built.menus);
    }
    WriteBuiltProgram(out, built);
    // The writes above are not tested one by one; the flush and Failed() answer for them together,
    // and a false result keeps Commit from being called.
    written = out.Flush() && !out.Failed();
  }
  // A stand-alone program runs; a program file keeps what the old one had (new: the umask's).
  if (written && standalone) file.SetFinalMode(0755 & ~CurrentUmask());
  if (!written || file.Commit() != 0) {
    err << output << ": cannot write the program\n";
    return 1;
  }
  return 0;
}

int List(const std::string& path, std::ostream& out, std::ostream& err) {
  Memory m;
  if (!ReadWhole(path, *m.bytes)) {
    err << path << ": cannot read the program\n";
    return 1;
  }
  m.file.Seek(static_cast<int64_t>(m.bytes->size()));
  program::LocatedSection at;
  program::ProgramSection section;
  if (!program::LocateSection(m.file, program::SectionKind::kProgram, at) ||
      !program::ReadProgramSection(m.file, at, section)) {
    err << path << ": Found Improper Version of " << path << "\n";
    return 1;
  }
  // A stand-alone application carries its menus right before the program.
  program::MenuSection menus;
  bool has_menus = false;
  // An error left by the reads so far must not count against the search for menus. That search
  // starts at the program's first byte, where a menu section would end; a plain program file has
  // none and is listed with a null menus pointer.
  m.file.ClearError();
  m.file.Seek(at.start);
  program::LocatedSection menu_at;
  if (program::LocateSection(m.file, program::SectionKind::kMenu, menu_at))
    has_menus = static_cast<bool>(program::ReadMenuSection(m.file, menus));
  out << ListProgram(section, has_menus ? &menus : nullptr);
  return 0;
}

int AppendMenus(const std::string& path, std::ostream& err) {
  Bytes exe;
  if (!ReadWhole(path, exe)) {
    err << path << ": cannot read the executable\n";
    return 1;
  }
  Memory m;
  // Menus from an earlier run are dropped first, so that appending twice still leaves one menu
  // section.
  Bytes base = WithoutMenuSection(exe);
  m.file.Write(base.data(), base.size());
  program::WriteMenuSection(m.file, DefaultMenus());
  // Without the flush the vector could still lack the last bytes when it is written out.
  m.file.Flush();
  if (!WriteWhole(path, *m.bytes, true)) {
    err << path << ": cannot write the executable\n";
    return 1;
  }
  return 0;
}

int MakeHelp(const std::string& text_path, const std::string& output, std::ostream& err) {
  Bytes text;
  if (!ReadWhole(text_path, text)) {
    err << text_path << ": cannot read the help text\n";
    return 1;
  }
  HelpPages help;
  SourceError error;
  if (!ReadHelpSource(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                      help, error)) {
    err << text_path << ":" << error.line << ": " << error.message << "\n";
    return 1;
  }
  if (!WriteWhole(output, WriteHelpFile(help), false)) {
    err << output << ": cannot write the help file\n";
    return 1;
  }
  return 0;
}

int ListHelp(const std::string& path, std::ostream& out, std::ostream& err) {
  Bytes bytes;
  std::string text;
  if (!ReadWhole(path, bytes)) {
    err << path << ": cannot read the help file\n";
    return 1;
  }
  if (!ListHelpFile(bytes, text)) {
    err << path << ": not a help file (its index or a page does not hold together)\n";
    return 1;
  }
  // Written after the whole file was understood, so that a refused one puts no text on out.
  out << text;
  return 0;
}

void Usage(std::ostream& err) {
  err << "usage: sheetmk SOURCE -o PROGRAM.OVR\n"
         "       sheetmk SOURCE --standalone -o NAME [--runner RUNNER]\n"
         "       sheetmk --list PROGRAM\n"
         "       sheetmk --append-menus EXECUTABLE\n"
         "       sheetmk --help-file TEXT -o NAME.HLP\n"
         "       sheetmk --list-help NAME.HLP\n"
         "       sheetmk --help | --version\n";
}

void Help(std::ostream& out) {
  Usage(out);
  out << "Makes a worksheet application from its source (docs/source-format.md): a program file\n"
         "for the runner, or with --standalone an executable of its own (the runner RUNNER, by\n"
         "default the sheetrun beside sheetmk, with the program appended). --list writes a\n"
         "program file or application back as source. Exit status: 0 when done, 1 when the source\n"
         "or a file was refused, 2 for a bad command line.\n";
}

}  // namespace

int MakerMain(const std::vector<std::string>& args, const std::string& own_path, std::ostream& out,
              std::ostream& err) {
  std::string source, output, runner, list, append, help_text, list_help;
  bool standalone = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option as its value, whatever it looks like, and moves i past
    // it; false when the option is the last argument.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (a == "--help") {
      Help(out);
      return 0;
    }
    if (a == "--version") {
      out << "sheetmk " << SHEETRUN_VERSION << "\n";
      return 0;
    }
    if (a == "-o") {
      if (!value(output)) return Usage(err), 2;
    } else if (a == "--standalone") {
      standalone = true;
    } else if (a == "--runner") {
      if (!value(runner)) return Usage(err), 2;
    } else if (a == "--list") {
      if (!value(list)) return Usage(err), 2;
    } else if (a == "--append-menus") {
      if (!value(append)) return Usage(err), 2;
    } else if (a == "--help-file") {
      if (!value(help_text)) return Usage(err), 2;
    } else if (a == "--list-help") {
      if (!value(list_help)) return Usage(err), 2;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone dash is not an option and is taken as the source name.
      return Usage(err), 2;
    } else if (source.empty()) {
      source = a;
    } else {
      return Usage(err), 2;
    }
  }
  // When several jobs are named, the first of these tests decides, and options the job has no use
  // for, such as --standalone with --list, are passed over.
  if (!list.empty()) return List(list, out, err);
  if (!append.empty()) return AppendMenus(append, err);
  if (!list_help.empty()) return ListHelp(list_help, out, err);
  if (!help_text.empty()) {
    if (output.empty() || !source.empty()) return Usage(err), 2;
    return MakeHelp(help_text, output, err);
  }
  if (source.empty() || output.empty()) return Usage(err), 2;
  // For /opt/bin/sheetmk this gives /opt/bin/sheetrun. It is filled in for a program file too, but
  // Make reads the runner for a stand-alone one only.
  if (runner.empty())
    runner = (std::filesystem::path(own_path).parent_path() / "sheetrun").string();
  return Make(source, output, standalone, runner, err);
}

}  // namespace sheetrun::maker
