// Quality of the Cyrillic decoder's automatic search on Russian prose damaged the way real
// programs damage it: the text written in one code page and read in another, one to three times
// (each step turns every character, letter or sign, into its byte of the page written and reads
// that byte in the page read), and converted by the wrong command of the program one to three
// times (only letters move, from one column of the code table to another). The damage is made with reference tables generated from Python's
// codecs (bench/reference_code_pages.py), apart from the editor's own tables; a chain is kept
// only when every step could be made and its result is code page 1251 text, and no step writes
// the text in the page it was just read in. The chains are taken in turn, one per sentence.
// Reported per depth: sentences given back exactly, words given back, and wrong readings
// accepted (a chain accepted whose reading is not the sentence); then correct Russian and
// English sentences, also with "¶", "№", quotes, dashes and an ellipsis added, left untouched
// silently (one step deep) and from the window (six steps deep).
// Two sets: "held_out", the prose the word frequencies never saw (datagen/corpus.py), which is
// what the figures are; and "dev", sentences of the training prose, which the decoder may be
// tuned on (its failures are listed, each with the kind of chain accepted and, for conversions,
// whether undoing the very chain made would have given the sentence back).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/program_spell.h"
#include "bench/reference_code_pages.h"
#include "platform/code_pages.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/string_list.h"
#include "proofing/language.h"
#include "proofing/spell.h"
#include "proofing/word_frequencies.h"
#include "proofing/word_routines.h"
#include "tools/cyr_decoder.h"

namespace {

constexpr size_t kMaxSentences = 700;
constexpr size_t kDevSentences = 3000;
constexpr int kPages = 5;
constexpr int kWin = 0;

std::vector<std::string> Lines(const std::string& path) {
  TStringList lines;
  lines.SetText(ReadFileBytes(path));
  std::vector<std::string> result;
  for (int i = 0; i < lines.Count(); ++i)
    if (!lines[i].empty()) result.push_back(lines[i]);
  return result;
}

bool IsCapital(unsigned char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDF) || ch == 0xA8; }

// Sentences of the prose (one unit a line, UTF-8) that code page 1251 holds: split after . ! ?
// before a capital (but after an initial), 30 to 220 bytes, starting with a capital and ending
// with . ! ?, for Russian with three words or more of Cyrillic letters; at most `most`,
// spread evenly over the file.
std::vector<std::string> Sentences(const char* name, bool russian, size_t most = kMaxSentences) {
  std::vector<std::string> all;
  for (const std::string& line : Lines(std::string(QM_CORPUS_DIR "/") + name)) {
    bool lossy = false;
    const std::string unit = WideToAnsi(Utf8ToWide(line), 1251, &lossy);
    if (lossy) continue;
    size_t start = 0;
    for (size_t i = 0; i < unit.size(); ++i) {
      const bool initial = i >= 1 && (i == 1 || unit[i - 2] == ' ' || unit[i - 2] == '.');
      const bool end = i + 1 == unit.size() ||
                       ((unit[i] == '.' || unit[i] == '!' || unit[i] == '?') && !initial && unit[i + 1] == ' ' &&
                        i + 2 < unit.size() && IsCapital(static_cast<unsigned char>(unit[i + 2])));
      if (!end) continue;
      const std::string sentence = unit.substr(start, i + 1 - start);
      start = i + 2;
      if (sentence.size() < 30 || sentence.size() > 220 || !IsCapital(static_cast<unsigned char>(sentence[0]))) continue;
      const char last = sentence.back();
      if (last != '.' && last != '!' && last != '?') continue;
      int cyrillicWords = 0;
      for (size_t k = 0; k < sentence.size(); ++k)
        if (IsCyrillicLetter(static_cast<unsigned char>(sentence[k])) && (k == 0 || sentence[k - 1] == ' ')) ++cyrillicWords;
      if (russian ? cyrillicWords < 3 : cyrillicWords > 0) continue;
      all.push_back(sentence);
    }
  }
  if (all.size() <= most) return all;
  std::vector<std::string> spread;
  for (size_t i = 0; i < most; ++i) spread.push_back(all[i * all.size() / most]);
  return spread;
}

// The reference code pages both ways.
struct ReferencePage {
  std::array<int, 256> ToWide;
  std::unordered_map<char16_t, unsigned char> ToByte;
};

