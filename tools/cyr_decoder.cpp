#include "tools/cyr_decoder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/exceptions.h"
#include "platform/single_byte_codec.h"
#include "proofing/word_routines.h"
#include "textcore/cyr_case.h"
#include "textcore/cyr_codes.h"
#include "tools/cyr_reading.h"

namespace {

using Clock = std::chrono::steady_clock;
using ByteMap = std::array<unsigned char, 256>;

constexpr unsigned kWorkCodePage = 1251;
constexpr std::array<unsigned, kCyrCodeColumns> kColumnCodePages = {1251, 866, 28595, 20866, 10007};
// A chain's first step has 20 choices, every later one 16: a step never reads the text in the
// code page the step before read it in (the two would be one step, or none).
constexpr int64_t kFirstChoices = kCyrCodeColumns * (kCyrCodeColumns - 1);
constexpr int64_t kLaterChoices = kFirstChoices - (kCyrCodeColumns - 1);
// Chains up to this depth are all judged together; longer ones only when none of them is
// accepted, and only from texts still mostly Cyrillic letters.
constexpr int kWideDepth = 3;
// What a step of a chain costs against the frequency of the words of its reading.
constexpr int kStepCost = 2;
// A sample with this many bytes of 128 or above or fewer is no evidence to change it on.
constexpr int kThinEvidence = 2;
// A sample with this many known words for each unknown word or flaw reads as Russian but for
// those few.
constexpr int kMostlyKnown = 3;
// Unknown words of a sample that a reading undoing conversions must make known to be evidence
// however many letters it changes.
constexpr int kEvidentWords = 2;
// Known words a reading undoing conversions needs for each unknown one.
constexpr int kConvertedKnown = 2;
// How much likelier than a misreading's reading an undone conversion's must be to go first.
constexpr double kLikelierMargin = 8;
// What a step of a chain costs against the likelihood of its reading (see Resolve).
constexpr double kLikelihoodStep = 4;
// A character no step could carry.
constexpr char16_t kLost = 0xFFFF;
// The originals kept of a byte that code-table conversions made of several bytes.
constexpr int kMostOriginals = 4;
// The likelihood of a character prose hardly holds (see Likelihood).
constexpr int kRare = 50;
// The byte code page 1251 does not use.
constexpr unsigned char kUnusedByte = 0x98;

void CheckStep(const TCyrStep& step) {
  if (step.From < 0 || step.From >= kCyrCodeColumns || step.To < 0 || step.To >= kCyrCodeColumns)
    throw EInvalidOperation("Encoding change out of range (" + std::to_string(step.From) + " to " +
                            std::to_string(step.To) + ")");
}

// The codecs of the five columns and of the work text, made once.
struct Codecs {
  std::array<const SingleByteCodec*, kCyrCodeColumns> Columns;
  const SingleByteCodec* Work;
  Codecs() : Work(FindSingleByteCodec(kWorkCodePage)) {
    for (int column = 0; column < kCyrCodeColumns; ++column)
      Columns[size_t(column)] = FindSingleByteCodec(kColumnCodePages[size_t(column)]);
  }
};

const Codecs& CodePages() {
  static const Codecs codecs;
  return codecs;
}

// One undoing step on one character: its byte in To's code page read in From's; kLost when To's
// code page has no byte for it.
char16_t Undo(char16_t ch, const TCyrStep& step, const Codecs& codecs) {
  if (ch == kLost) return kLost;
  const int byte = codecs.Columns[size_t(step.To)]->ToByte(ch);
  return byte < 0 ? kLost : codecs.Columns[size_t(step.From)]->ToWide(static_cast<unsigned char>(byte));
}

// Whether a character is a Cyrillic letter of Russian (А-я, Ё, ё).
bool IsRussianLetter(char16_t ch) { return (ch >= 0x0410 && ch <= 0x044F) || ch == 0x0401 || ch == 0x0451; }

// A quick test before a reading is judged: three in four of the bytes of 128 or above in `sample`
// are Cyrillic letters (signs beside them: quotes, dashes, "№"), and of 40 letters or more, three
// in ten are of the eight most frequent of Russian prose ("о", "е", "а", "и", "н", "т", "с",
// "р": nearly three in five in prose, one in four in letters mixed up by a wrong code page).
bool LooksLikeRussianLetters(std::string_view sample) {
  static const std::array<bool, 256> frequent = [] {
    std::array<bool, 256> table{};
    for (unsigned char ch : std::string_view("\xEE\xE5\xE0\xE8\xED\xF2\xF1\xF0\xCE\xC5\xC0\xC8\xCD\xD2\xD1\xD0"))
      table[ch] = true;
    return table;
  }();
  constexpr int kEnoughLetters = 40;
  int high = 0, letters = 0, common = 0;
  for (char ch : sample) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    high += byte >= 128;
    letters += IsCyrillicLetter(byte);
    common += frequent[byte];
  }
  return letters * 4 >= high * 3 && (letters < kEnoughLetters || common * 10 >= letters * 3);
}

// Bytes of 128 or above in `sample`.
int HighBytes(std::string_view sample) {
  return int(std::count_if(sample.begin(), sample.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 128; }));
}

// Whether the text before `sample` ends a sentence (or there is none): only blanks, digits,
// quotes and brackets after a full stop, "!" or "?", but not after an ellipsis ("...").
bool StartsSentence(std::string_view text, std::string_view sample) {
  for (size_t i = size_t(sample.data() - text.data()); i > 0; --i) {
    const char ch = text[i - 1];
    if (ch == '.' && i >= 2 && text[i - 2] == '.') return false;
    if (ch == '.' || ch == '!' || ch == '?') return true;
    if (std::string_view(" \t\r\n\"'([0123456789").find(ch) == std::string_view::npos) return false;
  }
  return true;
}

// The code-table conversion of every pair of columns, made once.
const std::array<std::array<ByteMap, kCyrCodeColumns>, kCyrCodeColumns>& ConversionMaps() {
  static const auto maps = [] {
    std::array<std::array<ByteMap, kCyrCodeColumns>, kCyrCodeColumns> result;
    for (int from = 0; from < kCyrCodeColumns; ++from)
      for (int to = 0; to < kCyrCodeColumns; ++to) result[size_t(from)][size_t(to)] = CyrCodeMap(from, to);
    return result;
  }();
  return maps;
}

