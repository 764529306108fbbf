// The keys of the US, Russian and Russian phonetic keyboard layouts, and re-typing of text typed
// on the wrong one. Text is code page 1251.
#pragma once

#include <string>
#include <string_view>

// 92 characters each, indexed by key position: position N of one string and of another is the
// same physical key in the same shift state (the shifted keys first, then the unshifted ones).
extern const std::string_view UsLayoutKeys;
extern const std::string_view RussianLayoutKeys;
extern const std::string_view PhoneticLayoutKeys;

// Each character found in UsLayoutKeys becomes the Russian key at its position; otherwise one
// found in RussianLayoutKeys becomes the US key; any other stays. Signs on both layouts are taken
// as US keys (".", "," and "?" give «ю», «б» and ",").
std::string SwitchKeyboardLayout(std::string_view s);
// Text typed on the wrong layout typed again on the other, through all 92 keys (signs and word
// ends too: "?" is "," of the Russian layout, "/" its ".", "`" its "ё"). Each run of characters
// between blanks goes one way: from the US layout when it holds more Latin than Cyrillic letters,
// from the Russian layout when it holds more Cyrillic ones; a run without letters goes the way of
// the run before it (at the start, of the first run with letters; from the US layout without any).
std::string RetypeOnOtherLayout(std::string_view s);
// The same for UTF-16 text; characters code page 1251 lacks stay.
std::u16string SwitchKeyboardLayoutW(std::u16string_view s);
// The Russian key at the position of `ch` in UsLayoutKeys, or `ch` itself.
char LatinKeyToCyrillic(char ch);
// The US key at the position of `ch` in RussianLayoutKeys, or `ch` itself.
char CyrillicKeyToLatin(char ch);
// The phonetic-layout key at the position of `ch` in UsLayoutKeys or, failing that (a Russian
// letter), in RussianLayoutKeys; `ch` itself when it is in neither. Signs are taken as US keys:
// ",", "." and "/" stay.
char PhoneticKeyChar(char ch);