const std::array<ReferencePage, kPages>& Pages() {
  static const std::array<ReferencePage, kPages> pages = [] {
    std::array<ReferencePage, kPages> result;
    for (int page = 0; page < kPages; ++page) {
      result[size_t(page)].ToWide = kReferenceCodePages[size_t(page)];
      for (int byte = 0; byte < 256; ++byte)
        if (kReferenceCodePages[size_t(page)][size_t(byte)] >= 0)
          result[size_t(page)].ToByte.emplace(char16_t(kReferenceCodePages[size_t(page)][size_t(byte)]), byte);
    }
    return result;
  }();
  return pages;
}

// One misreading: written in page `Written`, read in page `Read`; or, a table conversion, the
// text's letters taken as letters of page `Written` and turned into those of page `Read`.
struct Damage {
  int Written, Read;
};

// `text` written in `written` and read in `read`; false when a character or byte does not exist.
bool Misread(std::u16string& text, const Damage& damage) {
  const ReferencePage& written = Pages()[size_t(damage.Written)];
  const ReferencePage& read = Pages()[size_t(damage.Read)];
  for (char16_t& ch : text) {
    const auto byte = written.ToByte.find(ch);
    if (byte == written.ToByte.end() || read.ToWide[byte->second] < 0) return false;
    ch = char16_t(read.ToWide[byte->second]);
  }
  return true;
}

bool IsRussianLetter(int ch) { return (ch >= 0x0410 && ch <= 0x044F) || ch == 0x0401 || ch == 0x0451; }

// What a wrong conversion between two columns does to code page 1251 text (Convert > Change
// Encoding, the decoder's Simple and Queue tabs): each byte that is a Russian letter in page
// `Written` becomes the byte of that letter in page `Read`; signs stay, but the em dash, which
// the program keeps at 0x97 in WIN, ISO and KOI and at 0xC4 in DOS and MAC. False when the
// result is no code page 1251 text.
bool Converted(std::u16string& text, const Damage& damage) {
  constexpr std::array<unsigned char, kPages> kDash = {0x97, 0xC4, 0x97, 0x97, 0xC4};
  const ReferencePage& win = Pages()[kWin];
  const ReferencePage& written = Pages()[size_t(damage.Written)];
  const ReferencePage& read = Pages()[size_t(damage.Read)];
  for (char16_t& ch : text) {
    const auto byte = win.ToByte.find(ch);
    if (byte == win.ToByte.end()) return false;
    const int letter = written.ToWide[byte->second];
    if (!IsRussianLetter(letter)) {
      if (byte->second == kDash[size_t(damage.Written)]) ch = char16_t(win.ToWide[kDash[size_t(damage.Read)]]);
      continue;
    }
    const auto target = read.ToByte.find(char16_t(letter));
    if (target == read.ToByte.end() || win.ToWide[target->second] < 0) return false;
    ch = char16_t(win.ToWide[target->second]);
  }
  return true;
}

// Every chain of `depth` misreadings in which no step writes the text in the page it was just
// read in (that step and the one before would be one misreading, or none).
std::vector<std::vector<Damage>> Chains(int depth) {
  std::vector<std::vector<Damage>> chains{{}};
  for (int level = 0; level < depth; ++level) {
    std::vector<std::vector<Damage>> longer;
    for (const auto& chain : chains)
      for (int written = 0; written < kPages; ++written)
        for (int read = 0; read < kPages; ++read) {
          if (written == read || (!chain.empty() && chain.back().Read == written)) continue;
          longer.push_back(chain);
          longer.back().push_back({written, read});
        }
    chains = longer;
  }
  return chains;
}

const char* kNames[kPages] = {"cp1251", "cp866", "iso8859_5", "koi8_r", "mac_cyrillic"};

std::string ChainName(const std::vector<Damage>& chain) {
  std::string name;
  for (const Damage& d : chain) name += std::string(kNames[d.Written]) + " read as " + kNames[d.Read] + "; ";
  return name;
}

// What the search asks of the program: the spelling dictionary and the word frequencies.
TCyrSearchEvents Events() {
  TCyrSearchEvents events;
  events.IsKnownWord = [](const std::string& word) { return ProgramSpell().IsValidWord(word, LANG_RUSSIAN); };
  const TWordFrequencies& frequencies = ProgramSpell().FindLanguage(LANG_RUSSIAN)->Frequencies();
  events.WordClass = [&frequencies](const std::string& word) {
    return frequencies.ClassOf(FrequencyKey(word, LANG_RUSSIAN));
  };
  return events;
}

