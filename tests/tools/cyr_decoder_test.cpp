// The Cyrillic decoder's engine with the generated validator and dictionary of the program
// folder, on damage as real programs make it (text written in one code page and read in
// another, made here with the platform's conversions): each chain comes back exactly, letters
// and signs alike; correct Russian and English stay untouched; readings no better than the text
// are not taken; the search's limits, progress, stop and time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/code_pages.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "proofing/language.h"
#include "proofing/spell.h"
#include "proofing/word_frequencies.h"
#include "tools/cyr_decoder.h"

namespace {

std::string Cp1251(const std::u16string& text) { return WideToAnsi(text, 1251); }
std::string Utf8(const std::string& cp1251) { return WideToUtf8(AnsiToWide(cp1251, 1251)); }

// Code pages by column.
constexpr unsigned WIN = 1251, DOS = 866, ISO = 28595, KOI = 20866, MAC = 10007;

// One misreading: text written in `Written` and read in `Read`.
struct Misreading {
  unsigned Written, Read;
};

// `text` misread by each step in turn; the result must be code page 1251 text (ends the test
// otherwise).
std::string Damaged(const std::u16string& text, const std::vector<Misreading>& chain) {
  std::u16string damaged = text;
  for (const Misreading& step : chain) {
    bool lossy = false;
    const std::string bytes = WideToAnsi(damaged, step.Written, &lossy);
    EXPECT_FALSE(lossy) << "the chain cannot be made";
    damaged = AnsiToWide(bytes, step.Read);
  }
  bool lossy = false;
  const std::string result = WideToAnsi(damaged, 1251, &lossy);
  EXPECT_FALSE(lossy) << "the damage is no code page 1251 text";
  return result;
}

class CyrDecoderTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!FileExists(QM_PROGRAM_DIR "/russian.qgo")) GTEST_SKIP() << "no generated validators (spelling data off)";
  }
  static void SetUpTestSuite() {
    SetProgramFolder(QM_PROGRAM_DIR "/");
    spell_ = new TQSpell();
    spell_->LoadLanguages(QM_PROGRAM_DIR "/Dict/");
    spell_->EnableStandardDictionaries();
  }
  static void TearDownTestSuite() {
    delete spell_;
    spell_ = nullptr;
  }
  // The events as the program gives them: the Russian dictionary, nothing asked.
  static TCyrSearchEvents Events() {
    TCyrSearchEvents events;
    events.IsKnownWord = [](const std::string& word) { return spell_->IsValidWord(word, LANG_RUSSIAN); };
    events.WordClass = [](const std::string& word) {
      return spell_->FindLanguage(LANG_RUSSIAN)->Frequencies().ClassOf(FrequencyKey(word, LANG_RUSSIAN));
    };
    return events;
  }
  // The text after a search that takes the first chain offered.
  static std::string Decoded(std::string text, int maxDepth = kCyrMaxDepth) {
    const TCyrSearchResult result = SearchCyrChain(text, maxDepth, Events());
    if (result.Outcome == TCyrSearchOutcome::Accepted) UndoCyrDamage(text, result.Chain, result.Damage, Events().IsKnownWord, Events().WordClass);
    return text;
  }
  static inline TQSpell* spell_ = nullptr;
};