// How likely a byte is in Russian prose of code page 1251: ASCII, small letters by their
// frequency, the signs prose holds (the dash first), capitals by the same order, other characters.
int Likelihood(unsigned char byte) {
  static const std::array<int, 256> table = [] {
    // "оеаинтсрвлкмдпуяызбгьчйхжшюцщэфъ", then "ё".
    constexpr std::string_view kByFrequency =
        "\xEE\xE5\xE0\xE8\xED\xF2\xF1\xF0\xE2\xEB\xEA\xEC\xE4\xEF\xF3\xFF\xFB\xE7\xE1\xE3\xFC\xF7\xE9\xF5\xE6\xF8\xFE\xF6\xF9\xFD\xF4\xFA\xB8";
    std::array<int, 256> result{};
    for (int byte = 128; byte < 256; ++byte) result[size_t(byte)] = IsProseSign(static_cast<unsigned char>(byte)) ? 200 : kRare;
    result[0x97] = 201;  // the dash, the commonest of them
    for (int byte = 0; byte < 128; ++byte) result[size_t(byte)] = 1000;
    for (size_t rank = 0; rank < kByFrequency.size(); ++rank) {
      const unsigned char small = static_cast<unsigned char>(kByFrequency[rank]);
      result[small] = 300 - int(rank);
      result[small == 0xB8 ? 0xA8 : small - 32] = 150 - int(rank);
    }
    result[kUnusedByte] = 0;
    return result;
  }();
  return table[byte];
}

// What each byte of a converted text may have been before the conversions, the likeliest first.
// A character prose hardly holds (a no-break space, "¤") is one only where nothing else is.
struct Originals {
  std::array<std::array<unsigned char, kMostOriginals>, 256> Bytes{};
  std::array<uint8_t, 256> Count{};

  // No byte with originals: every byte stays.
  Originals() = default;
  // The originals of the bytes `wanted` marks, by what the conversions make of each byte.
  Originals(const ByteMap& conversions, const std::array<bool, 256>& wanted) {
    for (int original = 0; original < 256; ++original) {
      const unsigned char byte = conversions[size_t(original)];
      if (original == kUnusedByte || !wanted[byte]) continue;
      auto& list = Bytes[byte];
      uint8_t& count = Count[byte];
      const bool rare = Likelihood(static_cast<unsigned char>(original)) <= kRare;
      if (count > 0 && rare) continue;
      if (count == 1 && Likelihood(list[0]) <= kRare) count = 0;
      if (count == kMostOriginals && Likelihood(list[kMostOriginals - 1]) >= Likelihood(static_cast<unsigned char>(original))) continue;
      size_t at = count < kMostOriginals ? count++ : kMostOriginals - 1;
      for (; at > 0 && Likelihood(list[at - 1]) < Likelihood(static_cast<unsigned char>(original)); --at) list[at] = list[at - 1];
      list[at] = static_cast<unsigned char>(original);
    }
  }
};

// What speaks against a word: its unknown parts and flaws (a no-break space splits it in two
// known words no better than one).
int Doubts(TRussianReader& reader, const std::string& word) {
  const TRussianReading reading = reader.Read(word, false);
  return reading.Unknown + 4 * reading.Flaws;
}

// The place of a byte among the small letters "а".."я" of code page 1251 ("ё" as "е", capitals
// as small letters), 32 for any other character.
int LetterPlace(unsigned char byte) {
  if (byte >= 0xC0) return (byte - 0xC0) % 32;
  return byte == 0xA8 || byte == 0xB8 ? 5 : 32;
}

// How readily one character follows another in Russian prose, by LetterPlace: a letter a pair,
// "a" for pairs prose never holds to "z" for the most common (two steps halve the share). Counted
// on the training prose.
int PairWeight(int first, int second) {
  static constexpr const char* kPairs[33] = {
      "coroprorjqrrrtdoqrtjjnmpmpaaaaprw",
      "sindfufhsaoskpvasnbuamfacpnviigqp",
      "vajqluaksanqkqujprnoahefkgasnaamw",
      "sdfetuaasamsjoxatefrcacjbaaaaahas",
      "vepemvmftansisujsoisaglhjabpobgnq",
      "jnrprqnojppsrukltstfglknmlaaaaihw",
      "tmebuxeavanhhunbhkaoaaaraaaaldeaq",
      "wnsmrpgjpaoprutaphcrabahcafrlafnt",
      "knqmoskrorprstlmqstcjpppmjaaaamrw",
      "bdmenjaecamtmpgbgsqaceihlaaaaaaiz",
      "wdpbdqmgtagqdmwasorraclahaaadhcau",
      "ugekhuncvamneoueamgqeaalaaaovastr",
      "uiodavadtajmnqumgkasfaceaaarieeqw",
      "vfbjnuccvamaarvaipppkdjibnatocgos",
      "drtsrppomrptrrkpssshhkmomjaaagilv",
      "saaaataasajqamxmwimqaahheaaokaako",
      "winmmvofuamiopvjinosllhhmdarlaior",
      "qipdksdarattootrlqwockgmiadnocgts",
      "terahtaasankgpvhssgpcachadapuaflv",
      "moorsqsoilspsofrqssakngrppaaaisiv",
      "xaabauabuaerhgvarinsoaaadaakjbgar",
      "sgpacnaaqacminwaqllpabacdaaaehaay",
      "vapffxakwanfaaqnegapaajajaaraaaas",
      "uaeaaxcavapiatiafavpaaacoaaanfaan",
      "uakaawaawasqgqqknfnpmafaaaaauaeao",
      "taaaayaaxaaaalcagaaoaaaaaaaaqaaaj",
      "lggggzggggggggmggggggggggggggggwq",
      "amskntfoeunrslaomqsaatcooeaaaaaex",
      "alillpasjasamtedasoagajhrcaaaaqoy",
      "ajllkacmclrrnpaoplzaokfapaaaadaeq",
      "evfksgflfljilmahnnwaagjthuaaafjaw",
      "agokqrkpfjnlopakjmtianjkdnaaaaojz",
      "prtorqoqsbsprtstptrqomkqkdaaaogma",
  };
  return kPairs[first][second] - 'a';
}

// The choices of originals for the bytes of `word` (its bytes as converted), the likeliest by
// how readily prose holds their letter pairs first, the word's edges included (a capital after a
// small letter weighs as a pair prose never holds): at most `most`, kept best a letter at a time.
std::vector<std::string> LikeliestChoices(std::string_view word, const Originals& originals, size_t most) {
  constexpr int kCapitalInside = 25;
  constexpr int kRareYo = 8;  // prose seldom writes "ё"
  struct Choice {
    int Weight = 0, Previous = 32;
    bool Small = false;
    std::string Text;
  };
  std::vector<Choice> beam(1), next;
  for (const char ch : word) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    const int count = std::max<int>(originals.Count[byte], 1);
    next.clear();
    for (const Choice& choice : beam) {
      for (int o = 0; o < count; ++o) {
        const unsigned char letter = originals.Count[byte] > 0 ? originals.Bytes[byte][size_t(o)] : byte;
        const int place = LetterPlace(letter);
        Choice longer = choice;
        longer.Weight += PairWeight(choice.Previous, place);
        if (IsCyrillicCapital(letter) && choice.Small) longer.Weight -= kCapitalInside;
        if (letter == 0xB8 || letter == 0xA8) longer.Weight -= kRareYo;
        longer.Small = IsCyrillicLetter(letter) && !IsCyrillicCapital(letter);
        longer.Previous = place;
        longer.Text.push_back(static_cast<char>(letter));
        next.push_back(std::move(longer));
      }
    }
    // The likeliest originals first among equals.
    std::stable_sort(next.begin(), next.end(), [](const Choice& x, const Choice& y) { return x.Weight > y.Weight; });
    if (next.size() > most) next.resize(most);
    beam.swap(next);
  }
  for (Choice& choice : beam) choice.Weight += PairWeight(choice.Previous, 32);
  std::stable_sort(beam.begin(), beam.end(), [](const Choice& x, const Choice& y) { return x.Weight > y.Weight; });
  std::vector<std::string> texts;
  for (Choice& choice : beam) texts.push_back(std::move(choice.Text));
  return texts;
}

