/*
 * Converts a menu section between its stored bytes and a MenuSection. Both directions handle an
 * 8-byte head outside the codec stream first, then pass the items and the start table through one
 * stream, in that order. Reading checks counts and text lengths before allocating for them, and
 * the start table last; writing relies on the caller for counts and lengths that fit 16 bits.
 */
#include "program/MenuSection.h"

#include "program/ByteIo.h"
#include "program/CodecDecoder.h"
#include "program/CodecEncoder.h"
#include "program/OvrTrailer.h"

namespace sheetrun::program {

std::string MenuItem::MakeText(std::string_view name, std::string_view description) {
  std::string t(name);
  t += '\0';
  t += description;
  t += '\0';
  return t;
}

// Without a NUL, find gives npos and the whole text is the name.
std::string_view MenuItem::Name() const {
  std::string_view t = text;
  return t.substr(0, t.find('\0'));
}

std::string_view MenuItem::Description() const {
  std::string_view t = text;
  size_t nul = t.find('\0');
  if (nul == std::string_view::npos) return {};
  t.remove_prefix(nul + 1);
  return t.substr(0, t.find('\0'));
}

namespace {

// A text is empty or exactly a name, a NUL, a description and a NUL.
bool WellFormedText(std::string_view t) {
  if (t.empty()) return true;
  size_t first = t.find('\0');
  // The second NUL must be the last byte: "A", NUL, NUL passes with an empty description, while
  // "A", NUL alone does not.
  return first != std::string_view::npos && t.find('\0', first + 1) == t.size() - 1;
}

}  // namespace

OvrResult ReadMenuSection(CodecFile& file, MenuSection& menus) {
  menus = {};
  uint8_t head[8];
  size_t got = file.Read(head, 8);
  if (file.Failed()) return {OvrFault::kFileError, file.LastError()};
  if (got != 8 || LoadU32Le(head) != kMenuSectionMagic) return OvrResult::Improper();
  int n = LoadU16Le(head + 4), m = LoadU16Le(head + 6);
  if (n > MenuSection::kMaxItems || m < 1 || m > MenuSection::kMaxMenus)
    return OvrResult::Improper();

  Decoder d;
  d.DecoderStart(file);
  bool ok = true;
  size_t text_bytes = 0;
  menus.items.resize(static_cast<size_t>(n));
  for (MenuItem& item : menus.items) {
    uint8_t h[4];
    ok = d.DecoderRead(4, h);
    if (!ok) break;
    item.item_code = h[0];
    item.submenu = h[1];
    uint16_t length = LoadU16Le(h + 2);
    text_bytes += length;
    // Tested before the resize; the sum runs over the items so far, so many short texts can also
    // exceed the 16800 bytes.
    if (text_bytes > MenuSection::kMaxTextBytes ||
        (item.submenu != MenuItem::kUnavailable && item.submenu > m)) {
      ok = false;
      break;
    }
    item.text.resize(length);
    ok = d.DecoderRead(length, reinterpret_cast<uint8_t*>(item.text.data()));
    if (!ok || !WellFormedText(item.text)) {
      ok = false;
      break;
    }
  }
  if (ok) {
    std::vector<uint8_t> table(static_cast<size_t>(m + 2) * 2);
    ok = d.DecoderRead(table);
    menus.start.resize(static_cast<size_t>(m) + 2);
    for (size_t k = 0; k < menus.start.size(); ++k) menus.start[k] = LoadU16Le(&table[2 * k]);
  }
  d.DecoderEnd();
  // A file error is reported ahead of improper data, since a failed read may also have cleared ok.
  if (file.Failed()) return {OvrFault::kFileError, file.LastError()};
  if (!ok) return OvrResult::Improper();
  // Menus are consecutive ranges of items: in order, from item 1 to item N.
  if (menus.start[m + 1] != n + 1) return OvrResult::Improper();
  // Equal neighbours are an empty menu. With 5 items and 2 menus, the words 1, 1, 4, 6 give menu 1
  // items 1 to 3 and menu 2 items 4 and 5.
  for (int k = 1; k <= m; ++k) {
    if (menus.start[k] < 1 || menus.start[k] > menus.start[k + 1]) return OvrResult::Improper();
  }
  return OvrResult::Ok();
}

void WriteMenuSection(CodecFile& file, const MenuSection& menus) {
  int64_t start = file.Tell();
  uint8_t head[8];
  StoreU32Le(head, kMenuSectionMagic);
  StoreU16Le(head + 4, static_cast<uint16_t>(menus.ItemCount()));
  StoreU16Le(head + 6, static_cast<uint16_t>(menus.MenuCount()));
  file.Write(head, 8);
  std::vector<uint8_t> bytes;
  ByteWriter w(bytes);
  for (const MenuItem& item : menus.items) {
    w.U8(item.item_code);
    w.U8(item.submenu);
    w.U16Le(static_cast<uint16_t>(item.text.size()));
    w.Text(item.text);
  }
  for (uint16_t word : menus.start) w.U16Le(word);
  Encoder e;
  e.EncoderStart(file);
  e.EncoderWrite(bytes);
  e.EncoderFlush();
  // Measured from the magic, after the flush and before the trailer is written, so the trailer's
  // own bytes are not counted.
  WriteTrailer(file, static_cast<uint32_t>(file.Tell() - start));
}

}  // namespace sheetrun::program
