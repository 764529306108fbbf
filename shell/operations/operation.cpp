/*
 * Works on the single-byte work text of an operation. It recodes its bytes between Cyrillic
 * encodings, maps the changed code-page bytes back onto the original UTF-16 text, and walks its
 * tokens for the styled write-back. The step callback reports each pass's progress and can stop
 * it.
 */
#include "shell/operations/operation.h"

#include <algorithm>
#include <vector>

#include "platform/code_pages.h"

#include "textcore/cyr_codes.h"
#include "textcore/text_utils.h"

namespace {

// The step is asked at most every this many bytes (and at the last one): asking pumps the
// message queue, which costs far more than converting a byte.
constexpr int64_t kStepInterval = 4096;

const TCharSet& WriteBackDelimiters() {
  // The explicit length of 24 keeps the leading NUL in the set; building it from the literal alone
  // would stop at that NUL.
  static const TCharSet delimiters = MakeCharSet(std::string_view("\0\t\n\v\r !\"()+,-./:;<=>?[\\]", 24));
  return delimiters;
}

}  // namespace

bool RecodeCyrillicText(std::string& text, int source, int target, const TStepEvent& step) {
  if (source == target) return true;
  const auto map = CyrCodeMap(source, target);
  // The work goes into a copy, so a stop leaves `text` as it was.
  std::string copy = text;
  const int64_t length = int64_t(copy.size());
  for (int64_t i = 1; i <= length; ++i) {
    // A 10,000-byte text asks the step at 4096, 8192 and 10000.
    if ((i % kStepInterval == 0 || i == length) && step && step(i, length)) return false;
    // The byte is read as unsigned, so values above 127 index their own table entries.
    copy[size_t(i - 1)] = char(map[static_cast<unsigned char>(copy[size_t(i - 1)])]);
  }
  text = std::move(copy);
  return true;
}

std::u16string WorkTextToWide(std::u16string_view original, std::string_view before, std::string_view after) {
  constexpr unsigned kWorkCodePage = 1251;
  // Where each byte of `before` stands in `original`.
  std::vector<size_t> starts;
  // starts[k] is the UTF-16 index where the k-th byte's character begins; a surrogate pair takes
  // one entry.
  starts.reserve(before.size() + 1);
  for (size_t i = 0; i < original.size(); ++i) {
    starts.push_back(i);
    if (original[i] >= 0xD800 && original[i] <= 0xDBFF && i + 1 < original.size() && original[i + 1] >= 0xDC00 &&
        original[i + 1] <= 0xDFFF)
      ++i;
  }
  // When the counts disagree, `before` does not match `original`, and only `after` is converted,
  // so characters the code page lacks are lost.
  if (starts.size() != before.size()) return AnsiToWide(after, kWorkCodePage);
  starts.push_back(original.size());
  auto source = [&](size_t from, size_t to) { return original.substr(starts[from], starts[to] - starts[from]); };

  std::u16string out;
  out.reserve(original.size() + after.size());
  if (after.size() == before.size()) {
    // Byte for byte: only the bytes the operation changed are taken from the code page.
    for (size_t i = 0; i < after.size(); ++i) {
      // An unchanged byte keeps its original UTF-16 character, pair included.
      if (after[i] == before[i]) out += source(i, i + 1);
      else out += AnsiToWide(after.substr(i, 1), kWorkCodePage);
    }
    return out;
  }
  // With the length changed, the common head and tail are taken from `original` and only the
  // middle is converted. For before "abcd" and after "abXYd": head 2, tail 1, middle "XY".
  size_t head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  size_t tail = 0;
  // Both limits subtract `head`, so the tail never overlaps the head.
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  out += source(0, head);
  out += AnsiToWide(after.substr(head, after.size() - head - tail), kWorkCodePage);
  out += source(before.size() - tail, before.size());
  return out;
}

std::string WorkTextShape(std::u16string_view text) {
  // One byte per UTF-16 unit (a pair gives two 'x'), so offsets match the UTF-16 text, unlike
  // `before` above.
  std::string shape(text.size(), 'x');
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] < 0x80) shape[i] = char(text[i]);
  return shape;
}

bool WalkWorkTokens(std::string_view text, const TStepEvent& step,
                    const std::function<void(int offset, const std::string& token)>& write) {
  const int64_t length = int64_t(text.size());
  // ExtractToken's position is 1-based; start - 1 is the 0-based offset passed to `write`.
  int position = 1;
  for (;;) {
    const int start = position;
    std::string field;
    const std::string token = ExtractToken(text, WriteBackDelimiters(), position, field);
    // The walk ends at the first empty field ExtractToken gives back.
    if (field.empty()) return true;
    // The reported position is capped at the text's length.
    if (step && step(std::min<int64_t>(position - 1, length), length)) return false;
    if (!token.empty()) write(start - 1, token);
  }
}