// One reading of a word (a run between blanks) of a converted text.
struct WordOption {
  std::string Text;
  std::string Core;           // from its first Cyrillic letter to its last (empty: none)
  bool Linked = false;        // the core fills the word: it pairs with a neighbour's
  int Class = 0;              // the core's frequency class
  double Own = 0;             // what speaks for the reading by itself
};

// Whether a word ends a sentence: its last character other than a closing quote or bracket is
// ".", "!" or "?", but no ellipsis.
bool EndsSentence(std::string_view word) {
  while (!word.empty() && std::string_view("\"')]\xBB\x94").find(word.back()) != std::string_view::npos) word.remove_suffix(1);
  if (word.empty()) return false;
  const char last = word.back();
  return (last == '!' || last == '?' || last == '.') && !(word.size() >= 2 && last == '.' && word[word.size() - 2] == '.');
}

// What a character above ASCII other than a letter costs a reading, by how seldom prose holds
// it: dashes, guillemets, the ellipsis and "№" least, other signs of prose more, the rest most.
double SignCost(unsigned char byte) {
  if (byte < 128 || IsCyrillicLetter(byte)) return 0;
  if (std::string_view("\x97\x96\xAB\xBB\x85\xB9").find(static_cast<char>(byte)) != std::string_view::npos) return 8;
  return Likelihood(byte) <= kRare ? 40 : 24;
}

// A word's reading as an option: its core, and what speaks against its signs where letters
// could have been, its "ё" (prose seldom writes one) and its case (a sentence starts with a
// capital; words inside one are mostly small).
WordOption MakeOption(std::string text, std::string_view converted, const Originals& originals, bool sentenceStart,
                      TRussianReader& reader) {
  // In frequency classes: four stand for twice as often.
  constexpr double kSign = 24, kRareSign = 40, kYo = 12, kSmallStart = 8, kCapital = 3, kCapitals = 6,
                   kLoneCapital = 16;
  WordOption option;
  size_t first = 0, last = text.size();
  while (first < last && !IsCyrillicLetter(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && !IsCyrillicLetter(static_cast<unsigned char>(text[last - 1]))) --last;
  option.Core = text.substr(first, last - first);
  option.Linked = !option.Core.empty() && first == 0 && last == text.size();
  option.Class = option.Core.empty() ? 0 : reader.WordClass(option.Core);
  // Prose counts the parts of a word joined by hyphens ("что-то") as words of their own: such a
  // word is as common as its rarest part.
  if (option.Class == 0 && option.Core.find('-') != std::string::npos) {
    int rarest = -1;
    for (size_t begin = 0; begin <= option.Core.size();) {
      const size_t end = std::min(option.Core.find('-', begin), option.Core.size());
      const int part = end > begin ? reader.WordClass(option.Core.substr(begin, end - begin)) : 0;
      rarest = rarest < 0 ? part : std::min(rarest, part);
      begin = end + 1;
    }
    option.Class = std::max(rarest, 0);
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]), made = static_cast<unsigned char>(converted[i]);
    if (byte == 0xB8 || byte == 0xA8) option.Own -= kYo;
    option.Own -= SignCost(byte);
    if (IsCyrillicLetter(byte) || originals.Count[made] < 2) continue;
    bool letterPossible = false;
    for (int k = 0; k < originals.Count[made]; ++k) letterPossible |= IsCyrillicLetter(originals.Bytes[made][size_t(k)]);
    if (letterPossible) option.Own -= Likelihood(byte) <= kRare ? kRareSign : kSign;
  }
  if (!option.Core.empty()) {
    const bool capital = IsCyrillicCapital(static_cast<unsigned char>(option.Core[0]));
    const bool allCapitals = option.Core.size() > 1 && std::all_of(option.Core.begin(), option.Core.end(), [](char ch) {
      return !IsCyrillicLetter(static_cast<unsigned char>(ch)) || IsCyrillicCapital(static_cast<unsigned char>(ch));
    });
    if (sentenceStart && !capital) option.Own -= kSmallStart;
    if (allCapitals) option.Own -= kCapitals;
    else if (!sentenceStart && capital) option.Own -= option.Core.size() == 1 ? kLoneCapital : kCapital;
  }
  option.Text = std::move(text);
  return option;
}

// `text` with each byte turned back into its likeliest original (a byte without one stays). In a
// word (a run between blanks) with bytes of several originals, the choices of them are ranked
// by how readily prose holds their letter pairs; of the best few, those with the fewest doubts by
// the dictionary are weighed against each other and against their neighbours' readings: how
// often prose writes each word after the one before (word pairs of the frequencies, else the
// word alone), with its signs, "ё" and case.
std::string Resolve(std::string_view text, const Originals& originals, TRussianReader& reader, bool sentenceStart,
                    double* likelihood = nullptr) {
  constexpr size_t kKept = 64;     // choices of a word kept by letter pairs
  constexpr size_t kChecked = 32;  // of them, read against the dictionary
  constexpr size_t kWeighed = 8;   // of those with the fewest doubts, weighed in the sentence
  // About the class of all the words counted (a word's share of them is its class less this),
  // what a word pair unseen costs, and the class of a known word the counted prose never had.
  constexpr double kTotalClass = 80, kUnseenPair = 8, kUnseenWord = -4;
  auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
  struct Word {
    size_t Begin;
    std::vector<WordOption> Options;
  };
  std::vector<Word> words;
  size_t i = 0;
  bool starts = sentenceStart;
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) {
      if (text[i] == '\r' || text[i] == '\n') starts = true;
      ++i;
    }
    if (i == text.size()) break;
    const size_t begin = i;
    bool doubtful = false;
    for (; i < text.size() && !blank(text[i]); ++i) doubtful |= originals.Count[static_cast<unsigned char>(text[i])] > 1;
    const std::string_view converted = text.substr(begin, i - begin);
    Word word{begin, {}};
    if (!doubtful) {
      std::string likeliest(converted);
      for (char& ch : likeliest) {
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (originals.Count[byte] > 0) ch = static_cast<char>(originals.Bytes[byte][0]);
      }
      word.Options.push_back(MakeOption(std::move(likeliest), converted, originals, starts, reader));
    } else {
      std::vector<std::string> ranked = LikeliestChoices(converted, originals, kKept);
      ranked.resize(std::min(kChecked, ranked.size()));
      std::vector<int> doubts;
      for (const std::string& choice : ranked) doubts.push_back(Doubts(reader, choice));
      const int fewest = *std::min_element(doubts.begin(), doubts.end());
      for (size_t k = 0; k < ranked.size() && word.Options.size() < kWeighed; ++k)
        if (doubts[k] == fewest) word.Options.push_back(MakeOption(std::move(ranked[k]), converted, originals, starts, reader));
    }
    starts = EndsSentence(word.Options.front().Text);
    words.push_back(std::move(word));
  }
  // The likeliest readings of the words together, a word at a time (Viterbi).
  auto alone = [&](const WordOption& o) { return (o.Class > 0 ? o.Class : kUnseenWord) - kTotalClass - kUnseenPair; };
  std::vector<std::vector<double>> score(words.size());
  std::vector<std::vector<int>> from(words.size());
  for (size_t w = 0; w < words.size(); ++w) {
    const std::vector<WordOption>& options = words[w].Options;
    score[w].assign(options.size(), -1e300);
    from[w].assign(options.size(), -1);
    for (size_t k = 0; k < options.size(); ++k) {
      const WordOption& option = options[k];
      if (w == 0) {
        score[w][k] = option.Own + alone(option);
        continue;
      }
      const std::vector<WordOption>& before = words[w - 1].Options;
      for (size_t p = 0; p < before.size(); ++p) {
        double step = alone(option);
        if (before[p].Linked && option.Linked) {
          const int pair = reader.WordClass(before[p].Core + ' ' + option.Core);
          if (pair > 0) step = pair - before[p].Class;
        }
        const double total = score[w - 1][p] + option.Own + step;
        if (total > score[w][k]) {
          score[w][k] = total;
          from[w][k] = int(p);
        }
      }
    }
  }
  std::string out(text);
  int pick = words.empty() ? -1 : int(std::max_element(score.back().begin(), score.back().end()) - score.back().begin());
  if (likelihood) *likelihood = words.empty() ? 0 : score.back()[size_t(pick)];
  for (size_t w = words.size(); w-- > 0;) {
    const WordOption& option = words[w].Options[size_t(pick)];
    out.replace(words[w].Begin, option.Text.size(), option.Text);
    pick = from[w][size_t(pick)];
  }
  return out;
}