// The search as the window runs it, taking the first reading offered; or silently.
std::string Decoded(const std::string& text, int maxDepth, bool* accepted = nullptr, TCyrDamage* kind = nullptr) {
  const TCyrSearchEvents events = Events();
  const TCyrSearchResult result = SearchCyrChain(text, maxDepth, events);
  std::string decoded = text;
  if (result.Outcome == TCyrSearchOutcome::Accepted)
    UndoCyrDamage(decoded, result.Chain, result.Damage, events.IsKnownWord, events.WordClass);
  if (accepted) *accepted = result.Outcome == TCyrSearchOutcome::Accepted;
  if (kind) *kind = result.Damage;
  return decoded;
}

std::string Utf8(const std::string& text) { return WideToUtf8(AnsiToWide(text, 1251)); }

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

struct DepthFigures {
  int Sentences = 0, Exact = 0, Words = 0, WordsRight = 0, Wrong = 0, SilentExact = 0;
};

// Damages each sentence by the next chain of `depth` misreadings (`table`: wrong conversions)
// that can be made and decodes it.
DepthFigures Measure(const std::vector<std::string>& russian, int depth, bool table, bool list) {
  const std::vector<std::vector<Damage>> chains = Chains(depth);
  DepthFigures figures;
  size_t next = 0;
  for (const std::string& sentence : russian) {
    const std::u16string original = AnsiToWide(sentence, 1251);
    for (size_t attempt = 0; attempt < chains.size(); ++attempt) {
      const std::vector<Damage>& chain = chains[next++ % chains.size()];
      std::u16string damagedText = original;
      bool made = true;
      for (const Damage& step : chain) made = made && (table ? Converted(damagedText, step) : Misread(damagedText, step));
      if (!made || damagedText == original) continue;
      // Only damage that ends as code page 1251 text: the editor's work text.
      std::string damaged;
      for (char16_t ch : damagedText) {
        const auto byte = Pages()[kWin].ToByte.find(ch);
        if (byte == Pages()[kWin].ToByte.end()) {
          made = false;
          break;
        }
        damaged.push_back(static_cast<char>(byte->second));
      }
      if (!made) continue;
      ++figures.Sentences;
      bool accepted = false;
      TCyrDamage kind = TCyrDamage::Misreading;
      const std::string decoded = Decoded(damaged, kCyrMaxDepth, &accepted, &kind);
      const std::vector<std::string> want = Words(sentence), got = Words(decoded);
      figures.Words += int(want.size());
      for (size_t w = 0; w < want.size() && w < got.size(); ++w) figures.WordsRight += want[w] == got[w];
      if (decoded == sentence) {
        ++figures.Exact;
      } else {
        figures.Wrong += accepted;
        // Whether undoing the very chain made would have given the sentence back: a miss of
        // the search, or of the words' choices.
        std::string undone = damaged;
        if (list && table) {
          TCyrChain undo;
          for (auto step = chain.rbegin(); step != chain.rend(); ++step) undo.push_back({step->Read, step->Written});
          const TCyrSearchEvents events = Events();
          UndoCyrConversions(undone, undo, events.IsKnownWord, events.WordClass);
        }
        if (list)
          std::printf("  depth %d, %s%s%s%s\n    damaged %s\n    decoded %s\n    for     %s\n", depth,
                      table ? "converted " : "", ChainName(chain).c_str(),
                      accepted ? (kind == TCyrDamage::Conversion ? "WRONG READING (conversion)" : "WRONG READING (misreading)") : "not found",
                      table ? (undone == sentence ? ", the chain made would give it back" : ", not even the chain made gives it back") : "",
                      Utf8(damaged).c_str(), Utf8(decoded).c_str(),
                      Utf8(sentence).c_str());
      }
      if (depth == 1) figures.SilentExact += Decoded(damaged, 1) == sentence;
      break;
    }
  }
  return figures;
}

double Percent(int part, int whole) { return whole ? 100.0 * part / whole : 0; }

// The sentence with the signs prose also holds: "¶" before it, "«»" around its second word, its
// first comma a dash, "№ 5" and an ellipsis at its end.
std::string WithSigns(const std::string& sentence) {
  std::string text = "\xB6 " + sentence;
  const size_t second = text.find(' ', 2);
  const size_t after = second == std::string::npos ? std::string::npos : text.find(' ', second + 1);
  if (after != std::string::npos) text = text.substr(0, second + 1) + "\xAB" + text.substr(second + 1, after - second - 1) + "\xBB" + text.substr(after);
  const size_t comma = text.find(", ");
  if (comma != std::string::npos) text.replace(comma, 2, " \x97 ");
  text.pop_back();
  return text + " \xB9 5\x85";
}

