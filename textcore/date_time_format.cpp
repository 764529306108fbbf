/*
 * Renders a TDateTimeValue as text by walking a format string with a TWriter, which appends to one
 * output string as it goes. Write scans left to right. Quoted literals are copied, and am/pm marks
 * are matched first. Otherwise a run of one repeated ASCII letter, in any case, is taken as one
 * token whose length picks the field. The tokens t, c, ddddd and dddddd expand the settings' own
 * formats through Nested, which recurses only from the top level. DateTimeSettingsFor fills the
 * name tables and formats, and DayOfWeek indexes the day-name tables.
 */
#include "textcore/date_time_format.h"

#include <cctype>

namespace {

std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// Pads with leading zeros up to `digits` and never cuts: Number(5, 2) is "05", while Number(2024,
// 2) stays "2024".
std::u16string Number(int value, int digits) {
  std::string text = std::to_string(value);
  if (int(text.size()) < digits) text.insert(0, size_t(digits - int(text.size())), '0');
  return Ascii(text.c_str());
}

// Only ASCII is lowered, so std::tolower never sees a value outside the char range; other
// characters compare as they are.
char16_t Lower(char16_t c) { return c < 128 ? char16_t(std::tolower(int(c))) : c; }

// True when `format` at `pos` starts with the ASCII text `word`, in any case.
bool StartsWith(const std::u16string& format, size_t pos, const char* word) {
  // `word` must be given in lowercase, because only the format side is lowered before comparing.
  for (size_t i = 0; word[i]; ++i)
    if (pos + i >= format.size() || Lower(format[pos + i]) != char16_t(word[i])) return false;
  return true;
}

// Whether the format has an am/pm mark outside its quoted literals.
bool HasAmPm(const std::u16string& format) {
  // While inside a literal, `quote` holds the opening quote character, and only that same
  // character closes it, so an apostrophe inside double quotes does not end the literal.
  char16_t quote = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (StartsWith(format, i, "am/pm") || StartsWith(format, i, "a/p") || StartsWith(format, i, "ampm")) {
      return true;
    }
  }
  return false;
}

// Whether the format writes the day as a number ("d" or "dd") outside its quoted literals.
bool HasDayNumber(const std::u16string& format) {
  char16_t quote = 0;
  for (size_t i = 0; i < format.size();) {
    const char16_t c = format[i];
    if (quote) {
      if (c == quote) quote = 0;
      ++i;
    } else if (c == u'\'' || c == u'"') {
      quote = c;
      ++i;
    } else if (Lower(c) == u'd') {
      // The run of d's is measured whole: "d" and "dd" are day numbers, while "ddd" and longer are
      // names or whole formats and do not count.
      size_t run = 1;
      while (i + run < format.size() && Lower(format[i + run]) == u'd') ++run;
      if (run <= 2) return true;
      i += run;
    } else {
      ++i;
    }
  }
  return false;
}

class TWriter {
public:
  TWriter(const TDateTimeValue& value, const TDateTimeSettings& settings) : v_(value), s_(settings) {}

  void Write(const std::u16string& format, int depth) {
    // Decided once for the whole format before writing, so an am/pm mark placed after the hours
    // still makes "h" count to 12; a nested format decides again for itself.
    const bool twelveHours = HasAmPm(format);
    // Stays true from an h through any following ':' and ' ' tokens, so in "h:mm" and "hh mm" the
    // mm means minutes; quoted literals and am/pm marks leave it unchanged.
    bool afterHour = false;
    size_t i = 0;
    while (i < format.size()) {
      const char16_t c = format[i];
      const char16_t lower = Lower(c);
      if (c == u'\'' || c == u'"') {
        // An unclosed quote takes the rest of the format as literal text.
        const size_t end = format.find(c, i + 1);
        out_ += format.substr(i + 1, (end == std::u16string::npos ? format.size() : end) - i - 1);
        i = end == std::u16string::npos ? format.size() : end + 1;
        continue;
      }
      if (StartsWith(format, i, "am/pm")) {
        out_ += v_.Hour < 12 ? Ascii("am") : Ascii("pm");
        i += 5;
        continue;
      }
      if (StartsWith(format, i, "a/p")) {
        out_ += v_.Hour < 12 ? u'a' : u'p';
        i += 3;
        continue;
      }
      if (StartsWith(format, i, "ampm")) {
        out_ += v_.Hour < 12 ? s_.TimeAMString : s_.TimePMString;
        i += 4;
        continue;
      }
      // Only ASCII letters group into runs; any other character, such as '/', is a token of length
      // 1.
      size_t run = 1;
      if (lower < 128 && std::isalpha(int(lower)))
        while (i + run < format.size() && Lower(format[i + run]) == lower) ++run;
      i += run;
      const int count = int(run);
      switch (lower) {
        case u'd': Day(count, depth); break;
        case u'm':
          if (afterHour && count <= 2) out_ += Number(v_.Minute, count);
          else Month(count, HasDayNumber(format.substr(0, i - run)));  // "12 декабря", "Декабрь 12"
          break;
        // Two letters or fewer give the year modulo 100, so 2005 with "yy" is "05"; "yyy" and
        // longer pad to four digits.
        case u'y': out_ += count <= 2 ? Number(v_.Year % 100, 2) : Number(v_.Year, 4); break;
        case u'h': {
          int hour = v_.Hour;
          // In twelve-hour mode 0 and 12 both show as 12, and 13 shows as 1.
          if (twelveHours) hour = hour % 12 == 0 ? 12 : hour % 12;
          out_ += Number(hour, count >= 2 ? 2 : 1);
          break;
        }
        case u'n': out_ += Number(v_.Minute, count >= 2 ? 2 : 1); break;
        case u's': out_ += Number(v_.Second, count >= 2 ? 2 : 1); break;
        // "z" and "zz" give the plain number; three or more letters pad to three digits.
        case u'z': out_ += Number(v_.Millisecond, count >= 3 ? 3 : 1); break;
        case u't': Nested(count == 1 ? s_.ShortTimeFormat : s_.LongTimeFormat, depth); break;
        case u'c':
          Nested(s_.ShortDateFormat, depth);
          // Any nonzero part of the time adds the long time; an exact midnight writes the date
          // only.
          if (v_.Hour || v_.Minute || v_.Second || v_.Millisecond) {
            out_ += u' ';
            Nested(s_.LongTimeFormat, depth);
          }
          break;
        case u'/': out_ += s_.DateSeparator; break;
        case u':': out_ += s_.TimeSeparator; break;
        // Any other token is copied as its first character repeated once for each character in the
        // run.
        default: out_.append(run, c); break;
      }
      afterHour = lower == u'h' || (afterHour && (lower == u':' || lower == u' '));
    }
  }