int64_t Power(int64_t base, int exponent) {
  int64_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

// Nodes strictly below a node of `level` in a pass limited to `limit` steps.
int64_t NodesBelow(int level, int limit) {
  int64_t nodes = 0;
  for (int k = 1; k <= limit - level; ++k) nodes += Power(kLaterChoices, k);
  return nodes;
}

// Nodes of a pass limited to `limit` steps.
int64_t PassNodes(int limit) { return kFirstChoices * (1 + NodesBelow(1, limit)); }

struct StopSearch {};

// The state of one search. The sample's distinct bytes are followed as UTF-16 characters through
// the steps of a chain; the reading of a chain is the sample with each byte replaced by the code
// page 1251 byte of its character.
class Search {
public:
  Search(const TCyrSearchEvents& events, int maxDepth)
      : events_(events), maxDepth_(maxDepth), reader_(events.IsKnownWord, events.WordClass), codecs_(CodePages()) {}

  TCyrSearchResult Run(std::string_view text) {
    TCyrSearchResult result;
    sample_ = CyrDecoderSample(text);
    running_ = Clock::now();
    // One or two letters are no evidence: such a text is left as it is.
    if (HighBytes(sample_) <= kThinEvidence) {
      result.Outcome = TCyrSearchOutcome::AlreadyRight;
      return Finish(result);
    }
    sentenceStart_ = StartsSentence(text, sample_);
    floor_ = reader_.Read(sample_, sentenceStart_, &knownInSample_);
    // Text that reads as Russian is never changed: the search ends at once.
    if (floor_.Clean() && IsCyrillicText(sample_)) {
      result.Outcome = TCyrSearchOutcome::AlreadyRight;
      return Finish(result);
    }
    Prepare();
    try {
      const int wideDepth = std::min(maxDepth_, kWideDepth);
      const bool conversions = MayBeConverted();
      total_ = (conversions ? 2 : 1) * PassNodes(wideDepth);
      if (events_.Pass) events_.Pass(wideDepth, maxDepth_);
      Pass(wideDepth, false);
      // A misreading of one step that reads clean leaves no conversion to look for.
      if (conversions && std::none_of(found_.begin(), found_.end(), [](const Candidate& c) { return c.Reading.Clean() && c.Chain.size() == 1; }))
        ConversionPass(wideDepth);
      bool accepted = Offer();
      int depth = wideDepth + 1;
      while (!accepted) {
        while (!accepted && depth <= maxDepth_) {
          total_ = counter_ + PassNodes(depth);
          if (events_.Pass) events_.Pass(depth, maxDepth_);
          Pass(depth, true);
          accepted = Offer();
          ++depth;
        }
        if (accepted || !events_.Fail) break;
        const int deeper = Paused([&] { return events_.Fail(maxDepth_); });
        if (deeper <= maxDepth_ || deeper > kCyrMaxDepth) break;
        maxDepth_ = deeper;
      }
      result.Outcome = accepted ? TCyrSearchOutcome::Accepted : TCyrSearchOutcome::NotFound;
      if (accepted) {
        result.Chain = chain_;
        result.Damage = damage_;
      }
    } catch (const StopSearch&) {
      result.Outcome = TCyrSearchOutcome::Stopped;
    }
    return Finish(result);
  }

private:
  struct Candidate {
    TCyrChain Chain;
    TCyrDamage Damage;
    std::string Sample;
    TRussianReading Reading;
    std::pair<int, int> CaseRank;  // case doubts and words in capitals of the best reading alike but for case
    double Likelihood = 0;  // undone conversions: how likely prose their reading is (see Resolve)
  };

  // The sample's distinct bytes, their characters, and the sample as indexes into them.
  void Prepare() {
    std::array<int, 256> index;
    index.fill(-1);
    for (char ch : sample_) {
      const unsigned char byte = static_cast<unsigned char>(ch);
      if (index[byte] < 0) {
        index[byte] = int(bytes_.size());
        bytes_.push_back(byte);
      }
      positions_.push_back(uint8_t(index[byte]));
    }
    levels_.assign(kCyrMaxDepth + 1, std::u16string());
    for (unsigned char byte : bytes_) levels_[0].push_back(codecs_.Work->ToWide(byte));
    for (unsigned char byte : bytes_) inSample_[byte] = true;
  }

  // One pass over the chains of at most `limit` steps: every chain judged (`deepOnly`: only those
  // of `limit` steps, and chains go on from a text only while it is mostly Cyrillic letters).
  void Pass(int limit, bool deepOnly) {
    visited_.clear();
    visited_.emplace(Hash(levels_[0]), 0);
    deepOnly_ = deepOnly;
    Level(1, limit, TCyrStep{-1, -1});
  }

  void Level(int level, int limit, const TCyrStep& previous) {
    const std::u16string& input = levels_[size_t(level - 1)];
    std::u16string& state = levels_[size_t(level)];
    for (int from = 0; from < kCyrCodeColumns; ++from) {
      for (int to = 0; to < kCyrCodeColumns; ++to) {
        if (to == from || to == previous.From) continue;
        ++counter_;
        Step();
        const TCyrStep step{from, to};
        chain_.resize(size_t(level - 1));
        chain_.push_back(step);
        state.resize(input.size());
        bool carried = true;
        for (size_t i = 0; i < input.size() && carried; ++i) carried = (state[i] = Undo(input[i], step, codecs_)) != kLost;
        if (!carried || !FirstVisit(state, level)) {
          counter_ += NodesBelow(level, limit);  // the branch not entered counts as done
          continue;
        }
        if (!deepOnly_ || level == limit) Judge(state);
        if (level < limit && (!deepOnly_ || level < kWideDepth || MostlyLetters(state)))
          Level(level + 1, limit, step);
        else
          counter_ += NodesBelow(level, limit);
      }
    }
  }

  // Wrong code-table conversions leave few words of a sample known, or flaws where only
  // capitals moved (ISO to DOS: "ђ чем объяснить… ўем, что"); words joining Latin letters to
  // others ("Cвязь" with a Latin "C") are no sign of them.
  bool MayBeConverted() {
    const TRussianReading unmixed = reader_.Read(WithoutMixedWords(std::string(sample_)), sentenceStart_);
    return unmixed.Flaws > 0 || unmixed.Known < kMostlyKnown * unmixed.Unknown;
  }

  // The chains that undo wrong code-table conversions, at most `limit` steps: `conversions_`
  // holds, a level, what the conversions undone so far make of each byte.
  void ConversionPass(int limit) {
    visited_.clear();
    for (int byte = 0; byte < 256; ++byte) conversions_[0][size_t(byte)] = static_cast<unsigned char>(byte);
    visited_.emplace(Hash(conversions_[0]), 0);
    damage_ = TCyrDamage::Conversion;
    ConversionLevel(1, limit, TCyrStep{-1, -1});
    damage_ = TCyrDamage::Misreading;
  }

  // No step converts from the column the step before converted to (the conversions they undo
  // would be one, or none).
  void ConversionLevel(int level, int limit, const TCyrStep& previous) {
    const auto& maps = ConversionMaps();
    const ByteMap& input = conversions_[size_t(level - 1)];
    ByteMap& state = conversions_[size_t(level)];
    for (int from = 0; from < kCyrCodeColumns; ++from) {
      for (int to = 0; to < kCyrCodeColumns; ++to) {
        if (to == from || from == previous.To) continue;
        ++counter_;
        Step();
        const TCyrStep step{from, to};
        chain_.resize(size_t(level - 1));
        chain_.push_back(step);
        // The step undoes a conversion from `to` to `from` made before those undone so far.
        const ByteMap& conversion = maps[size_t(to)][size_t(from)];
        std::array<bool, 256> made{};
        for (int byte = 0; byte < 256; ++byte) made[state[size_t(byte)] = input[conversion[size_t(byte)]]] = true;
        // Every byte of the sample must be what some byte became; further conversions make
        // fewer bytes.
        const bool possible = std::all_of(bytes_.begin(), bytes_.end(), [&](unsigned char byte) { return made[byte]; });
        if (!possible || !FirstVisit(state, level)) {
          counter_ += NodesBelow(level, limit);
          continue;
        }
        JudgeConversions(state);
        if (level < limit)
          ConversionLevel(level + 1, limit, step);
        else
          counter_ += NodesBelow(level, limit);
      }
    }
  }

  // A reading of the sample undoing conversions joins the candidates as a misreading's does;
  // of chains with the same originals of the sample's bytes, the shortest. A reading that a
  // misreading gives as well is left to the misreading, which mends signs outside code page
  // 1251 too.
  void JudgeConversions(const ByteMap& conversions) {
    ++candidates_;
    const Originals originals(conversions, inSample_);
    uint64_t key = 1469598103934665603ull;  // FNV-1a
    for (unsigned char byte : bytes_)
      for (int k = 0; k < originals.Count[byte]; ++k) key = (key ^ originals.Bytes[byte][size_t(k)]) * 1099511628211ull;
    const auto seen = conversionReadings_.find(key);
    if (seen != conversionReadings_.end()) {
      if (seen->second >= 0 && chain_.size() < found_[size_t(seen->second)].Chain.size())
        found_[size_t(seen->second)].Chain = chain_;
      return;
    }
    int& slot = conversionReadings_.emplace(key, -1).first->second;
    std::string likeliest(sample_);
    for (char& ch : likeliest) ch = static_cast<char>(originals.Bytes[static_cast<unsigned char>(ch)][0]);
    if (likeliest == sample_ || !LooksLikeRussianLetters(likeliest)) return;
    double likelihood = 0;
    std::string reading = Resolve(sample_, originals, reader_, sentenceStart_, &likelihood);
    const TRussianReading judged = reader_.Read(reading, sentenceStart_);
    // A shorter chain to the same reading may still be evidence; a reading that makes several
    // unknown words known, its letters all letters still, is evidence by any chain.
    if (!Credible(reading) && (floor_.Unknown - judged.Unknown < kEvidentWords || !KeepsLetters(reading))) {
      conversionReadings_.erase(key);
      return;
    }
    if (ChangesKnownWords(reading) || !MovesLetters(reading)) return;
    if (std::any_of(found_.begin(), found_.end(), [&](const Candidate& c) { return c.Sample == reading; })) return;
    // Conversions moved letters only: a reading of Russian prose undoing them has no flaw (but
    // in words joining Latin letters to others), and half as many words the dictionary lacks
    // (slang, names) as words it knows at most.
    if (reader_.Read(WithoutMixedWords(reading), sentenceStart_).Flaws > 0 || judged.Known < kConvertedKnown * judged.Unknown || !judged.ClearlyBetterThan(floor_) ||
        OnlySignsBecameLoneLetters(reading) || HasLoneLowQuote(reading))
      return;
    slot = int(found_.size());
    found_.push_back({chain_, damage_, std::move(reading), judged, {}, likelihood});
  }

  // Some Cyrillic letter of the sample or of `reading` is another character in the other:
  // conversions move letters, so a reading that changes only signs ("—" for "„") undoes none.
  bool MovesLetters(std::string_view reading) const {
    for (size_t i = 0; i < sample_.size(); ++i)
      if (reading[i] != sample_[i] &&
          (IsCyrillicLetter(static_cast<unsigned char>(sample_[i])) || IsCyrillicLetter(static_cast<unsigned char>(reading[i]))))
        return true;
    return false;
  }

  // Every Cyrillic letter of the sample is a Cyrillic letter in `reading`.
  bool KeepsLetters(std::string_view reading) const {
    for (size_t i = 0; i < sample_.size(); ++i)
      if (IsCyrillicLetter(static_cast<unsigned char>(sample_[i])) && !IsCyrillicLetter(static_cast<unsigned char>(reading[i])))
        return false;
    return true;
  }

  // `text` with blanks for its words that join Latin letters to others ("ICMPпакетов"): the
  // conversions leave their Latin letters, so such a word is no evidence against a reading.
  static std::string WithoutMixedWords(std::string text) {
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && text[i] == ' ') ++i;
      const size_t begin = i;
      bool latin = false, other = false;
      for (; i < text.size() && text[i] != ' '; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        latin |= (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z';
        other |= byte >= 128;
      }
      if (latin && other) std::fill(text.begin() + long(begin), text.begin() + long(i), ' ');
    }
    return text;
  }

  // False when this pass met the same text at this level or above: the chains from there on
  // were (or are being) tried with at least as many steps to go.
  template <typename State>
  bool FirstVisit(const State& state, int level) {
    const auto [it, inserted] = visited_.try_emplace(Hash(state), level);
    if (inserted) return true;
    if (it->second <= level) return false;
    it->second = level;
    return true;
  }

  template <typename State>
  static uint64_t Hash(const State& state) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (auto ch : state) hash = (hash ^ uint64_t(ch)) * 1099511628211ull;
    return hash;
  }

  // Two thirds of the characters above ASCII are Russian letters.
  static bool MostlyLetters(const std::u16string& state) {
    int high = 0, letters = 0;
    for (char16_t ch : state) {
      high += ch >= 128;
      letters += IsRussianLetter(ch);
    }
    return letters * 3 >= high * 2;
  }

  // A chain whose reading code page 1251 holds, looks like Russian letters and is clearly better
  // Russian than the sample joins the candidates; of chains with the same reading, the shortest.
  void Judge(const std::u16string& state) {
    ++candidates_;
    const uint64_t key = Hash(state);
    const auto seen = readings_.find(key);
    if (seen != readings_.end()) {
      if (seen->second >= 0 && chain_.size() < found_[size_t(seen->second)].Chain.size())
        found_[size_t(seen->second)].Chain = chain_;
      return;
    }
    int& slot = readings_.emplace(key, -1).first->second;
    std::array<char, 256> work;
    for (size_t i = 0; i < state.size(); ++i) {
      const int byte = codecs_.Work->ToByte(state[i]);
      if (byte < 0) return;
      work[i] = static_cast<char>(byte);
    }
    std::string reading(sample_.size(), ' ');
    for (size_t i = 0; i < positions_.size(); ++i) reading[i] = work[positions_[i]];
    // Mac Cyrillic and Windows-1251 differ only in capitals, "я", "ё" and signs, so repeated
    // misreadings between them change few letters. A chain of several steps that changes a few
    // other small letters (into letters, signs or blanks) of a sample without flaws turns a name
    // or a rare word of correct text into another word: no evidence. A shorter chain to the same
    // reading may still be. Three misreadings or more can likewise swap one capital for another
    // and leave the rest: that turns a name into another word just as well.
    if (!Credible(reading)) {
      readings_.erase(key);
      return;
    }
    if (!LooksLikeRussianLetters(reading) || (chain_.size() > 1 && ChangesKnownWords(reading))) return;
    const TRussianReading judged = reader_.Read(reading, sentenceStart_);
    if (!judged.ClearlyBetterThan(floor_) || (judged.Flaws >= floor_.Flaws && OnlySignsBecameLoneLetters(reading))) return;
    slot = int(found_.size());
    found_.push_back({chain_, damage_, std::move(reading), judged, {}});
  }

  // A low opening quote standing alone: it opens the word after it, so where the conversions
  // left one alone, a dash was there ("дескриптор „ полностью").
  static bool HasLoneLowQuote(std::string_view reading) {
    for (size_t i = reading.find('\x84'); i != std::string_view::npos; i = reading.find('\x84', i + 1))
      if ((i == 0 || reading[i - 1] == ' ') && (i + 1 == reading.size() || reading[i + 1] == ' ')) return true;
    return false;
  }

  // Whether `reading`, by a chain of chain_'s length, may be evidence at all.
  bool Credible(std::string_view reading) const {
    return !(floor_.Flaws == 0 && ((chain_.size() > 1 && FewSmallLettersChanged(reading)) ||
                                   (chain_.size() > 2 && OnlyCapitalsChanged(reading))));
  }

  // The sample reads as Russian but for a few words, every letter of it stays in `reading`, and
  // a sign of it that prose holds (a quote, a dash) became a letter standing alone: where that
  // mends no flaw, a quote read as "В" makes a word, but no evidence ("« » : подсказка").
  bool OnlySignsBecameLoneLetters(std::string_view reading) const {
    if (floor_.KnownLong < 2 || floor_.Known < kMostlyKnown * (floor_.Unknown + floor_.Flaws)) return false;
    auto letter = [&](size_t i) { return i < reading.size() && IsCyrillicLetter(static_cast<unsigned char>(reading[i])); };
    bool lone = false;
    for (size_t i = 0; i < sample_.size(); ++i) {
      if (reading[i] == sample_[i]) continue;
      if (IsCyrillicLetter(static_cast<unsigned char>(sample_[i]))) return false;
      lone |= IsProseSign(static_cast<unsigned char>(sample_[i])) && letter(i) && !(i > 0 && letter(i - 1)) && !letter(i + 1);
    }
    return lone;
  }

  // Some small letters of the sample other than "я" and "ё" are other characters in `reading`,
  // but fewer than a third of its letters.
  bool FewSmallLettersChanged(std::string_view reading) const {
    constexpr unsigned char kSmallYa = 0xFF, kSmallYo = 0xB8;
    int letters = 0, changed = 0, small = 0;
    for (size_t i = 0; i < sample_.size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(sample_[i]);
      if (!IsCyrillicLetter(byte)) continue;
      ++letters;
      if (reading[i] == sample_[i]) continue;
      ++changed;
      small += byte >= 0xE0 && byte != kSmallYa && byte != kSmallYo;
    }
    return small > 0 && changed * 3 < letters;
  }

  // Some characters of `reading` differ from the sample, and each of them stands for a capital
  // there.
  bool OnlyCapitalsChanged(std::string_view reading) const {
    bool changed = false;
    for (size_t i = 0; i < sample_.size(); ++i) {
      if (reading[i] == sample_[i]) continue;
      if (!IsCyrillicCapital(static_cast<unsigned char>(sample_[i]))) return false;
      changed = true;
    }
    return changed;
  }

  // A sample of known words with a few unknown ones among them (names, or words whose capital a
  // wrong code page changed) keeps the small letters of its known words: a reading that changes
  // them turns correct text into other text.
  bool ChangesKnownWords(std::string_view reading) const {
    if (floor_.Known < kMostlyKnown * (floor_.Unknown + floor_.Flaws)) return false;
    for (size_t i = 0; i < sample_.size(); ++i)
      if (knownInSample_[i] && reading[i] != sample_[i] && !IsCyrillicCapital(static_cast<unsigned char>(sample_[i])))
        return true;
    return false;
  }

  // The candidates found, best first: the first is taken when there are no questions; otherwise
  // each is offered until one is accepted. True when one was (it is then in `chain_`).
  bool Offer() {
    // A reading in capitals is no better than the same reading in small letters, nor one whose
    // sentence starts with a capital than the same with a small letter: readings alike but for
    // case all rank by the case of the best of them, and among themselves by their words and
    // chains.
    std::unordered_map<std::string, std::pair<int, int>> cases;
    for (const Candidate& candidate : found_) {
      const std::pair<int, int> own(candidate.Reading.CaseDoubts, candidate.Reading.Capitals);
      auto [it, added] = cases.try_emplace(CyrLowerCase(candidate.Sample), own);
      if (!added) it->second = std::min(it->second, own);
    }
    for (Candidate& candidate : found_) candidate.CaseRank = cases[CyrLowerCase(candidate.Sample)];
    const auto misreadingsEnd = std::stable_partition(found_.begin(), found_.end(), [](const Candidate& c) { return c.Damage == TCyrDamage::Misreading; });
    std::stable_sort(found_.begin(), misreadingsEnd, [](const Candidate& a, const Candidate& b) {
      const TRussianReading& x = a.Reading;
      const TRussianReading& y = b.Reading;
      if (x.Score() != y.Score()) return x.Score() > y.Score();
      // Fewer sentences starting in small letters; prose is mostly small letters: of readings
      // that differ in case, the one with fewer words in capitals.
      if (a.CaseRank != b.CaseRank) return a.CaseRank < b.CaseRank;
      // Common words against long chains: a step costs two points of frequency.
      const int rankA = x.Frequency - kStepCost * int(a.Chain.size()), rankB = y.Frequency - kStepCost * int(b.Chain.size());
      if (rankA != rankB) return rankA > rankB;
      if (x.Capitals != y.Capitals) return x.Capitals < y.Capitals;
      if (x.CaseDoubts != y.CaseDoubts) return x.CaseDoubts < y.CaseDoubts;
      return a.Chain.size() < b.Chain.size();
    });
    // Of readings alike but for case, the first offered: where one starts its sentence in small
    // letters and the other in capitals, the shorter chain (then the fewer words in capitals);
    // otherwise the fewer words in capitals (then the shorter chain).
    auto better = [](const Candidate& a, const Candidate& b) {
      const TRussianReading& x = a.Reading;
      const TRussianReading& y = b.Reading;
      const int rankA = x.Frequency - kStepCost * int(a.Chain.size()), rankB = y.Frequency - kStepCost * int(b.Chain.size());
      if (x.CaseDoubts != y.CaseDoubts && rankA != rankB) return rankA > rankB;
      if (x.Capitals != y.Capitals) return x.Capitals < y.Capitals;
      return rankA > rankB;
    };
    const size_t misreadings = size_t(misreadingsEnd - found_.begin());
    std::vector<std::string> folds;
    for (size_t i = 0; i < misreadings; ++i) folds.push_back(CyrLowerCase(found_[i].Sample));
    for (size_t i = 0; i < misreadings; ++i) {
      size_t best = i;
      for (size_t j = i + 1; j < misreadings; ++j)
        if (found_[j].Reading.Score() == found_[i].Reading.Score() && folds[j] == folds[i] && better(found_[j], found_[best]))
          best = j;
      if (best == i) continue;
      std::rotate(found_.begin() + long(i), found_.begin() + long(best), found_.begin() + long(best) + 1);
      std::rotate(folds.begin() + long(i), folds.begin() + long(best), folds.begin() + long(best) + 1);
    }
    // Undone conversions rank by their doubts (a word split by a sign read for a letter makes
    // more known words, but no better reading), then by how likely prose their readings are
    // (which weighs case, signs and neighbouring words), a step costing a little.
    std::stable_sort(found_.begin() + long(misreadings), found_.end(), [](const Candidate& a, const Candidate& b) {
      const int doubtsA = a.Reading.Unknown + 4 * a.Reading.Flaws, doubtsB = b.Reading.Unknown + 4 * b.Reading.Flaws;
      if (doubtsA != doubtsB) return doubtsA < doubtsB;
      const double likelyA = a.Likelihood - kLikelihoodStep * double(a.Chain.size()), likelyB = b.Likelihood - kLikelihoodStep * double(b.Chain.size());
      if (likelyA != likelyB) return likelyA > likelyB;
      return a.Chain.size() < b.Chain.size();
    });
    // Misreadings first; undone conversions first only when the best of them reads clearly better
    // than the best misreading and keeps as many letters (a word cut short by a sign read for its
    // first letter, "«окали" for "локали", may be a word too), or comes by a shorter chain with no
    // more doubts and known words and reads as likelier prose ("Как известно" for "Пак известно").
    std::vector<Candidate> found(std::make_move_iterator(found_.begin()), std::make_move_iterator(found_.end()));
    const auto conversions = std::find_if(found.begin(), found.end(), [](const Candidate& c) { return c.Damage == TCyrDamage::Conversion; });
    auto letters = [](const Candidate& c) {
      return std::count_if(c.Sample.begin(), c.Sample.end(), [](char ch) { return IsCyrillicLetter(static_cast<unsigned char>(ch)); });
    };
    auto likelier = [&](const Candidate& conversion, const Candidate& misreading) {
      const TRussianReading& x = conversion.Reading;
      const TRussianReading& y = misreading.Reading;
      if (x.Unknown + 4 * x.Flaws > y.Unknown + 4 * y.Flaws || x.Known < y.Known) return false;
      if (conversion.Chain.size() >= misreading.Chain.size()) return false;
      double misreadingLikelihood = 0;
      Resolve(misreading.Sample, Originals(), reader_, sentenceStart_, &misreadingLikelihood);
      return conversion.Likelihood - kLikelihoodStep * double(conversion.Chain.size()) >
             misreadingLikelihood - kLikelihoodStep * double(misreading.Chain.size()) + kLikelierMargin;
    };
    if (conversions != found.begin() && conversions != found.end() &&
        ((conversions->Reading.ClearlyBetterThan(found.front().Reading) && letters(*conversions) >= letters(found.front())) ||
         likelier(*conversions, found.front())))
      std::rotate(found.begin(), conversions, found.end());
    found_.clear();
    for (auto& [key, slot] : readings_) slot = -1;
    for (auto& [key, slot] : conversionReadings_) slot = -1;
    for (const Candidate& candidate : found) {
      chain_ = candidate.Chain;
      damage_ = candidate.Damage;
      if (!events_.Variant) return true;
      int maxDepth = maxDepth_;
      if (Paused([&] { return events_.Variant(chain_, damage_, candidate.Sample, maxDepth); })) return true;
      if (maxDepth != maxDepth_) maxDepth_ = std::clamp(maxDepth, 1, kCyrMaxDepth);
    }
    return false;
  }

  // Progress, asked when the percentage changes and at least every few milliseconds, so that
  // the caller's window stays responsive and the Stop button works through any depth.
  void Step() {
    if (!events_.Progress) return;
    const int percent = total_ > 0 ? int(std::min<int64_t>(counter_ * 100 / total_, 100)) : 100;
    if (percent == lastPercent_ && (counter_ & 63) != 0) return;
    const Clock::time_point now = Clock::now();
    if (percent == lastPercent_ && now - lastProgress_ < std::chrono::milliseconds(20)) return;
    lastPercent_ = percent;
    lastProgress_ = now;
    if (events_.Progress(percent)) throw StopSearch();
  }

  // Runs a question to the user with the search clock stopped.
  template <typename F>
  std::invoke_result_t<F> Paused(F question) {
    elapsed_ += Clock::now() - running_;
    auto answer = question();
    running_ = Clock::now();
    return answer;
  }

  TCyrSearchResult& Finish(TCyrSearchResult& result) {
    elapsed_ += Clock::now() - running_;
    result.ElapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed_).count();
    result.CandidatesTested = candidates_;
    result.MaxDepth = maxDepth_;
    return result;
  }

  const TCyrSearchEvents& events_;
  int maxDepth_;
  TRussianReader reader_;
  const Codecs& codecs_;
  std::string_view sample_;
  bool sentenceStart_ = false;
  TRussianReading floor_;  // how the sample itself reads
  std::vector<bool> knownInSample_;  // the sample's bytes that lie in words the dictionary knows
  std::vector<unsigned char> bytes_;  // the sample's distinct bytes
  std::vector<uint8_t> positions_;  // the sample as indexes into bytes_
  std::vector<std::u16string> levels_;  // the characters of bytes_ after each step of chain_
  std::array<bool, 256> inSample_{};  // the bytes of bytes_
  std::array<ByteMap, kWideDepth + 1> conversions_;  // what the conversions chain_ undoes make of each byte
  TCyrDamage damage_ = TCyrDamage::Misreading;  // what chain_ undoes
  bool deepOnly_ = false;
  std::vector<Candidate> found_;
  std::unordered_map<uint64_t, int> readings_;  // readings judged: their candidate, or -1
  std::unordered_map<uint64_t, int> conversionReadings_;  // the same for undone conversions, by originals
  std::unordered_map<uint64_t, int> visited_;  // texts met in this pass, by the level met
  TCyrChain chain_;
  int64_t counter_ = 0, total_ = 0;
  int candidates_ = 0;
  int lastPercent_ = -1;
  Clock::time_point running_, lastProgress_;
  Clock::duration elapsed_{};
};

}  // namespace

