// The connection network file jcnet.dic (the transition networks of Japanese
// analysis) and jkkr.dic (the named dependency programs), mapped read-only and
// checked whole at load so that the interpreter can trust every offset.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace je {

inline constexpr char kCnetVersion[] = "1.0(0106-)";
inline constexpr std::size_t kCnetHeaderSize = 88;
inline constexpr std::size_t kKkrHeaderSize = 40;
inline constexpr std::size_t kNetStateSize = 20;
inline constexpr std::size_t kCategoryEntrySize = 20;
inline constexpr std::size_t kNetEntrySize = 28;
inline constexpr std::size_t kNetNameSize = 24;
inline constexpr std::size_t kKkrNameSize = 16;
inline constexpr int kCategoryBuckets = 1009;
inline constexpr std::uint8_t kEndStateMark = 255;

enum NetStateType : std::uint8_t {
    kNetSurfaceTest = 1,
    kNetPosTest = 2,
    kNetJump = 3,
    kNetPush = 4,
    kNetPop = 5,
};

struct NetState {
    std::int32_t name_offset = 0;
    std::int16_t target = -1;
    std::int16_t condition = -1;
    std::int16_t actions1 = -1;
    std::int16_t actions2 = -1;
    std::int16_t registers = -1;
    std::int16_t successor = -1;
    std::uint8_t cut = 0;
    std::uint8_t alternative = 0;
    std::uint8_t type = 0;
    std::uint8_t consume = 0;
};

// The texts the network builder reads for a state: two condition texts
// (alternatives separated by '|', a leading '%' negates) and the action
// commands of its register list.
struct NetBuilderTexts {
    std::string_view condition1, condition2;
    std::vector<std::string_view> actions;
};
inline constexpr std::size_t kRegisterEntrySize = 4;  // 3-byte offset, last-entry flag

// One item of a word-test state's arc list.
struct NetArcItem {
    bool is_text = false;
    std::int16_t code = -1;
    std::string_view pattern;
};

struct NetEntry {
    std::string name;
    std::uint16_t first_state = 0;
};

struct CategoryEntry {
    std::int16_t code = -1;
    std::string_view key;
    std::string_view name;
};

class CnetFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The checked tables of one jcnet.dic image. Views point into the image.
class ConnectionNetwork {
  public:
    // The views point into the owned image: moves keep them, copies would not.
    ConnectionNetwork() = default;
    ConnectionNetwork(ConnectionNetwork&&) = default;
    ConnectionNetwork& operator=(ConnectionNetwork&&) = default;
    ConnectionNetwork(const ConnectionNetwork&) = delete;
    ConnectionNetwork& operator=(const ConnectionNetwork&) = delete;

    // Throws CnetFormatError naming the first fault.
    static ConnectionNetwork Parse(std::vector<std::uint8_t> image);

    // States in file order, the end-marker record excluded.
    const std::vector<NetState>& States() const { return states_; }
    std::string_view StateName(std::uint16_t state) const;
    const std::vector<NetArcItem>& Arcs(std::uint16_t state) const { return arcs_[state]; }
    const NetBuilderTexts& BuilderTexts(std::uint16_t state) const { return builder_[state]; }
    const std::vector<NetEntry>& Networks() const { return networks_; }
    // The text pool from a state's name on, where its condition tree lies.
    std::string_view StateTexts(std::uint16_t state) const;
    std::string_view ConditionPool() const { return conditions_; }
    // Category code of a text, -1 when none.
    std::int16_t CategoryLookup(std::string_view text) const;
    const std::vector<CategoryEntry>& Categories() const { return categories_; }
    // Name text of a category code; empty when the code has none.
    std::string_view CategoryName(std::int16_t code) const;
    // Start state of a network, by entry name, then by state name; none when
    // neither exists. An empty name starts at state 0.
    std::optional<std::uint16_t> StartState(std::string_view name) const;

  private:
    std::vector<std::uint8_t> image_;
    std::vector<NetState> states_;
    std::vector<std::vector<NetArcItem>> arcs_;
    std::vector<NetBuilderTexts> builder_;
    std::vector<NetEntry> networks_;
    std::vector<CategoryEntry> categories_;
    std::vector<std::int32_t> buckets_;
    std::vector<std::int32_t> next_;
    std::size_t pool_ = 0;
    std::size_t pool_end_ = 0;
    std::string_view conditions_;
};

// Bucket of a category key: the hash of the key's signed bytes, modulo 1008,
// plus 1; an empty key goes to bucket 0.
int CategoryBucket(std::string_view key);

// The dependency program names of one jkkr.dic image.
class DependencyPrograms {
  public:
    DependencyPrograms() = default;
    DependencyPrograms(DependencyPrograms&&) = default;
    DependencyPrograms& operator=(DependencyPrograms&&) = default;
    DependencyPrograms(const DependencyPrograms&) = delete;
    DependencyPrograms& operator=(const DependencyPrograms&) = delete;

    static DependencyPrograms Parse(std::vector<std::uint8_t> image);
    // Program byte code (length prefix excluded) of a name; none when absent.
    std::optional<std::string_view> Find(std::string_view name) const;
    std::size_t Size() const { return names_.size(); }
    // Names and byte code in table order.
    const std::vector<std::pair<std::string, std::string_view>>& Entries() const { return names_; }

  private:
    std::vector<std::uint8_t> image_;
    std::vector<std::pair<std::string, std::string_view>> names_;
};

// Both files, found in the engine's data directories.
class ConnectionNetworkFiles {
  public:
    // 0 when both files are loaded, -1 otherwise; a loaded jcnet.dic stays
    // until Unload even when jkkr.dic fails.
    int load_cnet_dic();
    void unload_cnet_dic();
    const ConnectionNetwork* Network() const { return network_ ? &*network_ : nullptr; }
    const DependencyPrograms* Programs() const { return programs_ ? &*programs_ : nullptr; }

  private:
    std::optional<ConnectionNetwork> network_;
    std::optional<DependencyPrograms> programs_;
};

}  // namespace je
