// How the part-of-speech settings of the caret's sentence are cut into marked segments: one
// segment between any two setting (or corresponding-word) boundaries that some setting covers,
// with one record per covering setting in sorted order (by start, the longer first).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/document-model/native_newlines.h"

struct POSMarkerRecord {
    bool startsHere = false;
    bool endsHere = false;
    bool continues = false;
    // Non-empty on at most one record: the labels of the settings starting here.
    std::string label;
    friend bool operator==(const POSMarkerRecord&, const POSMarkerRecord&) = default;
};

struct POSSegment {
    std::size_t from = 0;  // from the sentence's source start
    std::size_t to = 0;
    std::vector<POSMarkerRecord> records;
    // The segment is exactly the corresponding word: drawn red.
    bool isCorrespondingWord = false;
};

// wordRange: the corresponding-word highlight relative to the sentence start, when it lies in
// or after the sentence. label: a setting's short label.
std::vector<POSSegment> BuildPOSSegments(
    std::vector<POSSettingEntry> entries, std::size_t sourceLength,
    std::optional<std::pair<std::size_t, std::size_t>> wordRange,
    const std::function<std::string(const std::u16string&)>& label);