std::string CyrStepName(const TCyrStep& step) {
  CheckStep(step);
  return std::string(CyrCodeNames[size_t(step.From)]) + " to " + std::string(CyrCodeNames[size_t(step.To)]);
}

std::string CyrStepName(const TCyrStep& step, std::string_view format) {
  std::string name(format);
  const size_t from = name.find("%s"), to = from == std::string::npos ? from : name.find("%s", from + 2);
  if (to == std::string::npos) return CyrStepName(step);
  CheckStep(step);
  name.replace(to, 2, CyrCodeNames[size_t(step.To)]);
  name.replace(from, 2, CyrCodeNames[size_t(step.From)]);
  return name;
}

std::string CyrChainText(const TCyrChain& chain) {
  std::string text;
  for (const TCyrStep& step : chain) text += CyrStepName(step) + "\r";
  return text;
}

void ApplyCyrChain(std::string& text, const TCyrChain& chain) {
  if (chain.empty()) return;
  // The steps are byte maps: their composition converts the text in one pass.
  ByteMap map;
  for (int byte = 0; byte < 256; ++byte) map[size_t(byte)] = static_cast<unsigned char>(byte);
  for (const TCyrStep& step : chain) {
    CheckStep(step);
    const ByteMap next = CyrCodeMap(step.From, step.To);
    for (unsigned char& byte : map) byte = next[byte];
  }
  for (char& ch : text) ch = static_cast<char>(map[static_cast<unsigned char>(ch)]);
}

