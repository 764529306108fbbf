// The Cyrillic decoder's engine: chains of encoding changes between the five columns of the
// Cyrillic code table, and the automatic search for the chain of wrong changes a code page 1251
// text went through. It works on a sample of the text and knows nothing of windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kCyrMaxDepth = 6;       // the deepest chain the search tries
inline constexpr int kCyrSampleSize = 512;   // bytes of the text the search looks at

// One change of encoding: from column `From` to column `To` (0 "WIN" .. 4 "MAC").
struct TCyrStep {
  int From = 0;
  int To = 0;
  bool operator==(const TCyrStep&) const = default;
};
using TCyrChain = std::vector<TCyrStep>;

// "KOI to WIN".
std::string CyrStepName(const TCyrStep& step);
// The name by `format`, its first "%s" the source column and its second the target ("%s в %s":
// "KOI в WIN"); "KOI to WIN" when `format` lacks them.
std::string CyrStepName(const TCyrStep& step, std::string_view format);
// Each step's name followed by a carriage return.
std::string CyrChainText(const TCyrChain& chain);
// Converts `text` by each step in order through the code table (bytes in no row stay; "№" is a
// sign like any other and stays): the Simple and Queue tabs. Columns outside 0..4 raise
// EInvalidOperation.
void ApplyCyrChain(std::string& text, const TCyrChain& chain);
// The code page of a column: 1251, 866, 28595 (ISO 8859-5), 20866 (KOI8-R), 10007 (Mac Cyrillic).
unsigned CyrColumnCodePage(int column);
// Undoes the misreadings of `chain` on `text` (code page 1251) in order: a step {From, To} undoes
// text written in the code page of From and read in that of To, every character (letter or
// sign) turned back into its byte of To's code page and that byte read in From's, through the
// full 256-byte code-page tables; the text is UTF-16 between the steps. A character that a step's
// code page cannot hold, or whose result code page 1251 cannot hold, stays as it was.
void RepairCyrChain(std::string& text, const TCyrChain& chain);
// The same on UTF-16 text: every character through the code pages, also a sign that code page
// 1251 cannot hold (the box-drawing characters of KOI-8, ...); a character that a step's code
// page cannot hold stays as it was.
std::u16string RepairCyrChainWide(std::u16string_view text, const TCyrChain& chain);
// The part of `text` the search looks at: up to 512 bytes from its first byte of 128 or above
// (empty when there is none).
std::string_view CyrDecoderSample(std::string_view text);

// What a text went through: misreadings in wrong code pages (every character moved; undone by
// RepairCyrChain), or conversions through the code table by the program's own commands (only
// the table's letters and dash moved; undone by UndoCyrConversions).
enum class TCyrDamage { Misreading, Conversion };
// The text as it was before the code-table conversions that `chain` undoes (the chain's steps
// reversed, each from its target column to its source, made them): each byte becomes the byte
// the conversions made it of. Where several could have (a sign the conversions left and a letter
// they moved: "«" and "л" in DOS), each word takes the ones it reads best with by
// `isKnownWord` (empty: the validator's word test), and of those the ones likeliest in prose
// beside its neighbours' by `wordClass` (as TCyrSearchEvents; may be empty), signs, "ё" and case
// weighing against; the more frequent letters otherwise. Bytes no byte could have become stay.
void UndoCyrConversions(std::string& text, const TCyrChain& chain, const std::function<bool(const std::string&)>& isKnownWord,
                        const std::function<int(const std::string&)>& wordClass);
// Undoes `chain` on `text` by the kind of damage it stands for.
void UndoCyrDamage(std::string& text, const TCyrChain& chain, TCyrDamage damage,
                   const std::function<bool(const std::string&)>& isKnownWord,
                   const std::function<int(const std::string&)>& wordClass);

// What a search asks of its caller. Every member may be empty.
struct TCyrSearchEvents {
  // Progress in percent (0..100, never more); true asks the search to stop.
  std::function<bool(int percent)> Progress;
  // A pass over chains of `depth` steps starts (of at most `maxDepth`).
  std::function<void(int depth, int maxDepth)> Pass;
  // A chain whose reading of the sample (`decoded`) is clearly better Russian: true accepts
  // it; false goes on searching, up to the depth `maxDepth` is left at. Empty: accept.
  std::function<bool(const TCyrChain& chain, TCyrDamage damage, std::string_view decoded, int& maxDepth)> Variant;
  // Nothing found up to `maxDepth`: answers a deeper limit to go on with, or anything else to
  // end. Empty: end.
  std::function<int(int maxDepth)> Fail;
  // Whether a Russian word (code page 1251) is in the dictionary; judges the readings. Empty:
  // the validator's word test.
  std::function<bool(const std::string& word)> IsKnownWord;
  // The frequency class of a Russian word in ordinary prose, or of two words with a blank
  // between, a word pair (0: never seen); ranks the readings by how common their words are.
  // Empty: no frequencies.
  std::function<int(const std::string& word)> WordClass;
};

enum class TCyrSearchOutcome {
  AlreadyRight,  // the sample already reads as Russian (or holds no byte of 128 or above)
  Accepted,      // Chain was found and accepted
  NotFound,      // no chain up to the depth limit
  Stopped,       // the progress asked to stop
};

struct TCyrSearchResult {
  TCyrSearchOutcome Outcome = TCyrSearchOutcome::NotFound;
  TCyrChain Chain;            // the accepted chain (Accepted only)
  TCyrDamage Damage = TCyrDamage::Misreading;  // what the chain undoes
  int CandidatesTested = 0;   // chains whose result was judged
  int64_t ElapsedMs = 0;      // search time, without the time spent in Variant and Fail
  int MaxDepth = 0;           // the depth limit at the end
};

// Searches for the chain of at most `maxDepth` (1..6) misreadings that the sample of `text` went
// through (steps as RepairCyrChain undoes them). A sample with at most two bytes of 128 or above,
// or one that already reads as Russian (the Cyrillic-text test, every Cyrillic word known, no
// signs inside words), is left alone at once (AlreadyRight). Otherwise every chain of up to three
// steps is judged (a step meeting a character its code page cannot hold ends its chain) and the
// readings that are clearly better Russian than the sample (TRussianReading) are offered best
// first: most known words against unknown ones and flaws, fewer sentences starting with a small
// letter, the shorter chain, then more common words. Longer chains are tried a depth at a time,
// from texts still mostly Cyrillic letters, when none of those is accepted. No step reads a text
// in the code page it was just read in, nor undoes the step before.
// Apart from the misreadings, a sample that does not read as Russian but for a few words is
// searched for up to three wrong code-table conversions (as UndoCyrConversions undoes them);
// their readings must be clearly better Russian than the sample too, and rank with the
// misreadings' (of the same reading, the misreading).
TCyrSearchResult SearchCyrChain(std::string_view text, int maxDepth, const TCyrSearchEvents& events = {});