TEST_F(CyrDecoderTest, RealDamageComesBackExactlySignsIncluded) {
  struct Case {
    const char16_t* Sentence;
    std::vector<Misreading> Chain;
  };
  const Case cases[] = {
      // One misreading: capitals, "я", "ё", quotes, dashes and "№" all move.
      {u"Как заменить программу, установленную из какого-либо пакета? Мы надеемся, что поможем.", {{WIN, MAC}}},
      {u"Тем не менее, некоторые программы «умеют» это, и даже больше.", {{WIN, ISO}}},
      {u"Содержимое файла № 5 описано ниже; ещё раз: это позволяет всё.", {{WIN, MAC}}},
      {u"Это позволяет избежать ошибок при чтении файла с диска.", {{WIN, KOI}}},
      {u"Подобно другим утилитам, она читает свой файл настройки.", {{KOI, WIN}}},
      {u"ЭТО НАЧИНАЕТСЯ В ЗАПАЛЕ СПОРА, А КОНЧАЕТСЯ ОБИДОЙ.", {{DOS, WIN}}},
      {u"Съешь же ещё этих мягких французских булок, да выпей чаю.", {{MAC, WIN}}},
      // Mac Cyrillic read as Windows-1251 moves only capitals, "я" and signs: the dash read as a
      // lone "С" is no word; codes in Latin capitals and words joined by a hyphen across the
      // two scripts belong to Russian prose.
      {u"Когда и как вы будете использовать файловый дескриптор — полностью зависит от вас.", {{MAC, WIN}}},
      {u"Флаги SO_REUSEADDR, SO_KEEPALIVE, SO_LINGER, SO_BROADCAST, SO_DEBUG и SO_ERROR описаны ниже.", {{MAC, WIN}}},
      {u"Женщина-windows: все мужчины знают, что она ничего не может сделать.", {{MAC, WIN}}},
      // A word known whole counts as its parts; of readings alike but for case, small letters.
      {u"Во-первых, они привычны к боли, а во-вторых, у них уже есть опыт.", {{WIN, KOI}}},
      {u"SHT_RELA В этом разделе содержатся элементы перемещения с явными добавками.", {{KOI, WIN}}},
      // A sentence start in small letters is a doubt; an ellipsis ends no sentence; names the
      // dictionary lacks are no reason against a reading.
      {u"То есть читающее приложение не может обнаружить ошибку.", {{WIN, MAC}}},
      // A sentence that starts in small letters comes back in small letters, not in capitals.
      {u"какие задачи он помогает решить пользователю?", {{WIN, KOI}}},
      {u"какие задачи он помогает решить пользователю?", {{KOI, WIN}}},
      {u"Выступал хор зайчиков-мастдайчиков...", {{WIN, MAC}}},
      {u"Windows... windows... windows... привычно отозвалась эха...", {{ISO, KOI}}},
      {u"Дездемона задушила его духами \"Отелло\".", {{MAC, DOS}}},
      // Two and three: the middle text holds box-drawing characters code page 1251 lacks.
      {u"Съешь же ещё этих мягких французских булок, да выпей чаю.", {{WIN, KOI}, {DOS, MAC}}},
      {u"Съешь же ещё этих мягких французских булок, да выпей чаю.", {{ISO, DOS}, {KOI, WIN}}},
      {u"Съешь же ещё этих мягких французских булок, да выпей чаю.", {{WIN, KOI}, {DOS, MAC}, {ISO, WIN}}},
  };
  for (const Case& c : cases) {
    const std::string damaged = Damaged(c.Sentence, c.Chain);
    ASSERT_NE(damaged, Cp1251(c.Sentence));
    EXPECT_EQ(Utf8(Decoded(damaged)), WideToUtf8(c.Sentence)) << Utf8(damaged);
    if (c.Chain.size() == 1) EXPECT_EQ(Utf8(Decoded(damaged, 1)), WideToUtf8(c.Sentence)) << "silent: " << Utf8(damaged);
  }
}

TEST_F(CyrDecoderTest, WrongConversionsOfTheProgramComeBackWithTheirSigns) {
  // Converted through the code table as Convert > Change Encoding does: only letters (and the
  // dash the table moves) change, and a sign left can share its byte with a letter moved ("«"
  // and "л" in DOS); the letters "а".."п" read from KOI or ISO meet the "р".."я" left in place.
  struct Case {
    const char16_t* Sentence;
    TCyrChain Conversions;
  };
  const Case cases[] = {
      {u"Тем не менее, «некоторые» программы — № 5 — умеют это, и ещё раз.", {{0, 1}}},
      {u"В «лесу» родилась ёлочка, в лесу она росла.", {{0, 1}}},
      {u"Съешь же ещё этих мягких французских булок, да выпей чаю!", {{3, 0}}},
      {u"Содержимое файла описано ниже; это позволяет всё.", {{0, 3}, {2, 0}}},
      {u"Когда и как вы будете использовать файловый дескриптор — полностью зависит от вас.", {{0, 4}, {1, 0}}},
      // A long word with many doubtful letters.
      {u"Одежда девушки должна соответствовать её назначению.", {{1, 0}}},
      // A letter, not a no-break space that splits a word in two known ones.
      {u"Из памятки хирурга: Вырежь и сохрани.", {{1, 0}}},
      // Slang the dictionary lacks.
      {u"Вирусы - тоже проги, юзеры - тоже люди!", {{4, 3}}},
      // Three conversions that moved few letters, but made four words unknown.
      {u"Мужчины настолько сильнее женщин, что не позволяют женщинам быть слабее мужчин.", {{0, 2}, {1, 4}, {2, 0}}},
  };
  for (const Case& c : cases) {
    const std::string sentence = Cp1251(c.Sentence);
    std::string damaged = sentence;
    ApplyCyrChain(damaged, c.Conversions);
    ASSERT_NE(damaged, sentence);
    EXPECT_EQ(Utf8(Decoded(damaged)), WideToUtf8(c.Sentence)) << Utf8(damaged);
  }
}

