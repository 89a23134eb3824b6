#pragma once
// The numbered texts of the program: prompts, messages and labels by MsgNo. The texts lie back to
// back with one offset per text plus the end; a text's length is the difference of two offsets,
// so leading and trailing blanks are part of it. Reserved numbers hold a single zero byte.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sheetrun::program {

// Texts stored back to back: text n runs from offsets[n] to offsets[n + 1].
class PackedTexts {
 public:
  constexpr PackedTexts(std::string_view bytes, std::span<const uint16_t> offsets)
      : bytes_(bytes), offsets_(offsets) {}
  int Count() const { return static_cast<int>(offsets_.size()) - 1; }
  // The text numbered n; a number outside the table is an internal error of `source`.
  std::string_view Text(int n, std::string_view source) const;

 private:
  std::string_view bytes_;
  std::span<const uint16_t> offsets_;
};

class MessageTable {
 public:
  static constexpr int kCount = 345;
  static constexpr int kBuildSettings = 0;
  static constexpr int kNotice = 5;

  MessageTable();
  // Text 0 carries the build settings; start-up supplies them from where the executable keeps them.
  explicit MessageTable(std::string build_settings);
  void SetBuildSettings(std::string build_settings) { build_settings_ = std::move(build_settings); }

  std::string_view Text(int msg_no) const;
  int Count() const { return kCount; }

 private:
  PackedTexts texts_;
  std::string build_settings_;
};

}  // namespace sheetrun::program
