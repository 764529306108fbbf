// The alphabet a word is written in, which tells the language its letters belong to.
#pragma once

#include <string_view>

enum class TWordScript { None, Latin, Cyrillic, Mixed };

// Latin when every letter of `Word` is Latin, Cyrillic when every one is Cyrillic, Mixed when it
// has both, None when it has no letter; digits, signs and blanks do not count.
TWordScript WordScript(std::u16string_view Word);
