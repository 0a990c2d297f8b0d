// The rows of the two side-by-side panes: each partition element of a side is laid out by a
// text layout of its own, and every sentence takes the height of its taller side plus the
// separator space in both panes, so a pair's first rows share their y.
//
// Heights are summed over the whole sentence, however tall; each element keeps its layout
// until its sentence changes. A sentence's leading white space stays in the store but takes
// no room; its separator takes the room of the sentence-end sign drawn in its place. The
// part-of-speech marks of one source sentence put their labels in the text before their words and
// their brackets under them, in rows made taller for them.
#pragma once

#include <QFont>
#include <QRect>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <vector>

#include "translation-editor/ui/pos_style_markers.h"
#include "translation-editor/ui/sentence_partition.h"

class QPainter;

class SideBySideLayout {
  public:
    // Below every sentence: the separator line and its number.
    static constexpr int kSentenceSpace = 12;

    SideBySideLayout(const SentenceDatabase& database);

    void SetFont(bool source, const QFont& font);
    void SetWidth(bool source, int width);
    // Everything again (after merges and splits of sentences).
    void Rebuild();
    // One sentence again, on both sides, after its text changed.
    void InvalidateSentence(std::size_t sentence);

    // Each record adds this many pixels below the rows its segment is on.
    static constexpr int kBracketSpace = 5;

    struct POSMarks {
        std::size_t sentence = 0;
        // Relative to the sentence's source start.
        std::vector<POSSegment> segments;
    };
    // The source side's marks (none: no marks); true when they changed.
    bool SetPOSMarks(std::optional<POSMarks> marks);
    const std::optional<POSMarks>& GetPOSMarks() const { return marks_; }
    // The labels' font for a pane font: three quarters of its size, at least one point less.
    static QFont LabelFont(const QFont& base);

    std::size_t SentenceCount() const { return sentences_.size(); }
    // Top of the sentence's first row, the same in both panes.
    int SentenceTop(std::size_t sentence) const;
    // Height of the sentence's own rows on a side.
    int OwnHeight(bool source, std::size_t sentence) const;
    // The space after the sentence's last element on a side.
    int SpaceAfter(bool source, std::size_t sentence) const;
    int TotalHeight() const;
    // The sentence shown at y.
    std::size_t SentenceAtY(int y) const;

    struct Highlight {
        std::size_t from = 0;
        std::size_t to = 0;
        QTextCharFormat format;
    };
    // Draws the rows of a side meeting `area` (pane coordinates of the whole text), with the
    // selection, the highlights and the sentences' separator lines and numbers.
    void Draw(QPainter& painter, bool source, const QRect& area, std::size_t selStart,
              std::size_t selEnd, const std::vector<Highlight>& highlights,
              const QPalette& palette) const;
    QRect CaretRect(bool source, std::size_t offset) const;
    std::size_t OffsetAt(bool source, QPoint point) const;

  private:
    // Text the layout shows before a store offset (a label) that the store does not hold.
    struct Insert {
        std::size_t at = 0;
        int length = 0;
    };
    struct Element {
        std::size_t start = 0;
        std::size_t end = 0;
        std::unique_ptr<QTextLayout> layout;
        int height = 0;
        std::vector<Insert> inserts;
        // Absolute store offsets.
        std::vector<POSSegment> segments;
        // Per line, the room under it for brackets.
        std::vector<int> lineExtra;
        // Store offsets of the sentence separators, each drawn as its sign.
        std::vector<std::size_t> separators;
        // The layout position of a store offset: after a label inserted there, or before it.
        int ToLayout(std::size_t offset, bool afterInsert = true) const;
        std::size_t FromLayout(int index) const;
    };
    struct Side {
        std::unique_ptr<SCBParitition> partition;
        QFont font;
        int width = 100;
        // Per sentence, its elements.
        std::vector<std::vector<Element>> elements;
    };
    struct SentenceRows {
        int top = 0;
        int sourceHeight = 0;
        int translationHeight = 0;
    };

    Side& SideOf(bool source) { return source ? source_ : translation_; }
    const Side& SideOf(bool source) const { return source ? source_ : translation_; }
    void LayOutSentence(bool source, std::size_t sentence);
    void PlaceSentences(std::size_t from);
    int BandHeight(std::size_t sentence) const;
    // The element holding the offset, and the y of its top.
    const Element* ElementAt(bool source, std::size_t offset, int* top) const;
    void DrawBrackets(QPainter& painter, const Element& element, int top) const;

    const SentenceDatabase& database_;
    Side source_;
    Side translation_;
    std::vector<SentenceRows> sentences_;
    std::optional<POSMarks> marks_;
};