TEST_F(CyrDecoderTest, CorrectRussianAndEnglishStayAndTheSearchEndsAtOnce) {
  const std::u16string texts[] = {
      u"Основы ¶ Обычно пакеты устанавливаются из сети.",
      u"В 1998 году «Юникод» — стандарт № 1 для текста; см. RFC 2279…",
      u"[ 2 ] Подобно этому, ещё одна программа читает файл.",
      // A dash glued to a word beside a word of Latin and Cyrillic letters: read as "„" it
      // would mend the glued dash, but conversions move letters, not signs.
      u"Значения «текущий уровень» и «уровень выше», соответственно —аналогично UNIXподобным системам.",
      u"The quick brown fox — said to be «quick» — jumps over the lazy dog ¶ № 5…",
      // Readings that swap the case and turn a letter into "№" or a no-break space; "Я" inside
      // a sentence is a word.
      u"Эники, беники жали на Any Key.",
      u"И с грустью тайной и сердечной Я думал: «Жалкий человек».",
      // A name a chain of three can turn into a word by its capital ("Табель"); a quote glued
      // to the word before it.
      u"Бабель по двадцать раз переписывал каждую страницу.",
      u"Он ответил:\"Я приду завтра, если не будет дождя\".",
      // Quotes standing alone that a misreading would turn into the word "В".
      u"« » : подсказка затрагивает только те версии, которые вы укажете…",
  };
  for (const std::u16string& text : texts) {
    const std::string bytes = Cp1251(text);
    for (int depth : {1, kCyrMaxDepth}) {
      const TCyrSearchResult result = SearchCyrChain(bytes, depth, Events());
      EXPECT_NE(result.Outcome, TCyrSearchOutcome::Accepted) << WideToUtf8(text);
      EXPECT_EQ(Decoded(bytes, depth), bytes) << WideToUtf8(text);
    }
  }
  // Russian that reads as Russian ends the search before any chain is judged.
  const TCyrSearchResult russian = SearchCyrChain(Cp1251(texts[0]), kCyrMaxDepth, Events());
  EXPECT_EQ(russian.Outcome, TCyrSearchOutcome::AlreadyRight);
  EXPECT_EQ(russian.CandidatesTested, 0);
  EXPECT_EQ(SearchCyrChain("ASCII only", 1).Outcome, TCyrSearchOutcome::AlreadyRight);
}

TEST_F(CyrDecoderTest, AReadingNoBetterThanTheTextIsNotTaken) {
  // Unknown words and signs that no misreading explains: nothing is found, nothing changes.
  const std::u16string texts[] = {
      u"Зюкс фрамбл кволт ¤ ‡ трымба жмых шлюп ывапр.",
      u"Зюкс фрамбл кволт трымба жмых шлюп ывапр гнусь.",
      u"Щ§ Ђ‰ ‹ЉЊ Ћ€ џ™ ЎўЈ ¤Ґ¦ §Ё© Є«¬ ®Ї° ±Ііґ µ¶·.",
  };
  for (const std::u16string& text : texts) {
    const std::string bytes = Cp1251(text);
    const TCyrSearchResult result = SearchCyrChain(bytes, kCyrMaxDepth, Events());
    EXPECT_EQ(result.Outcome, TCyrSearchOutcome::NotFound) << WideToUtf8(text);
    EXPECT_EQ(Decoded(bytes, 3), bytes);
  }
}

TEST_F(CyrDecoderTest, ASwappedCapitalAloneIsNoEvidenceAndKnownWordsKeepTheirSmallLetters) {
  // Three misreadings move only the first capital. Its repair cannot be told from a name turned
  // into a word; a reading that puts every known word in capitals is no repair either.
  const std::u16string sentence = u"В разделах заметок содержатся последовательности заметки.";
  const std::string damaged = Damaged(sentence, {{KOI, WIN}, {DOS, MAC}, {WIN, KOI}});
  ASSERT_EQ(Utf8(damaged), "Г разделах заметок содержатся последовательности заметки.");
  EXPECT_EQ(SearchCyrChain(damaged, kCyrMaxDepth, Events()).Outcome, TCyrSearchOutcome::NotFound);
}

