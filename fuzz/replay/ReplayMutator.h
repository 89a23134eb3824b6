#pragma once
// Damages seed inputs the way a fuzzer would, but from a fixed seed, so that every run of the
// replay tests meets the same inputs: bit flips, odd byte values, inserted and erased bytes,
// truncations, smashed 16- and 32-bit length fields, copied chunks, splices of two seeds and
// dictionary words. Each result stacks one to four such changes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sheetrun::fuzz {

using Bytes = std::vector<uint8_t>;

class ReplayMutator {
 public:
  // Inputs never grow beyond this, so one replay stays within a few seconds.
  static constexpr size_t kMaxSize = 64 * 1024;

  ReplayMutator(uint64_t seed, std::vector<Bytes> words) : state_(seed), words_(std::move(words)) {}

  // A damaged copy of one of the seeds (which must not be empty as a list).
  Bytes Mutate(const std::vector<Bytes>& seeds);

  // The words of a libFuzzer dictionary file: one quoted string a line, optionally after a
  // name and '=', with \\, \" and \xNN escapes; '#' starts a comment. Lines it cannot read are
  // passed over.
  static std::vector<Bytes> ReadDictionary(const std::string& text);

 private:
  uint64_t Next();
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
  void MutateOnce(Bytes& b, const std::vector<Bytes>& seeds);
  void SmashField(Bytes& b);

  uint64_t state_;
  std::vector<Bytes> words_;
};

}  // namespace sheetrun::fuzz
