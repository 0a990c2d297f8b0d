// Node features by name: the fixed fields of a node feature record, the
// target-word fields, numbers, case lists, and any other name as a property
// of the node's cell; global variables, the user-function hook, and set
// expressions with '+' (union) and '^' (intersection).
#pragma once

#include <string>
#include <string_view>

namespace je {

struct TransferState;
struct TreeTables;

// Value types of a read.
inline constexpr int kValueText = 1;
inline constexpr int kValueNumber = 2;
inline constexpr int kValueHead = 3;  // sw.head in conditions, dicnum in actions
inline constexpr int kValueChar = 5;
inline constexpr int kValueKyokigo = 6;
inline constexpr int kValueSuwChar = 7;
inline constexpr int kFeatureCount = 26;
inline constexpr std::size_t kValueBufferMax = 600;
inline constexpr std::size_t kUserFunctionBuffer = 150;

// The built-in feature of a number, and the number of a name (-1 when none).
// A word's value for a word-net relation when no word net is there: nothing
// for the relations that lead to other words ("hype", "hypo", "ants"), the
// word itself for any other ("syns", "coor", ...).
std::string wn_relation_value(std::string_view word, std::string_view relation);

std::string_view builtin_feature_name(int number);
int builtin_feature_number(std::string_view name);

int feature_ref_get(TransferState& state, std::string_view ref, std::string& value,
                    const TreeTables& tables);
int feature_ref_get_action(TransferState& state, std::string_view ref, std::string& value,
                           const TreeTables& tables);
int tree_feature_get(TransferState& state, int node, std::string_view name, std::string& value,
                     const TreeTables& tables);
int tree_feature_get_action(TransferState& state, int node, std::string_view name,
                            std::string& value, const TreeTables& tables);
int tree_feature_by_number(TransferState& state, int node, int number, std::string_view name,
                           std::string& value, const TreeTables& tables);
int node_property_get(TransferState& state, int node, std::string_view name, std::string& value,
                      const TreeTables& tables, bool listForm);
int case_feature_get(TransferState& state, int node, std::string_view name, std::string& value,
                     const TreeTables& tables);
int sw_number_form(TransferState& state, std::string_view name, std::string& value,
                   const std::string& surface);
int set_expr_eval(TransferState& state, std::string_view expr, std::string& value,
                  const TreeTables& tables);

void tfapnd(std::string& list, std::string_view element);
int list_has_element(std::string_view list, std::string_view element);
void list_intersection_tr(std::string_view first, std::string_view second, std::string& out);
void list_union_tr(std::string_view first, std::string_view second, std::string& out);

// A number value as the buffer holds it (byte 255, value, NUL) and back.
std::string NumberValue(int value);
bool IsNumberValue(std::string_view value);
int NumberOf(std::string_view value);

}  // namespace je