TEST_F(CyrDecoderTest, OneOrTwoLettersAreNoEvidence) {
  for (const std::u16string text : {u"Щ", u"Ъ", u"ок", u"Ёж", u"x = Щ;"}) {
    const std::string bytes = Cp1251(text);
    for (int depth : {1, kCyrMaxDepth}) {
      EXPECT_EQ(SearchCyrChain(bytes, depth, Events()).Outcome, TCyrSearchOutcome::AlreadyRight) << WideToUtf8(text);
      EXPECT_EQ(Decoded(bytes, depth), bytes) << WideToUtf8(text);
    }
  }
}

TEST_F(CyrDecoderTest, Koi8ShownAsWindowsIsOneStepFromKoiToWin) {
  const std::string text = Damaged(u"Привет, мир! Это проверка декодера.", {{KOI, WIN}});
  const TCyrSearchResult result = SearchCyrChain(text, 1, Events());
  ASSERT_EQ(result.Outcome, TCyrSearchOutcome::Accepted);
  EXPECT_EQ(result.Chain, (TCyrChain{{3, 0}}));
  EXPECT_EQ(CyrChainText(result.Chain), "KOI to WIN\r");
}

TEST_F(CyrDecoderTest, RepairGoesThroughTheCodePagesAndKeepsWhatAStepCannotCarry) {
  // "«Ёж» — №" written in Windows-1251 and read as Mac Cyrillic, undone by "WIN to MAC".
  std::string text = Damaged(u"«Ёж» — №", {{WIN, MAC}});
  RepairCyrChain(text, {{0, 4}});
  EXPECT_EQ(Utf8(text), "«Ёж» — №");
  // "‰" has no byte in KOI8-R: it stays as it was, the letters beside it are undone.
  text = Cp1251(u"‰") + Damaged(u"жук", {{WIN, KOI}});
  RepairCyrChain(text, {{0, 3}});
  EXPECT_EQ(Utf8(text), "‰жук");
  EXPECT_THROW(RepairCyrChain(text, {{0, 5}}), EInvalidOperation);
  EXPECT_EQ(CyrColumnCodePage(2), 28595u);
  // UTF-16 text keeps the signs of the wrong code page that code page 1251 lacks: they are
  // undone too (read by Python as KOI8-R); a character no step can carry stays.
  EXPECT_EQ(RepairCyrChainWide(u"╚дЮ╩ ≈ ╧ 5, ЕЫ╦ \U0001F600", {{0, 3}}), u"«Да» — № 5, ещё \U0001F600");
}

TEST_F(CyrDecoderTest, TablePassKeepsTheNumeroSign) {
  std::string text = "\xB9 5 \xE1\xE2\xF7";  // "№ 5" and KOI-8 "АБВ"
  ApplyCyrChain(text, {{3, 0}});
  EXPECT_EQ(text, "\xB9 5 \xC0\xC1\xC2");
  std::string iso = "\xB9";  // Й in ISO 8859-5 is a letter and converts as one
  ApplyCyrChain(iso, {{2, 0}});
  EXPECT_EQ(iso, "\xC9");
  std::string same = "\xB9";
  ApplyCyrChain(same, {});
  EXPECT_EQ(same, "\xB9");
  EXPECT_THROW(ApplyCyrChain(same, {{0, 5}}), EInvalidOperation);
}

TEST_F(CyrDecoderTest, SampleStartsAtTheFirstHighByteAndHoldsAtMost512Bytes) {
  const std::string text = std::string(100, 'a') + std::string(600, '\xE0');
  EXPECT_EQ(CyrDecoderSample(text), std::string(512, '\xE0'));
  EXPECT_EQ(CyrDecoderSample("abc"), "");
  // Only the sample decides, the chain goes over the whole text.
  const std::u16string russian = u" Привет, мир! Это проверка декодера.";
  const std::string whole = std::string(1000, 'x') + Damaged(russian, {{WIN, KOI}});
  EXPECT_EQ(Decoded(whole, 1), std::string(1000, 'x') + Cp1251(russian));
}