  std::u16string Result() const { return out_; }

private:
  void Day(int count, int depth) {
    switch (count) {
      case 1: out_ += Number(v_.Day, 1); break;
      case 2: out_ += Number(v_.Day, 2); break;
      // DayOfWeek returns 0 for Sunday, which matches the order of the day-name tables.
      case 3: out_ += s_.ShortDayNames[size_t(DayOfWeek(v_))]; break;
      case 4: out_ += s_.LongDayNames[size_t(DayOfWeek(v_))]; break;
      case 5: Nested(s_.ShortDateFormat, depth); break;
      // A run of six or more d's writes the long date format.
      default: Nested(s_.LongDateFormat, depth); break;
    }
  }
  void Month(int count, bool genitive) {
    switch (count) {
      case 1: out_ += Number(v_.Month, 1); break;
      case 2: out_ += Number(v_.Month, 2); break;
      // Month runs 1-12, so the name tables are read at Month - 1.
      case 3: out_ += s_.ShortMonthNames[size_t(v_.Month - 1)]; break;
      default: out_ += (genitive ? s_.GenitiveMonthNames : s_.LongMonthNames)[size_t(v_.Month - 1)]; break;
    }
  }
  // The settings' own formats may not name themselves again: one level deep only.
  void Nested(const std::u16string& format, int depth) {
    // Only the caller's own format, at depth 0, expands; inside a settings format the tokens t, c,
    // ddddd and dddddd write nothing, so a format cannot expand itself without end.
    if (depth == 0) Write(format, depth + 1);
  }

  // Both references must outlive the writer; FormatDateTime keeps its arguments alive for the
  // whole call.
  const TDateTimeValue& v_;
  const TDateTimeSettings& s_;
  std::u16string out_;
};

}  // namespace

int DayOfWeek(const TDateTimeValue& value) {
  // Sakamoto's rule for the Gregorian calendar.
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  int year = value.Year;
  // January and February are counted as months of the previous year, so the leap day falls at that
  // year's end. For 1 January 2000 the year becomes 1999, and 1999 + 499 - 19 + 4 + 0 + 1 = 2484.
  // 2484 % 7 = 6, which is Saturday.
  if (value.Month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + offsets[(value.Month - 1) % 12] + value.Day) % 7;
}

TDateTimeSettings DateTimeSettingsFor(unsigned lcid) {
  TDateTimeSettings s;
  // The Russian settings keep the default ':' time separator and leave the AM/PM strings empty,
  // since none of their formats holds an am/pm mark.
  if (lcid == 1049) {
    s.ShortMonthNames = {u"янв", u"фев", u"мар", u"апр", u"май", u"июн",
                         u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"};
    s.LongMonthNames = {u"Январь", u"Февраль", u"Март",     u"Апрель",  u"Май",    u"Июнь",
                        u"Июль",   u"Август",  u"Сентябрь", u"Октябрь", u"Ноябрь", u"Декабрь"};
    s.GenitiveMonthNames = {u"января", u"февраля", u"марта",    u"апреля",  u"мая",    u"июня",
                            u"июля",   u"августа", u"сентября", u"октября", u"ноября", u"декабря"};
    s.ShortDayNames = {u"Вс", u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб"};
    s.LongDayNames = {u"воскресенье", u"понедельник", u"вторник", u"среда", u"четверг", u"пятница", u"суббота"};
    s.ShortDateFormat = u"dd.mm.yyyy";
    s.LongDateFormat = u"d mmmm yyyy 'г.'";
    s.ShortTimeFormat = u"h:nn";
    s.LongTimeFormat = u"h:nn:ss";
    s.DateSeparator = u'.';
    return s;
  }
  s.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                      u"July",    u"August",   u"September", u"October", u"November", u"December"};
  // English has no separate genitive month form, so "mmmm" after a day number gives the same long
  // name.
  s.GenitiveMonthNames = s.LongMonthNames;
  s.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  s.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  s.ShortDateFormat = u"m/d/yyyy";
  s.LongDateFormat = u"dddd, mmmm dd, yyyy";
  s.ShortTimeFormat = u"h:nn AMPM";
  s.LongTimeFormat = u"h:nn:ss AMPM";
  s.DateSeparator = u'/';
  s.TimeAMString = u"AM";
  s.TimePMString = u"PM";
  return s;
}

std::u16string FormatDateTime(const std::u16string& format, const TDateTimeValue& value,
                              const TDateTimeSettings& settings) {
  TWriter writer(value, settings);
  writer.Write(format, 0);
  return writer.Result();
}
