// Names of locales whose separators differ from the fallbacks ".", "/" and ":", as the
// platform spells them. On Linux scripts/setup generates them; a test that cannot find
// one fails, naming it.
#pragma once

namespace brellum::testing {

#ifdef _WIN32
inline constexpr const char* kGermanLocale = "de-DE";
inline constexpr const char* kFinnishLocale = "fi-FI";
inline constexpr const char* kJapaneseLocale = "ja-JP";
inline constexpr const char* kNoSuchLocale = "xx-QQ";
#else
inline constexpr const char* kGermanLocale = "de_DE.UTF-8";
inline constexpr const char* kFinnishLocale = "fi_FI.UTF-8";
inline constexpr const char* kJapaneseLocale = "ja_JP.UTF-8";
inline constexpr const char* kNoSuchLocale = "xx_QQ.UTF-8";
#endif

}  // namespace brellum::testing