unsigned CyrColumnCodePage(int column) {
  CheckStep({column, 0});
  return kColumnCodePages[size_t(column)];
}

void RepairCyrChain(std::string& text, const TCyrChain& chain) {
  for (const TCyrStep& step : chain) CheckStep(step);
  if (chain.empty()) return;
  // Each of the 256 bytes goes through the chain once; the text is then one pass of a byte map.
  const Codecs& codecs = CodePages();
  ByteMap map;
  for (int byte = 0; byte < 256; ++byte) {
    char16_t ch = codecs.Work->ToWide(static_cast<unsigned char>(byte));
    for (const TCyrStep& step : chain) ch = Undo(ch, step, codecs);
    const int result = ch == kLost ? -1 : codecs.Work->ToByte(ch);
    map[size_t(byte)] = static_cast<unsigned char>(result < 0 ? byte : result);
  }
  for (char& ch : text) ch = static_cast<char>(map[static_cast<unsigned char>(ch)]);
}

std::u16string RepairCyrChainWide(std::u16string_view text, const TCyrChain& chain) {
  for (const TCyrStep& step : chain) CheckStep(step);
  const Codecs& codecs = CodePages();
  std::u16string out(text);
  for (char16_t& ch : out) {
    char16_t repaired = ch;
    for (const TCyrStep& step : chain) repaired = Undo(repaired, step, codecs);
    if (repaired != kLost) ch = repaired;
  }
  return out;
}

