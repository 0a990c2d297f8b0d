/*
 * Shortens a path by two separate rules, both of which return it unchanged when it already fits.
 * The first drives PathCompactor, calling RemoveOnePiece and measuring the joined Text again until
 * it is narrow enough or empty. The second splits the path afresh and adds components back in
 * front of the last one, keeping the longest candidate that fits.
 */
#include "framework/path_compaction.h"

namespace {

constexpr std::string_view kEllipsis = "...";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> SplitKeepingSeparators(std::string_view path) {
    std::vector<std::string> components;
    std::size_t i = 0;
    while (i < path.size() && IsSeparator(path[i])) ++i;  // leading ones stay with the first
    std::size_t start = 0;
    while (i < path.size()) {
        while (i < path.size() && !IsSeparator(path[i])) ++i;
        while (i < path.size() && IsSeparator(path[i])) ++i;
        components.emplace_back(path.substr(start, i - start));
        start = i;
    }
    // A path of separators alone is skipped whole by the first loop and becomes one component.
    if (components.empty() && !path.empty()) components.emplace_back(path);
    return components;
}

std::vector<std::string> SplitAt(std::string_view path, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (auto at = path.find(separator); at != std::string_view::npos;
         at = path.find(separator, start)) {
        parts.emplace_back(path.substr(start, at - start));
        start = at + separator.size();
    }
    // A separator at the end leaves no empty part behind it, while a leading one does give an
    // empty first part.
    if (start < path.size()) parts.emplace_back(path.substr(start));
    return parts;
}

}  // namespace

// A cursor equal to the number of components means that none is chosen, so the first
// RemoveOnePiece inserts the ellipsis.
PathCompactor::PathCompactor(std::string_view path)
    : components_(SplitKeepingSeparators(path)),
      cursor_(components_.size()),
      ellipsis_(components_.size()) {}

std::string PathCompactor::Text() const {
    std::string text;
    for (const auto& component : components_) text += component;
    return text;
}

bool PathCompactor::RemoveOnePiece() {
    if (components_.empty()) return false;
    if (cursor_ >= components_.size()) {
        if (!ellipsisInserted_) {
            InsertEllipsis();
        } else if (components_.size() == 1) {
            // Only the ellipsis is left: it loses its characters one by one.
            if (components_[0].size() <= 1)
                components_.clear();
            else
                components_[0].pop_back();
            return true;
        } else {
            ChooseCursor();
        }
    }
    CutAtCursor();
    return true;
}

void PathCompactor::InsertEllipsis() {
    if (components_.size() >= 3) {
        ellipsis_ = 3;
        cursor_ = 2;
    } else {
        ellipsis_ = 1;
        cursor_ = 0;
    }
    components_.insert(components_.begin() + static_cast<std::ptrdiff_t>(ellipsis_),
                       std::string(kEllipsis));
    ellipsisInserted_ = true;
}

void PathCompactor::ChooseCursor() {
    const auto n = components_.size();
    if (n >= 6)
        cursor_ = ellipsis_ + 1;
    else if (n == 5)
        cursor_ = ellipsis_ - 1;
    else if (n == 4)
        cursor_ = ellipsis_ == 1 ? 2 : 1;
    else if (n == 3)
        cursor_ = 0;
    else
        cursor_ = ellipsis_ == 0 ? 1 : 0;
}

void PathCompactor::CutAtCursor() {
    auto& component = components_[cursor_];
    const bool beforeEllipsis = cursor_ < ellipsis_;
    if (component.size() <= 1) {
        components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(cursor_));
        // Erasing in front of the ellipsis moves it down by one; the cursor then takes the new
        // size, so that the next call chooses again.
        if (beforeEllipsis) --ellipsis_;
        cursor_ = components_.size();
    } else if (beforeEllipsis) {
        component.pop_back();
    } else {
        component.erase(0, 1);
    }
}

std::string CompactPathToWidth(std::string_view path, int width, const TextWidthMeasure& measure) {
    if (measure(path) <= width) return std::string(path);
    PathCompactor compactor(path);
    std::string text;
    do {
        if (!compactor.RemoveOnePiece()) return {};
        text = compactor.Text();
    } while (!text.empty() && measure(text) > width);
    return text;
}

std::string CompactPathToExtent(std::string_view path, int width, const TextWidthMeasure& measure) {
    if (measure(path) <= width) return std::string(path);
    const std::string_view separator = path.find('\\') != std::string_view::npos ? "\\" : "//";
    const auto parts = SplitAt(path, separator);
    if (parts.size() < 2) return std::string(path);
    const std::string& first = parts.front();
    std::string tail = std::string(separator) + parts.back();
    // The tail is returned here even when it is itself wider than the width.
    if (measure(kEllipsis) + measure(tail) >= width) return tail;
    const std::string shortest = first + std::string(kEllipsis) + tail;
    if (measure(shortest) > width) return std::string(kEllipsis) + tail;
    // The shortest form with the first component fits: it is what the search
    // falls back to when no longer candidate fits.
    std::string best = shortest;
    // With one pixel per byte and width 20, C:\aaaa\bbbb\cccc\file.txt takes cccc back at 19 and
    // stops at bbbb, which would make 24. At n of 1 nothing is left out, so no ellipsis is put in.
    for (std::size_t n = parts.size() - 2; n >= 1; --n) {
        tail = std::string(separator) + parts[n] + tail;
        std::string candidate = first + (n >= 2 ? std::string(kEllipsis) : std::string()) + tail;
        if (measure(candidate) >= width) return best;
        best = std::move(candidate);
    }
    return best;
}
