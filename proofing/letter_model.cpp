/*
 * Builds, reads and applies a letter model that scores words by their letters.
 * BuildLetterModelFile takes each word part of the sample and counts every letter after the two
 * letters before it, with the word edge as one extra letter. It smooths those counts into chances
 * and writes them as one-byte costs after a short header. LoadFromBytes checks the header and the
 * exact size, then keeps the cost table. Cost walks a word the same way the counting did and adds
 * up the costs it looks up. Both sides map characters through IndexLetters, so a capital counts as
 * its small letter.
 */
#include "proofing/letter_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/files.h"
#include "platform/locale.h"

namespace {

constexpr char kMagic[] = "QLM1";
// The highest cost a byte can hold; Cost also adds it for a letter of another alphabet.
constexpr int kMaxCost = 255;

// Letter indexes of the characters of a code page, small and capital letters alike.
void IndexLetters(unsigned CodePage, const std::string& Letters, unsigned char (&Index)[256]) {
  // A character that is neither a letter nor the capital of one keeps index 0, and that ends a
  // word part.
  std::memset(Index, 0, sizeof Index);
  for (size_t i = 0; i < Letters.size(); ++i) Index[static_cast<unsigned char>(Letters[i])] = static_cast<unsigned char>(i + 1);
  // The second pass gives each character outside Letters the index of its small form under the
  // code page, so a capital shares its small letter's slot; this relies on Letters holding small
  // letters.
  for (int ch = 0; ch < 256; ++ch)
    if (Index[ch] == 0) Index[ch] = Index[AnsiLowerChar(static_cast<unsigned char>(ch), CodePage)];
}

}  // namespace

std::string BuildLetterModelFile(unsigned CodePage, const std::string& Letters, const std::vector<std::string>& Words) {
  // The count is stored in one byte, and the table grows with its cube: with 250 letters it holds
  // 251³ = 15,813,251 costs.
  if (Letters.empty() || Letters.size() > 250) throw Exception("A letter model needs 1 to 250 letters");
  unsigned char index[256];
  IndexLetters(CodePage, Letters, index);
  // Index n - 1 (edge) is the word edge, both as context and as the letter that closes a part.
  const size_t n = Letters.size() + 1, edge = Letters.size();
  std::vector<double> tri(n * n * n), bi(n * n), uni(n);
  // bi and uni leave out the older context letters, so they sum tri over the letters they drop.
  auto count = [&](size_t a, size_t b, size_t c) {
    tri[(a * n + b) * n + c] += 1;
    bi[b * n + c] += 1;
    uni[c] += 1;
  };
  for (const std::string& word : Words) {
    // Each part starts from the context (edge, edge): for "ab", a is counted after (edge, edge), b
    // after (edge, a), and the end after (a, b).
    size_t a = edge, b = edge;
    bool open = false;
    for (char ch : word) {
      const unsigned char letter = index[static_cast<unsigned char>(ch)];
      // A non-letter closes the open part with one edge transition, and the next part starts
      // afresh; a run of non-letters adds no further edges.
      if (letter == 0) {
        if (open) count(a, b, edge);
        a = b = edge;
        open = false;
        continue;
      }
      count(a, b, letter - 1);
      a = b;
      b = letter - 1;
      open = true;
    }
    if (open) count(a, b, edge);
  }
  // Witten-Bell interpolation: each context trusts its own counts as far as it has seen many
  // letters after it and few different ones; a letter never seen at all keeps a small chance.
  double total = 0;
  for (double u : uni) total += u;
  std::string out(kMagic, 4);
  out += static_cast<char>(CodePage & 0xFF);
  out += static_cast<char>(CodePage >> 8);
  out += static_cast<char>(Letters.size());
  out += Letters;
  for (size_t a = 0; a < n; ++a)
    for (size_t b = 0; b < n; ++b) {
      double biTotal = 0, biTypes = 0, triTotal = 0, triTypes = 0;
      for (size_t c = 0; c < n; ++c) {
        biTotal += bi[b * n + c];
        biTypes += bi[b * n + c] > 0;
        triTotal += tri[(a * n + b) * n + c];
        triTypes += tri[(a * n + b) * n + c] > 0;
      }
      for (size_t c = 0; c < n; ++c) {
        // Starts from add-one unigram chances so that no letter gets chance 0. It then mixes in
        // the bigram and trigram counts whenever their context was seen, each time as (count +
        // types·lower) / (total + types). Worked: a context seen 10 times with 2 different
        // followers, 8 of them c, over a lower chance of 0.1, gives (8 + 0.2) / 12 ≈ 0.68.
        double p = (uni[c] + 1) / (total + n);
        if (biTotal > 0) p = (bi[b * n + c] + biTypes * p) / (biTotal + biTypes);
        if (triTotal > 0) p = (tri[(a * n + b) * n + c] + triTypes * p) / (triTotal + triTypes);
        // Costs are in quarter bits: p = 0.5 gives 4 and p = 1/16 gives 16; any chance below
        // 2^-63.75 stays at 255.
        out += static_cast<char>(std::clamp(static_cast<int>(std::lround(-4 * std::log2(p))), 0, kMaxCost));
      }
    }
  return out;
}

