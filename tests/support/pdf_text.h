// Reading printed PDF files back as text with poppler's `pdftotext`.
#pragma once

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

// The text of `pdf` ("" when pdftotext cannot run); pages end in a form feed.
inline std::string PdfText(const std::string& pdf, const char* options = "-layout") {
  std::string text;
  FILE* pipe = popen(("pdftotext " + std::string(options) + " '" + pdf + "' - 2>/dev/null").c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}

inline int PageCount(const std::string& text) {
  int pages = 0;
  for (char c : text) pages += c == '\f';
  return pages;
}

// The first page's size in points as pdfinfo reports it ("612 x 792"), "" without pdfinfo.
inline std::string PdfPageSize(const std::string& file) {
  std::string info;
  if (FILE* pipe = popen(("pdfinfo '" + file + "' 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) info.append(buffer, n);
    pclose(pipe);
  }
  const size_t at = info.find("Page size:");
  if (at == std::string::npos) return "";
  const size_t from = info.find_first_not_of(' ', at + 10), to = info.find(" pts", from);
  return info.substr(from, to - from);
}

// A word of a printed PDF: its text, page (from 1) and left and top edges in millimetres.
struct PdfWord {
  std::string text;
  int page;
  double left, top;
};

inline std::vector<PdfWord> PdfWords(const std::string& pdf) {
  const std::string html = PdfText(pdf, "-bbox");
  std::vector<PdfWord> words;
  int page = 0;
  const std::regex item(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  for (std::sregex_iterator it(html.begin(), html.end(), item), end; it != end; ++it) {
    if (!(*it)[1].matched) {
      ++page;
      continue;
    }
    words.push_back({(*it)[3], page, std::stod((*it)[1]) * 25.4 / 72, std::stod((*it)[2]) * 25.4 / 72});
  }
  return words;
}

inline const PdfWord* FindPdfWord(const std::vector<PdfWord>& words, const std::string& text) {
  for (const PdfWord& w : words)
    if (w.text == text) return &w;
  return nullptr;
}