void UndoCyrConversions(std::string& text, const TCyrChain& chain, const std::function<bool(const std::string&)>& isKnownWord,
                        const std::function<int(const std::string&)>& wordClass) {
  for (const TCyrStep& step : chain) CheckStep(step);
  if (chain.empty()) return;
  const auto& maps = ConversionMaps();
  ByteMap conversions;
  for (int byte = 0; byte < 256; ++byte) conversions[size_t(byte)] = static_cast<unsigned char>(byte);
  for (const TCyrStep& step : chain) {
    const ByteMap& conversion = maps[size_t(step.To)][size_t(step.From)];
    ByteMap earlier;
    for (int byte = 0; byte < 256; ++byte) earlier[size_t(byte)] = conversions[conversion[size_t(byte)]];
    conversions = earlier;
  }
  std::array<bool, 256> all;
  all.fill(true);
  TRussianReader reader(isKnownWord, wordClass);
  text = Resolve(text, Originals(conversions, all), reader, true);
}

void UndoCyrDamage(std::string& text, const TCyrChain& chain, TCyrDamage damage,
                   const std::function<bool(const std::string&)>& isKnownWord,
                   const std::function<int(const std::string&)>& wordClass) {
  if (damage == TCyrDamage::Conversion)
    UndoCyrConversions(text, chain, isKnownWord, wordClass);
  else
    RepairCyrChain(text, chain);
}

std::string_view CyrDecoderSample(std::string_view text) {
  const auto first = std::find_if(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 128; });
  if (first == text.end()) return {};
  return text.substr(size_t(first - text.begin()), size_t(kCyrSampleSize));
}

TCyrSearchResult SearchCyrChain(std::string_view text, int maxDepth, const TCyrSearchEvents& events) {
  Search search(events, std::clamp(maxDepth, 1, kCyrMaxDepth));
  return search.Run(text);
}