void TLetterModel::LoadFromFile(const std::string& FileName) {
  try {
    LoadFromBytes(ReadFileBytes(FileName));
  } catch (const ELetterModelError&) {
    // Only a format error is given the file's name; any other exception passes through unchanged.
    throw ELetterModelError("The letter model " + FileName + " is damaged");
  }
}

void TLetterModel::LoadFromBytes(const std::string& Bytes) {
  // Everything is cleared first, so any rejection below leaves the model empty.
  FCosts.clear();
  FSize = 0;
  FCodePage = 0;
  FLetters.clear();
  constexpr size_t kHeader = 7;
  if (Bytes.size() < kHeader || Bytes.compare(0, 4, kMagic) != 0) throw ELetterModelError("The letter model is damaged");
  const unsigned codePage = static_cast<unsigned char>(Bytes[4]) | static_cast<unsigned char>(Bytes[5]) << 8;
  const size_t letters = static_cast<unsigned char>(Bytes[6]), n = letters + 1;
  // The size must match exactly: with 2 letters that is 7 + 2 + 3³ = 36 bytes.
  if (letters == 0 || Bytes.size() != kHeader + letters + n * n * n) throw ELetterModelError("The letter model is damaged");
  FLetters = Bytes.substr(kHeader, letters);
  IndexLetters(codePage, FLetters, FIndex);
  FCosts.assign(Bytes.begin() + static_cast<std::ptrdiff_t>(kHeader + letters), Bytes.end());
  FSize = static_cast<int>(n);
  FCodePage = codePage;
}

int TLetterModel::Cost(const std::string& Word) const {
  if (Empty()) return 0;
  const int edge = FSize - 1;
  int cost = 0, a = edge, b = edge;
  bool open = false;
  auto at = [&](int A, int B, int C) { return static_cast<int>(FCosts[(static_cast<size_t>(A) * FSize + B) * FSize + C]); };
  for (char ch : Word) {
    const unsigned char letter = FIndex[static_cast<unsigned char>(ch)];
    if (letter == 0) {
      // Another alphabet's letter is as rare as can be; a sign or a blank ends the part.
      if (std::isalpha(static_cast<unsigned char>(ch))) cost += kMaxCost;
      if (open) cost += at(a, b, edge);
      a = b = edge;
      open = false;
      continue;
    }
    cost += at(a, b, letter - 1);
    a = b;
    b = letter - 1;
    open = true;
  }
  // The end of the last open part is scored too: "ab" costs at(e,e,a) + at(e,a,b) + at(a,b,e).
  if (open) cost += at(a, b, edge);
  return cost;
}
