// Action programs of transfer rules: statements cut at ';', dispatched by
// keyword; the feature-setting statements down to the single feature, the
// property and feature copies, and making a node the top node.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace je {

struct TransferState;
struct NodeFeatures;

inline constexpr std::size_t kStatementMax = 799;
inline constexpr std::size_t kPairLiteralMax = 149;

// Cuts an action text into its statements.
void action_statements(std::string_view text, std::vector<std::string>& out);

int tlistact_program(TransferState& state, std::string_view text);
int trexsetf(TransferState& state, std::string_view statement, std::string_view kind);
int trsetf(TransferState& state, std::string_view node, std::string_view pairs,
           std::string_view kind);
void trsetftr(TransferState& state, int node, std::string_view name, std::string value,
              std::string_view kind);
void tproperty_set(TransferState& state, std::string value, NodeFeatures& node,
                   std::string_view name, std::string_view kind);
void ttext_set(std::string& field, std::string_view kind, std::string_view value, std::size_t max);
int tgetnode(const TransferState& state, std::string_view statement, int& a, int& b);
void tprop_copy(TransferState& state, int destination, int source, int mode);
void tfeature_copy(TransferState& state, int destination, int source, std::string_view kind);
void tsetpar(TransferState& state, std::string_view statement);

}  // namespace je
