// Builds a D-Bus message from the bytes (values of any VARTYPE with content
// of any of the types a value may carry, nested) and reads it as a peer's
// value: whatever a peer sends is refused or taken, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/com/bus_connection.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/com/wire_value.h"

namespace {

// Builds one nested value in a bus message, seals it and reads it back in place; the message is
// never sent. Bytes supplies the choices and gives 0 once it runs out. AppendValue writes a type
// number and a variant, and AppendContent fills that variant, calling AppendValue again for nested
// values. A private bus is started once before the first input, and all inputs share its
// connection.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return empty() ? 0 : data_[at_++]; }
    template <class T>
    T take() {
        // The first byte ends up highest: 12 34 read as 16 bits gives 0x1234. Shifting in 64 bits
        // keeps the shift valid for narrow types.
        T value{};
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value = static_cast<T>((static_cast<std::uint64_t>(value) << 8) | Byte());
        return value;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// D-Bus signatures for the variant's content. A new struct signature needs its own branch in
// AppendContent, since the '(' branch writes one fixed layout.
constexpr const char* kContents[] = {"y", "n", "q",  "i",    "u",    "x",
                                     "t", "d", "aq", "(st)", "(qv)", "(qa(ui)a(qv))"};

void AppendValue(sd_bus_message* m, Bytes& in, int depth);

// Writes one value of the signature with which the caller opened the variant. The exact matches
// must come before the '(' test, which would otherwise take "(st)" and "(qv)" too.
void AppendContent(sd_bus_message* m, const std::string& signature, Bytes& in, int depth) {
    const char type = signature[0];
    if (signature == "aq") {
        std::u16string text(in.Byte() % 8, u'\0');
        for (auto& unit : text) unit = in.take<std::uint16_t>();
        sd_bus_message_append_array(m, 'q', text.data(), text.size() * 2);
    } else if (signature == "(st)") {
        // Owners the reader knows no object of, or none at all.
        sd_bus_message_append(m, "(st)", (in.Byte() & 1) ? "" : ":1.1", in.take<std::uint64_t>());
    } else if (signature == "(qv)") {
        // AppendValue opens the (qv) struct itself. At depth 4 nothing is written, which ends the
        // recursion.
        if (depth < 4) AppendValue(m, in, depth + 1);
    } else if (type == '(') {
        sd_bus_message_open_container(m, 'r', "qa(ui)a(qv)");
        sd_bus_message_append(m, "q", in.take<std::uint16_t>());
        sd_bus_message_open_container(m, 'a', "(ui)");
        for (int i = in.Byte() % 3; i > 0; --i)
            sd_bus_message_append(m, "(ui)", std::uint32_t(in.Byte() % 6), std::int32_t(in.Byte()));
        sd_bus_message_close_container(m);
        sd_bus_message_open_container(m, 'a', "(qv)");
        // Up to five nested values, or an empty array at depth 4.
        for (int i = in.Byte() % 6; i > 0 && depth < 4; --i) AppendValue(m, in, depth + 1);
        sd_bus_message_close_container(m);
        sd_bus_message_close_container(m);
    } else {
        // Eight bytes cover the widest basic type listed; sd-bus reads only as many as the type
        // needs.
        const std::uint64_t bits = in.take<std::uint64_t>();
        sd_bus_message_append_basic(m, type, &bits);
    }
}

void AppendValue(sd_bus_message* m, Bytes& in, int depth) {
    const std::string signature = kContents[in.Byte() % std::size(kContents)];
    sd_bus_message_open_container(m, 'r', "qv");
    sd_bus_message_append(m, "q", in.take<std::uint16_t>());
    sd_bus_message_open_container(m, 'v', signature.c_str());
    AppendContent(m, signature, in, depth);
    sd_bus_message_close_container(m);
    sd_bus_message_close_container(m);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Static, so the bus outlives this function and serves every input.
    static com_testing::PrivateSessionBus bus;  // ends with the run
    if (!bus.Running()) std::abort();
    com::BusConnection::Instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    com::BusConnection& bus = com::BusConnection::Instance();
    com::BusMessage message = bus.NewCall(bus.UniqueName(), "/", "org.ztpro.Fuzz", "Value");
    Bytes in(data, size);
    AppendValue(message.get(), in, 0);
    // A message must be sealed before it can be read. Results of the append calls are not checked,
    // so a message they left incomplete is dropped here.
    if (sd_bus_message_seal(message.get(), 1, 0) < 0 || sd_bus_message_rewind(message.get(), 1) < 0)
        return 0;
    try {
        Variant value;
        // The peer name equals the owner written in some "(st)" contents, so those claim to belong
        // to the sender.
        com::ReadValue(message.get(), value, ":1.1");
    } catch (const com::BusError&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}
