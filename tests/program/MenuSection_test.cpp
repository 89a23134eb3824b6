/*
 * Writes sample menu sections into a memory file and checks that reading them gives the same menus
 * back, or an improper-version fault when the data contradicts itself. Sections are located
 * backwards from the end of the file, the start of the program section serving as the end for the
 * menu search. Menus and items are numbered from 1, and menu m holds the items from start[m] up to
 * but not including start[m + 1].
 */
#include <gtest/gtest.h>

#include <functional>

#include "program/ByteIo.h"
#include "program/OvrTrailer.h"
#include "program/ProgramSectionReader.h"
#include "program/SampleProgram.h"

namespace sheetrun::program {
namespace {

using testing::Bytes;
using testing::MemoryStream;

TEST(MenuSection, StandAloneLayoutFindsBothSectionsFromTheEnd) {
  // The run time's bytes, the menu section, the program section.
  MemoryStream m;
  Bytes exe(777, 0xCC);
  m.file.Write(exe.data(), exe.size());
  MenuSection menus = testing::SampleMenus();
  WriteMenuSection(m.file, menus);
  ProgramSection program = testing::SampleSection();
  WriteProgramSection(m.file, program);
  m.file.Flush();

  m.file.Seek(m.file.Size());
  LocatedSection p;
  ASSERT_TRUE(LocateSection(m.file, SectionKind::kProgram, p));
  LocatedSection menu_at;
  ASSERT_TRUE(m.file.Seek(p.start));
  ASSERT_TRUE(LocateSection(m.file, SectionKind::kMenu, menu_at));
  EXPECT_EQ(menu_at.start, 777);
  MenuSection back;
  // No seek comes first: this relies on LocateSection leaving the file at the start of the section
  // it found.
  ASSERT_TRUE(ReadMenuSection(m.file, back));
  EXPECT_EQ(back, menus);
  EXPECT_EQ(back.Item(1).Name(), "Worksheet");
  EXPECT_EQ(back.Item(1).Description(), ":2");
  EXPECT_EQ(back.Item(3).item_code, 7) << "an unavailable item keeps its code";
  EXPECT_EQ(back.FirstItem(2), 4);
  EXPECT_EQ(back.EndItem(2), 5);
}

TEST(MenuSection, EmptyMenuHasEqualStartWords) {
  MenuSection menus = testing::SampleMenus();
  // Menu 1 has items 1 to 4, while menus 2 and 3 both run from 5 to 5. Three menus take five
  // words: a leading one, three starts and the end.
  menus.start = {1, 1, 5, 5, 5};  // menu 2 and menu 3 are empty
  menus.items[0].submenu = 0;
  MemoryStream m;
  WriteMenuSection(m.file, menus);
  m.file.Seek(0);
  MenuSection back;
  ASSERT_TRUE(ReadMenuSection(m.file, back));
  EXPECT_EQ(back.MenuCount(), 3);
  EXPECT_EQ(back.FirstItem(2), back.EndItem(2));
}

TEST(MenuSection, LyingMenusAreImproper) {
  struct Lie {
    const char* what;
    std::function<void(MenuSection&)> model;
    std::function<void(Bytes&)> bytes;
  };
  std::vector<Lie> lies = {
      {"magic", nullptr, [](Bytes& b) { b[0] = 0; }},
      {"more items than flags", nullptr, [](Bytes& b) { StoreU16Le(&b[4], 541); }},
      {"no menus", nullptr, [](Bytes& b) { StoreU16Le(&b[6], 0); }},
      {"more items than stored", nullptr, [](Bytes& b) { StoreU16Le(&b[4], 60); }},
      {"submenu that is no menu", [](MenuSection& m) { m.items[0].submenu = 9; }, nullptr},
      {"text without its two parts", [](MenuSection& m) { m.items[1].text = "Quit"; }, nullptr},
      {"text with three parts",
       [](MenuSection& m) {
         // The NUL is appended on its own because a string literal holding it would be cut off
         // there when appended as a C string.
         m.items[1].text += "x";
         m.items[1].text += '\0';
       },
       nullptr},
      {"texts beyond the store",
       [](MenuSection& m) {
         for (auto& item : m.items)
           if (!item.text.empty()) item.text = MenuItem::MakeText(std::string(9000, 'a'), "");
       },
       nullptr},
      {"start table out of order",
       [](MenuSection& m) {
         m.start = {1, 4, 1, 5};
       },
       nullptr},
      {"start table not ending at N + 1",
       [](MenuSection& m) {
         // With four items the last word has to be 5.
         m.start = {1, 1, 4, 4};
       },
       nullptr},
      {"start word 0",
       [](MenuSection& m) {
         m.start = {1, 0, 4, 5};
       },
       nullptr},
  };
  for (const Lie& lie : lies) {
    MenuSection menus = testing::SampleMenus();
    // A model lie goes in before writing; a byte lie waits for the flush, when the written bytes
    // have reached the vector.
    if (lie.model) lie.model(menus);
    MemoryStream m;
    WriteMenuSection(m.file, menus);
    m.file.Flush();
    if (lie.bytes) lie.bytes(*m.bytes);
    m.file.Seek(0);
    MenuSection back;
    EXPECT_EQ(ReadMenuSection(m.file, back).fault, OvrFault::kImproperVersion) << lie.what;
  }
}

}  // namespace
}  // namespace sheetrun::program