// The share of `sentences` and of their variants with signs that the search leaves alone
// silently (one step deep) and from the window.
double Unchanged(const std::vector<std::string>& sentences, const char* name, bool list) {
  int unchanged = 0, total = 0;
  for (const std::string& plain : sentences) {
    for (const std::string& sentence : {plain, WithSigns(plain)}) {
      ++total;
      const std::string silent = Decoded(sentence, 1), deep = Decoded(sentence, kCyrMaxDepth);
      if (silent == sentence && deep == sentence) ++unchanged;
      else if (list) std::printf("  %s changed: %s\n    to %s\n", name, Utf8(sentence).c_str(), Utf8(silent != sentence ? silent : deep).c_str());
    }
  }
  std::printf("  correct %s left untouched: %d of %d (%.2f %%)\n", name, unchanged, total, Percent(unchanged, total));
  return Percent(unchanged, total);
}

void Report(benchmark::State& state, const char* set, const std::vector<std::string>& russian,
            const std::vector<std::string>& english, bool list) {
  std::printf("%s: %zu Russian and %zu English sentences\n", set, russian.size(), english.size());
  for (const bool table : {false, true}) {
    std::printf("  %s:\n", table ? "wrong conversions through the code table" : "misreadings through the code pages");
    for (int depth = 1; depth <= 3; ++depth) {
      const DepthFigures f = Measure(russian, depth, table, list);
      std::printf("  depth %d: %d sentences: exact %.2f %%, words %.2f %%, wrong readings accepted %d (%.2f %%)", depth,
                  f.Sentences, Percent(f.Exact, f.Sentences), Percent(f.WordsRight, f.Words), f.Wrong,
                  Percent(f.Wrong, f.Sentences));
      if (depth == 1) std::printf(", silent exact %.2f %%", Percent(f.SilentExact, f.Sentences));
      std::printf("\n");
      const std::string prefix = std::string(set) + (table ? "_table" : "") + "_depth" + std::to_string(depth);
      state.counters[prefix + "_exact_pct"] = Percent(f.Exact, f.Sentences);
      state.counters[prefix + "_words_pct"] = Percent(f.WordsRight, f.Words);
      state.counters[prefix + "_wrong_pct"] = Percent(f.Wrong, f.Sentences);
      if (depth == 1) state.counters[prefix + "_silent_exact_pct"] = Percent(f.SilentExact, f.Sentences);
    }
  }
  state.counters[std::string(set) + "_russian_untouched_pct"] = Unchanged(russian, "Russian", list);
  state.counters[std::string(set) + "_english_untouched_pct"] = Unchanged(english, "English", list);
}

// The figures: held-out prose, failures not listed.
void DecoderQuality(benchmark::State& state) {
  SetProgramFolder(QM_PROGRAM_DIR "/");
  const std::vector<std::string> russian = Sentences("ru_test.txt", true), english = Sentences("en_test.txt", false);
  for (auto _ : state) {
    Report(state, "held_out", russian, english, false);
    // Texts of one or two Cyrillic letters give no evidence: the search leaves each of them.
    int thin = 0, thinUnchanged = 0;
    for (int first = 0xC0; first <= 0xFF; ++first) {
      for (const std::string& text : {std::string(1, char(first)), std::string(1, char(first)) + "\xEE"}) {
        ++thin;
        thinUnchanged += Decoded(text, 1) == text && Decoded(text, kCyrMaxDepth) == text;
      }
    }
    std::printf("texts of one or two letters left unchanged: %d of %d\n", thinUnchanged, thin);
    state.counters["thin_unchanged_pct"] = Percent(thinUnchanged, thin);
  }
}
BENCHMARK(DecoderQuality)->Iterations(1)->Unit(benchmark::kSecond);

// Development: sentences of the training prose, every failure listed.
void DecoderQualityDev(benchmark::State& state) {
  SetProgramFolder(QM_PROGRAM_DIR "/");
  const std::vector<std::string> russian = Sentences("ru_train.txt", true, kDevSentences),
                                 english = Sentences("en_train.txt", false, kDevSentences);
  for (auto _ : state) Report(state, "dev", russian, english, true);
}
BENCHMARK(DecoderQualityDev)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
