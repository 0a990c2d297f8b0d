// The two rules by which the desktop programs shorten a path with "..." to fit
// a width. Widths come from a measure the caller gives (the window's font), so
// the rules themselves need no screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

using TextWidthMeasure = std::function<int(std::string_view)>;

// The working state of CompactPathToWidth: components that keep their trailing
// separators, and the component being cut, worked on around a "..." component.
class PathCompactor {
  public:
    explicit PathCompactor(std::string_view path);
    // Cuts one character or one component; false when nothing is left.
    bool RemoveOnePiece();
    std::string Text() const;

  private:
    void InsertEllipsis();
    void ChooseCursor();
    void CutAtCursor();

    std::vector<std::string> components_;
    std::size_t cursor_;
    std::size_t ellipsis_;
    bool ellipsisInserted_ = false;
};

// Loses characters around the ellipsis until the path fits; in the end only
// "..." or nothing is left.
std::string CompactPathToWidth(std::string_view path, int width, const TextWidthMeasure& measure);

// Keeps the first and the last component and puts "..." between them, adding
// back as many components before the last as fit.
std::string CompactPathToExtent(std::string_view path, int width, const TextWidthMeasure& measure);
