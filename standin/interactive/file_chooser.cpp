#include "standin/interactive/file_chooser.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Window.H>

#include "standin/desktop/desktop.h"

namespace trenmoor::interactive {
namespace {

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string chooserPattern(const std::string& pattern) {
  std::vector<std::string> patterns;
  for (auto& one : splitAt(pattern, ';'))
    if (!one.empty()) patterns.push_back(one == "*.*" ? "*" : one);
  if (patterns.empty()) return "*";
  if (patterns.size() == 1) return patterns.front();
  std::string joined = "{";
  for (std::size_t i = 0; i < patterns.size(); ++i) joined += (i ? "," : "") + patterns[i];
  return joined + "}";
}

}  // namespace

std::string chooserFilter(const std::string& dialogFilter) {
  const auto parts = splitAt(dialogFilter, '|');
  std::string filter;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (!filter.empty()) filter += '\t';
    filter += parts[i] + " (" + chooserPattern(parts[i + 1]) + ")";
  }
  return filter.empty() ? "*" : filter;
}

std::optional<std::vector<std::string>> chooseFilesOnScreen(const toolkit::OpenFileInfo& dialog,
                                                            const std::function<void()>& shown) {
  Fl_File_Chooser chooser(nullptr, chooserFilter(dialog.filter).c_str(),
                          dialog.multiSelect ? Fl_File_Chooser::MULTI : Fl_File_Chooser::SINGLE, dialog.title.c_str());
  if (dialog.filterIndex >= 1) chooser.filter_value(static_cast<int>(dialog.filterIndex) - 1);
  chooser.show();
  // Centred on the screen, where the person looks.
  if (Fl_Window* window = Fl::first_window()) {
    window->position((Fl::w() - window->w()) / 2, (Fl::h() - window->h()) / 2);
    window->wait_for_expose();
  }
  shown();
  desktop::Desktop::current().runUntil([&] { return !chooser.shown(); });
  if (chooser.shown()) {  // the program ended meanwhile
    chooser.hide();
    return std::nullopt;
  }
  if (chooser.count() == 0) return std::nullopt;
  std::vector<std::string> paths;
  for (int i = 1; i <= chooser.count(); ++i)
    if (const char* path = chooser.value(i)) paths.emplace_back(path);
  if (paths.empty()) return std::nullopt;
  return paths;
}

}  // namespace trenmoor::interactive
