#include "ej-engine/parse/sentence_driver.h"

#include <new>

#include "ej-engine/lexical/hit_limit_exception.h"
#include "ej-engine/lexical/sentence_segmenter.h"
#include "ej-engine/parse/sentence_parser.h"

namespace ej {

namespace {
// The item flags a fragment cover keeps: key bit, preferred and penalised marks.
constexpr std::uint8_t kCoverKeptFlags = 0x9C;
// Below half a tree the first head stands for no complete tree.
constexpr float kCompleteTree = 0.5f;
}  // namespace

SentenceDriver::SentenceDriver(EJAnalysisSession& session, const GrammarTables& grammar,
                               SessionParseState& state)
    : session_(session), grammar_(grammar), state_(state), scorer_(grammar, session) {}

int SentenceDriver::AnalyzeEnglishSentence() {
    if (session_.chart.TokenCount() > SentenceParser::kMaxTokens)
        throw HitLimitException("tokens in a sentence");
    state_.Reset(session_.chart.TokenCount());
    // The temporary dictionaries hold readings the chart refers to: keep
    // them alive whatever the session does with its own handles meanwhile.
    const Dictionary_EX keepA = session_.tempDictA;
    const Dictionary_EX keepB = session_.tempDictB;
    try {
        state_.marks = MarkTokenClassFlags(session_);
        ParseSentence();
    } catch (const HitLimitException&) {
        return FallBackToFragments();
    } catch (const std::bad_alloc&) {
        return FallBackToFragments();
    }
    const ParseForest& forest = state_.forest;
    if (forest.heads.empty() || forest.heads.front()->treeCount < kCompleteTree) {
        return kAnalysisNoParse;
    }
    if (forest.fragmentResult || (session_.flags & kFragmentModeRequested)) {
        return kAnalysisFragments;
    }
    return kAnalysisParsed;
}

int SentenceDriver::FallBackToFragments() {
    // Called while the exception is handled: without the fallback it passes on.
    if ((session_.flags & kFragmentCoverDone) || !session_.settings.fragmentFallback) throw;
    RunFragmentCover();
    return kAnalysisFragments;
}

void SentenceDriver::ParseSentence() {
    SegmentLongSentence(session_);
    if (session_.flags & kFragmentModeRequested) {
        RunFragmentCover();
        return;
    }
    SentenceParser(session_, grammar_, state_.chart).ParseAllSpans();
    CollectHeads();
}

void SentenceDriver::CollectHeads() {
    ForestBuilder(session_, grammar_, state_.chart, state_.forest, state_.marks,
                  session_.settings.theyTranslation.flags)
        .BuildTrees();
    state_.chart.ClearItems();
}

void SentenceDriver::RunFragmentCover() {
    session_.flags |= kFragmentCoverDone;
    // Whatever the parse built is dropped: the cover starts from the words.
    state_.forest.Release();
    state_.chart.Clear();
    CoverWithLexicalItems();
    CollectHeads();
}

void SentenceDriver::CoverWithLexicalItems() {
    const std::size_t n = session_.chart.TokenCount();
    std::size_t p = 0;
    for (std::size_t s = 0; s < n; ++s) {
        bool chosen = false;
        for (std::size_t last = n; last-- > s;) {
            if (s == p && !chosen) {
                if (const auto item = BestLexicalItem(last - s, last)) {
                    KeepOnly(last - s, last, *item);
                    p = last + 1;
                    chosen = true;
                    continue;
                }
            }
            state_.chart.Cell(last - s, last) = ParseCell();
        }
        if (p <= s) p = s + 1;
    }
}

std::optional<ChartItem> SentenceDriver::BestLexicalItem(std::size_t extra,
                                                         std::size_t last) const {
    std::optional<ChartItem> best;
    for (ChartItem item : session_.chart.Cell(extra, last).items) {
        if (item.split != kLexicalSplit || item.left >= session_.lexicalItems.size()) continue;
        const LexicalItemValue& reading = session_.lexicalItems[item.left];
        item.category = reading.rep().GetPOSCode(reading.key());
        item.score = scorer_.LexicalChartScore(item, extra, last);
        // The first of equal scores wins.
        if (!best || item.score > best->score) best = item;
    }
    return best;
}

void SentenceDriver::KeepOnly(std::size_t extra, std::size_t last, ChartItem item) {
    item.features = 0;
    item.flags &= kCoverKeptFlags;
    item.right = 0;
    ParseCell& cell = state_.chart.Cell(extra, last);
    cell = ParseCell();
    cell.items = state_.chart.Arena().AllocateArray<ChartItem>(1);
    cell.items[0] = item;
    cell.groups = state_.chart.Arena().AllocateArray<ItemGroup>(2);
    cell.groups[0] = ItemGroup{ItemKey(item), 1, 0, 1, 0};
    cell.groups[1] = ItemGroup{ItemGroup::kEndKey, 0, 0, 0, 0};
    cell.parsed = true;
}

}  // namespace ej