TEST_F(CyrDecoderTest, OfferedChainsNeverReadATextInThePageItWasJustReadIn) {
  const std::string text = Damaged(u"Проверка порядка и ограничений поиска в длинном тексте.", {{WIN, KOI}, {DOS, WIN}});
  std::vector<TCyrChain> offered;
  std::vector<TCyrDamage> kinds;
  std::vector<int> percents;
  TCyrSearchEvents events = Events();
  events.Variant = [&](const TCyrChain& chain, TCyrDamage damage, std::string_view, int&) {
    offered.push_back(chain);
    kinds.push_back(damage);
    return false;
  };
  events.Progress = [&](int percent) {
    percents.push_back(percent);
    return false;
  };
  const TCyrSearchResult result = SearchCyrChain(text, 3, events);
  EXPECT_EQ(result.Outcome, TCyrSearchOutcome::NotFound);
  ASSERT_FALSE(offered.empty());
  // Nor does an undone conversion start from the column the one before ended in.
  for (size_t k = 0; k < offered.size(); ++k) {
    const TCyrChain& chain = offered[k];
    EXPECT_LE(chain.size(), 3u);
    for (size_t i = 0; i < chain.size(); ++i) {
      EXPECT_NE(chain[i].From, chain[i].To);
      if (i > 0 && kinds[k] == TCyrDamage::Misreading) EXPECT_NE(chain[i].To, chain[i - 1].From);
      if (i > 0 && kinds[k] == TCyrDamage::Conversion) EXPECT_NE(chain[i].From, chain[i - 1].To);
    }
  }
  std::string first = text;
  UndoCyrDamage(first, offered.front(), kinds.front(), Events().IsKnownWord, Events().WordClass);
  EXPECT_EQ(Utf8(first), "Проверка порядка и ограничений поиска в длинном тексте.");
  ASSERT_FALSE(percents.empty());
  for (int percent : percents) {
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
  }
  // One step deep, only single changes are offered.
  offered.clear();
  SearchCyrChain(Damaged(u"Проверка порядка и ограничений поиска в длинном тексте.", {{WIN, KOI}}), 1, events);
  ASSERT_FALSE(offered.empty());
  for (const TCyrChain& chain : offered) EXPECT_EQ(chain.size(), 1u);
}

TEST_F(CyrDecoderTest, StopEndsTheSearchAtOnce) {
  const std::string text = Damaged(u"Остановка поиска по просьбе пользователя.", {{WIN, KOI}, {DOS, WIN}});
  int calls = 0;
  TCyrSearchEvents events = Events();
  events.Progress = [&](int) { return ++calls >= 1; };
  const TCyrSearchResult result = SearchCyrChain(text, kCyrMaxDepth, events);
  EXPECT_EQ(result.Outcome, TCyrSearchOutcome::Stopped);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(result.Chain.empty());
}

TEST_F(CyrDecoderTest, ElapsedTimeLeavesOutTheQuestions) {
  const std::string text = Damaged(u"Время поиска не включает время ответа пользователя.", {{WIN, KOI}});
  TCyrSearchEvents events = Events();
  events.Variant = [](const TCyrChain&, TCyrDamage, std::string_view, int&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    return true;
  };
  const auto start = std::chrono::steady_clock::now();
  const TCyrSearchResult result = SearchCyrChain(text, kCyrMaxDepth, events);
  const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  ASSERT_EQ(result.Outcome, TCyrSearchOutcome::Accepted);
  EXPECT_GE(result.ElapsedMs, 0);
  EXPECT_LT(result.ElapsedMs, wall.count() - 1000);
  EXPECT_GE(result.CandidatesTested, 1);
}

TEST_F(CyrDecoderTest, FailAsksForADeeperSearch) {
  const std::u16string russian = u"Глубже: «текст», испорченный двумя сменами кодировки подряд.";
  const std::string text = Damaged(russian, {{WIN, KOI}, {DOS, WIN}});
  std::vector<int> asked;
  TCyrSearchEvents events = Events();
  events.Fail = [&](int maxDepth) {
    asked.push_back(maxDepth);
    return maxDepth + 1;
  };
  const TCyrSearchResult result = SearchCyrChain(text, 1, events);
  EXPECT_EQ(asked, std::vector<int>{1});
  ASSERT_EQ(result.Outcome, TCyrSearchOutcome::Accepted);
  EXPECT_EQ(result.MaxDepth, 2);
  std::string decoded = text;
  UndoCyrDamage(decoded, result.Chain, result.Damage, Events().IsKnownWord, Events().WordClass);
  EXPECT_EQ(decoded, Cp1251(russian));
}

}  // namespace
